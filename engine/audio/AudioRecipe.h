#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dh {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice of a synthesised clip: a wave shaped by a linear attack and release.
struct SynthLayer {
    Wave wave = Wave::Sine;
    float freq = 0;          // Hz; for noise, how often a new value is drawn (0: every sample)
    float freqEnd = 0;       // Hz reached at the layer's end; 0 keeps freq
    float gain = 1;
    float start = 0;         // seconds into the clip
    float duration = -1;     // seconds; negative: until the clip ends
    float attack = 0.005f;   // a few milliseconds by default so that layers start and stop without a click
    float release = 0.005f;
};

struct AudioRecipe {
    float length = 0;
    int sampleRate = 22050;
    std::vector<SynthLayer> layers;
};

// Reads {"length", "sampleRate", "layers": [...], "notes": [...]}; notes become sine layers.
// Throws std::runtime_error naming the offending field ("layers[1].freq: ...").
AudioRecipe ParseAudioRecipe(const nlohmann::json& recipe);

// length * sampleRate samples, the layers summed and clipped to [-1, 1]. Noise comes from a
// generator seeded per layer, so the same recipe always gives the same samples.
std::vector<float> SynthesiseLayers(const std::vector<SynthLayer>& layers, float length, int sampleRate);

// "A4" -> 440, "C5", "F#3", "Bb2"; nullopt for anything else.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace dh
