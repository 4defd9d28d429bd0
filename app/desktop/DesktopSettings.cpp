/*
 * Keeps the window's size, the fullscreen flag and the quality level in the engine's preferences,
 * and keeps the scene's quality slider in step with the stored level. Values are clamped when
 * read, so a bad stored number cannot reach the window or the renderer. FollowQualitySlider binds
 * to the slider on the first frame of a scene and on later frames compares it with the store,
 * reporting a change so that the caller can apply it.
 */
#include "app/desktop/DesktopSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerOptions.h"
#include "engine/ui/Widgets.h"

namespace dh {

WindowSettings DesktopSettings::Window() const {
    WindowSettings w;
    Preferences& prefs = engine_.Prefs();
    // Without a stored value the default of WindowSettings stands. A stored width of 100 opens as
    // 320.
    w.width = std::clamp(prefs.GetInt(kWidthKey, w.width), 320, 7680);
    w.height = std::clamp(prefs.GetInt(kHeightKey, w.height), 240, 4320);
    w.fullscreen = prefs.GetInt(kFullscreenKey, 0) != 0;
    return w;
}

void DesktopSettings::StoreWindow(Vector2 size, bool fullscreen) {
    Preferences& prefs = engine_.Prefs();
    // A fullscreen window's size is the screen's; the windowed size is kept for coming back.
    if (!fullscreen && size.x > 0 && size.y > 0) {
        prefs.SetInt(kWidthKey, static_cast<int>(size.x));
        prefs.SetInt(kHeightKey, static_cast<int>(size.y));
    }
    prefs.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
    prefs.Save();
}

int DesktopSettings::QualityLevel() const {
    // This fallback is returned but not stored, so ChooseFirstQuality can still find the key
    // missing and pick by the real screen.
    int fallback = RenderQuality::DefaultLevelFor(1280, 720);
    return std::clamp(engine_.Prefs().GetInt(kQualityKey, fallback), RenderQuality::kLowest, RenderQuality::kHighest);
}

void DesktopSettings::ChooseFirstQuality(Vector2 screen) {
    if (engine_.Prefs().HasKey(kQualityKey)) return;
    StoreQuality(RenderQuality::DefaultLevelFor(static_cast<int>(screen.x), static_cast<int>(screen.y)));
}

void DesktopSettings::StoreQuality(int level) {
    engine_.Prefs().SetInt(kQualityKey, std::clamp(level, RenderQuality::kLowest, RenderQuality::kHighest));
    engine_.Prefs().Save();
}

float DesktopSettings::MasterVolume() const {
    return PlayerOptions::Get(engine_.Prefs(), PlayerOptions::kMasterVolume);
}

float DesktopSettings::Gamma() const { return PlayerOptions::Get(engine_.Prefs(), PlayerOptions::kGamma); }

bool DesktopSettings::FollowQualitySlider() {
    if (!engine_.HasScene()) return false;
    const Scene& scene = engine_.CurrentScene();
    if (&scene != sceneSeen_) {
        sceneSeen_ = &scene;
        slider_ = nullptr;
        info_ = nullptr;
        for (Slider* s : scene.FindAll<Slider>(true)) {
            if (s->setting != kQualityKey) continue;
            slider_ = s;
            // The slider takes the stored level first; otherwise the next frame would take the
            // scene's own value for the player's choice and store it.
            s->SetValue(static_cast<float>(QualityLevel()));
            // A text under the slider says what the level changes.
            for (Transform* child : s->gameObject->transform.Children())
                if (child->gameObject->name == "Info")
                    if (Text* t = child->gameObject->GetComponent<Text>()) info_ = t;
            ShowLevel(QualityLevel());
            break;
        }
        return false;
    }
    Slider* s = slider_.TryGet();
    if (!s) return false;
    // The slider can stand between levels: 1.6 counts as 2. While a drag stays within one level,
    // the check below returns early and the preferences are not saved again.
    int level = std::clamp(static_cast<int>(std::lround(s->value)), RenderQuality::kLowest, RenderQuality::kHighest);
    if (level == QualityLevel()) return false;
    StoreQuality(level);
    ShowLevel(level);
    return true;
}

void DesktopSettings::ShowLevel(int level) {
    if (Text* t = info_.TryGet()) t->text = RenderQuality::Describe(level);
}

}  // namespace dh
