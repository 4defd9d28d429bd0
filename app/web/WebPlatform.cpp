/*
 * Implements the engine's platform interface inside a browser page, with Emscripten for the WebGL
 * 2 canvas, input and clock, and the page's bridge for sound, fullscreen and links. OpenWindow
 * comes first: it creates the context, measures the canvas, registers the input callbacks and
 * opens the audio. From then on the callbacks append translated events to one queue, which
 * PollEvents hands over whole. The sizes FitCanvas stores serve both the size queries and the
 * conversion of pointer positions.
 */
#include "app/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/web/WebBridge.h"

namespace dh {

namespace {

constexpr const char* kCanvas = "#canvas";

// `code` names the physical key, not the letter it types, so the W, A, S, D block stays in place
// on other keyboard layouts. Unlisted keys become Other, which the key callback leaves to the
// browser.
Key KeyOf(const char* code) {
    static const std::map<std::string, Key> keys = {
        {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"KeyW", Key::W},     {"KeyA", Key::A},         {"KeyS", Key::S},         {"KeyD", Key::D},
        {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"F11", Key::F11},        {"F12", Key::F12},
    };
    auto it = keys.find(code);
    return it == keys.end() ? Key::Other : it->second;
}

// Web Audio through the page's bridge: the mixer's samples are scheduled as short buffers one
// after another, so the queue is how far the schedule runs ahead of the audio clock.
class WebAudio : public AudioOutput {
public:
    explicit WebAudio(int rate) : rate_(rate) {}
    int SampleRate() const override { return rate_; }
    std::size_t QueuedFrames() const override {
        double ahead = dh_audio_queued_seconds();
        // At 48000 Hz, 0.05 s ahead is 2400 frames. A schedule that has fallen behind counts as
        // empty, since a negative value must not be cast to an unsigned type.
        return ahead > 0 ? static_cast<std::size_t>(ahead * rate_) : 0;
    }
    // `frames` counts stereo pairs, so `samples` holds twice as many floats.
    void Queue(const float* samples, std::size_t frames) override {
        dh_audio_queue(samples, static_cast<int>(frames));
    }

private:
    int rate_;
};

class WebPlatform : public Platform {
public:
    ~WebPlatform() override {
        if (context_) emscripten_webgl_destroy_context(context_);
    }

    bool OpenWindow(const WindowSettings&, std::string& error) override {
        EmscriptenWebGLContextAttributes attributes;
        // Fills every attribute with its default, so it has to precede the settings below.
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.depth = true;
        attributes.antialias = false;
        // Keeps the last frame readable for screenshots and the browser test's read-back.
        attributes.preserveDrawingBuffer = true;
        attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        // Emscripten reports failure as zero or a negative result code.
        if (context_ <= 0) {
            error = "this browser has no WebGL 2";
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        // Measured before the callbacks are registered, so that the first pointer event already
        // has sizes to convert with.
        FitCanvas();
        RegisterCallbacks();
        int rate = dh_audio_open();
        // Missing Web Audio does not fail the start: audio_ stays null and Audio() returns null.
        if (rate > 0) audio_ = std::make_unique<WebAudio>(rate);
        return true;
    }

    std::vector<PlatformEvent> PollEvents() override {
        // Size changes are noticed by measuring on each poll, so Resized lands behind the input
        // already queued.
        if (FitCanvas()) {
            PlatformEvent e;
            e.kind = PlatformEvent::Kind::Resized;
            events_.push_back(e);
        }
        std::vector<PlatformEvent> out;
        // The swap hands over the events in arrival order and leaves the queue empty for the next
        // callbacks.
        out.swap(events_);
        return out;
    }

    Vector2 DrawableSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    Vector2 WindowSize() const override { return {static_cast<float>(cssWidth_), static_cast<float>(cssHeight_)}; }
    void SetFullscreen(bool on) override { dh_page_fullscreen(on ? 1 : 0); }
    bool Fullscreen() const override { return dh_page_is_fullscreen() != 0; }
    // The browser shows the frame when the main loop's callback returns.
    void Present() override {}
    double Seconds() const override { return emscripten_get_now() / 1000.0; }
    // Never blocks: the browser paces the main loop.
    void Sleep(double) override {}
    AudioOutput* Audio() override { return audio_.get(); }
    void OpenUrl(const std::string& url) override { dh_page_open_url(url.c_str()); }

private:
    // The canvas fills the page at the device's pixel ratio, capped so that a dense screen does
    // not cost more pixels than the phone can fill at frame rate. True when the size changed.
    bool FitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        // A canvas without layout measures 0. The last good size is kept, and the division below
        // never sees a zero area.
        if (cssW < 1 || cssH < 1) return false;
        // The cap limits the area and keeps the proportions. A 1920 x 1080 page at ratio 2 would
        // need about 8.3 million pixels; the square root gives 1.217 instead, for a canvas of 2337
        // x 1315.
        double ratio = std::min(emscripten_get_device_pixel_ratio(), std::sqrt(kMaxPixels / (cssW * cssH)));
        int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        bool changed = w != width_ || h != height_;
        // Stored even when the pixel size is unchanged: page zoom can alter the CSS size and the
        // ratio in opposite directions, and FromCss needs the new scale.
        cssWidth_ = cssW;
        cssHeight_ = cssH;
        if (changed) {
            width_ = w;
            height_ = h;
            // Only on a real change, because setting a canvas's size clears its contents.
            emscripten_set_canvas_element_size(kCanvas, w, h);
        }
        return changed;
    }

    // Page coordinates of the canvas (CSS pixels, origin top-left) to drawable pixels (origin
    // lower-left).
    Vector2 FromCss(double x, double y) const {
        // The scale is taken per axis since width and height are rounded separately. On a canvas
        // 400 CSS pixels high with 800 drawable ones, y = 100 becomes 800 - 200 = 600.
        float sx = cssWidth_ > 0 ? static_cast<float>(width_ / cssWidth_) : 1;
        float sy = cssHeight_ > 0 ? static_cast<float>(height_ / cssHeight_) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
    }

    // The browser's touch identifiers can be large; the game wants small ones like a phone's.
    int FingerId(long id, bool down) {
        auto it = fingers_.find(id);
        if (it != fingers_.end()) return it->second;
        // A move or an end for a touch that was never seen to start gets -1, and Touch drops it.
        if (!down) return -1;
        auto taken = [this](int candidate) {
            for (auto& [browser, mine] : fingers_)
                if (mine == candidate) return true;
            return false;
        };
        // Takes the lowest free number: with fingers 0 and 1 down, lifting 0 makes the next touch
        // 0 again.
        int small = 0;
        while (taken(small)) ++small;
        fingers_[id] = small;
        return small;
    }

    void Touch(int type, const EmscriptenTouchEvent& e) {
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            // The event also lists fingers that did not change; reporting those would repeat old
            // positions.
            if (!t.isChanged) continue;
            bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
            bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            int id = FingerId(t.identifier, down);
            if (id < 0) continue;
            PlatformEvent p;
            p.kind = down ? PlatformEvent::Kind::FingerDown
                          : (up ? PlatformEvent::Kind::FingerUp : PlatformEvent::Kind::FingerMove);
            p.id = id;
            p.point = FromCss(t.targetX, t.targetY);
            events_.push_back(p);
            // Released only after the up event has been given its number, which is then free for
            // the next finger.
            if (up) fingers_.erase(t.identifier);
        }
    }

    void Mouse(int type, const EmscriptenMouseEvent& e) {
        PlatformEvent p;
        p.point = FromCss(e.targetX, e.targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            p.kind = PlatformEvent::Kind::MouseMove;
        } else {
            p.kind = PlatformEvent::Kind::MouseButton;
            // The browser's numbering: 0 is left, 1 middle, 2 right.
            p.id = e.button;
            p.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        }
        events_.push_back(p);
    }

    // Hiding the page and blurring the window both end here, so one tab switch can queue two of
    // these in a row.
    void Lost() {
        PlatformEvent p;
        p.kind = PlatformEvent::Kind::FocusLost;
        events_.push_back(p);
    }

    // The browser gets `this` as a raw pointer, so the platform must stay at its address and
    // outlive the events. The lambdas capture nothing because Emscripten takes plain function
    // pointers; the object comes back through `self`.
    void RegisterCallbacks() {
        auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
            static_cast<WebPlatform*>(self)->Touch(type, *e);
            return EM_TRUE;  // no scrolling, zooming or emulated mouse events
        };
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, touch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, touch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, touch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, touch);
        auto mouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
            static_cast<WebPlatform*>(self)->Mouse(type, *e);
            return EM_TRUE;
        };
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, mouse);
        emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, mouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, mouse);
        auto key = [](int type, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
            Key k = KeyOf(e->code);
            // Returning false lets the browser keep its own shortcuts; keys the game knows return
            // true, which suppresses their default action.
            if (k == Key::Other) return EM_FALSE;
            PlatformEvent p;
            p.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PlatformEvent::Kind::KeyDown : PlatformEvent::Kind::KeyUp;
            p.key = k;
            // Auto-repeat arrives as further KeyDown events, told apart only by this flag.
            p.repeat = e->repeat;
            static_cast<WebPlatform*>(self)->events_.push_back(p);
            return EM_TRUE;
        };
        // Listens on the document, because a canvas receives key events only while it has focus.
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, key);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, key);
        // The page going to the background (another app, the screen locked, the tab switched)
        // pauses the game, as the desktop window's focus loss does.
        emscripten_set_visibilitychange_callback(this, EM_TRUE,
                                                 [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
                                                     // Only hiding queues an event; becoming visible
                                                     // again queues nothing.
                                                     if (e->hidden) static_cast<WebPlatform*>(self)->Lost();
                                                     return EM_FALSE;
                                                 });
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                     [](int, const EmscriptenFocusEvent*, void* self) -> EM_BOOL {
                                         static_cast<WebPlatform*>(self)->Lost();
                                         return EM_FALSE;
                                     });
    }

    static constexpr double kMaxPixels = 2560.0 * 1200.0;

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<WebAudio> audio_;
    std::vector<PlatformEvent> events_;
    // Browser touch identifier to the game's finger number, held only while the finger is down.
    std::map<long, int> fingers_;
    // The drawable size in pixels and the last measured CSS size; all zero until the first
    // successful FitCanvas.
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace

// Only constructs the object; there is no context, input or sound until OpenWindow succeeds.
std::unique_ptr<Platform> MakeWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace dh
