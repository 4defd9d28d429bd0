/*
 * Turns the sounds now playing into fading lines of text. On each frame Listen refreshes heard_, a
 * list kept newest first with one entry per caption text, then Update drops the entries that have
 * faded out and copies the rest onto the lines by index. Entries beyond the last line stay in the
 * list and come into view once newer ones expire.
 */
#include "Scripts/GameScripts/UI/CaptionsScr.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"

namespace dh {

std::string CaptionsScr::Line(const Heard& heard) {
    switch (heard.side) {
        case Side::Left: return "\u2190 " + heard.text;
        case Side::Right: return heard.text + " \u2192";
        case Side::None: break;
    }
    return heard.text;
}

// Marks every entry as silent, then lets the playing sources set the mark again. An entry left
// unmarked keeps its old lastHeard, and the fade is measured from that.
void CaptionsScr::Listen(double now) {
    for (Heard& h : heard_) h.playing = false;
    // Nothing is heard while the listener is muted (the pause), so nothing is captioned.
    if (AudioListener::Volume() <= 0) return;
    const Camera* camera = Camera::Main();
    for (AudioSource* source : AudioSource::Playing(*gameObject->scene())) {
        if (!source->clip || source->clip->caption.empty() || source->volume <= 0) continue;
        Side side = Side::None;
        // A sound of the interface (a piano key on its panel) has no place in the world.
        bool inWorld = source->GetComponent<UIRect>() == nullptr;
        if (camera && inWorld) {
            const Transform& ear = *camera->transform;
            // Projecting the offset onto the ear's right axis gives the metres sideways: with
            // sideDistance 0.75 a sound 2 m to the right gives 2 and shows Right, while one 5 m
            // straight ahead gives 0 and shows no side.
            float across = Vector3::Dot(source->transform->Position() - ear.Position(), ear.Right());
            if (across < -sideDistance) side = Side::Left;
            else if (across > sideDistance) side = Side::Right;
        }
        // Entries are matched by text, so two sources with the same caption share one line, and
        // the later one in the loop decides the side.
        auto it = std::find_if(heard_.begin(), heard_.end(),
                               [&](const Heard& h) { return h.text == source->clip->caption; });
        if (it == heard_.end()) {
            heard_.insert(heard_.begin(), Heard{source->clip->caption, side, now, true});
            continue;
        }
        if (!it->playing) {
            // Heard again after it ended: the newest caption again.
            Heard again = *it;
            // The entry is copied first because erasing invalidates the iterator; insert returns a
            // fresh one for the writes below. A caption that has kept playing skips this and holds
            // its place.
            heard_.erase(it);
            it = heard_.insert(heard_.begin(), again);
        }
        it->side = side;
        it->lastHeard = now;
        it->playing = true;
    }
}

void CaptionsScr::Update() {
    double now = Time::RealtimeSinceStartup();
    // Switching captions off empties the list at once, so the loop below blanks the lines in the
    // same frame without a fade.
    if (Options::IsOn(PlayerOptions::kCaptions)) Listen(now);
    else heard_.clear();
    std::erase_if(heard_, [&](const Heard& h) { return !h.playing && now - h.lastHeard >= fadeSeconds; });

    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text* line = lines[i].TryGet();
        if (!line) continue;
        if (i >= heard_.size()) {
            line->text.clear();
            line->color.a = 0;
            continue;
        }
        const Heard& h = heard_[i];
        line->text = Line(h);
        // Half a second after the sound was last heard, with fadeSeconds at 1.5, the alpha is 1 -
        // 0.5 / 1.5, about 0.67. The test for zero avoids a division by it.
        float fade = fadeSeconds > 0 ? static_cast<float>(1 - (now - h.lastHeard) / fadeSeconds) : 0;
        line->color.a = h.playing ? 1.0f : std::clamp(fade, 0.0f, 1.0f);
    }
}

const ComponentType<CaptionsScr> captionsScrType{
    "CaptionsScr",
    {Field("lines", &CaptionsScr::lines), Field("fadeSeconds", &CaptionsScr::fadeSeconds),
     Field("sideDistance", &CaptionsScr::sideDistance)}};

}  // namespace dh
