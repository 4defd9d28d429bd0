#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetData.h"
#include "engine/audio/AudioRecipe.h"

namespace dh {

// A sound synthesised from a small recipe in the asset data; the game ships no recorded sound.
// Recipe: {"length": seconds (or the end of the last layer or note), "sampleRate": 22050,
// "layers": [{"wave": "sine"|"square"|"saw"|"triangle"|"noise", "freq": Hz, "freqEnd": Hz,
// "gain": 0..1, "start": s, "duration": s, "attack": s, "release": s}],
// "notes": [{"note": "C5" | "freq": Hz, "start": s, "duration": s, "gain", "attack", "release"}]}.
// "caption": what a player who cannot hear it reads while it plays ("A door cracks"); none for the
// sounds that tell nothing.
// A noise layer's freq, when given, is how often it draws a new value: a lower, rumbling noise.
struct AudioClip : Asset {
    static constexpr const char* kKind = "AudioClip";
    float length = 0;        // seconds
    int sampleRate = 22050;
    std::string caption;
    AssetData recipe;
    // Throws, naming the field, for a recipe that does not describe a sound.
    void Read(const nlohmann::json& j);
    // The mono samples in [-1, 1], length * sampleRate of them, synthesised on first use.
    const std::vector<float>& Samples() const;

private:
    std::vector<SynthLayer> layers_;
    mutable std::vector<float> samples_;
    mutable bool synthesised_ = false;
};

}  // namespace dh
