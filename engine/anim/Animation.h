#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClipInfo.h"
#include "engine/core/Component.h"

namespace dh {

// Plays named clips one at a time, as the old doors and props do: a clip plays for its length of
// game time, then the object rests in its last pose.
class Animation : public Component {
public:
    std::vector<AnimationClipInfo> clips;
    bool playAutomatically = false;  // plays the first clip at Start

    // Starts the named clip from its beginning, replacing the one playing. An unknown name is
    // logged and changes nothing.
    bool Play(const std::string& name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    void Stop();

    void Start() override;

private:
    const AnimationClipInfo* Find(std::string_view name) const;
    // The clip playing now, or nullptr once it has run its length.
    const AnimationClipInfo* Current() const;

    std::string current_;
    double startedAt_ = 0;
};

}  // namespace dh
