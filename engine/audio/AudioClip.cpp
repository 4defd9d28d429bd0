/*
 * Turns a recipe into layers when it is read, and into samples only when they are first asked for.
 * Reading again drops the cached samples.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"

namespace dh {

void AudioClip::Read(const nlohmann::json& j) {
    AudioRecipe parsed = ParseAudioRecipe(j);
    length = parsed.length;
    sampleRate = parsed.sampleRate;
    layers_ = std::move(parsed.layers);
    caption.clear();
    if (auto it = j.find("caption"); it != j.end()) {
        if (!it->is_string()) throw std::runtime_error("caption: expected a string, got " + it->dump());
        caption = it->get<std::string>();
    }
    recipe = j;
    samples_.clear();
    synthesised_ = false;
}

const std::vector<float>& AudioClip::Samples() const {
    // A flag marks the cache, since a tiny clip can round to no samples: 0.00001 s at 22050 Hz is
    // 0.22.
    if (!synthesised_) {
        samples_ = SynthesiseLayers(layers_, length, sampleRate);
        synthesised_ = true;
    }
    return samples_;
}

const AssetKind<AudioClip> audioClipKind;

}  // namespace dh
