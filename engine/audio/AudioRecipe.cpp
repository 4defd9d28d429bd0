/*
 * Turns a JSON recipe into sound in two stages. ParseAudioRecipe checks the fields, reduces layers
 * and notes to one list of SynthLayer and settles the clip's length; SynthesiseLayers then adds
 * each layer into one buffer and clamps the sum. A layer's place in that list seeds its noise, so
 * reordering noise layers changes the samples.
 */
#include "engine/audio/AudioRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace dh {

namespace {

using Json = nlohmann::json;

constexpr float kMaxLength = 600;  // ten minutes: far beyond any sound of the game, short of a runaway allocation
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;

// Reads the fields of one recipe object; every error names the field by its path in the recipe.
class FieldReader {
public:
    // Refuses keys outside `allowed`, so a misspelt field is an error and not a silent default.
    // The object is held by reference and must outlive the reader.
    FieldReader(const Json& object, std::string where, std::initializer_list<const char*> allowed)
        : j_(object), where_(std::move(where)) {
        if (!j_.is_object()) throw std::runtime_error(Label() + "expected an object, got " + j_.dump());
        for (const auto& item : j_.items()) {
            const std::string& key = item.key();
            bool known = std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) !=
                         allowed.end();
            if (!known) throw std::runtime_error(Label() + "unknown field \"" + key + "\"");
        }
    }

    bool Has(const char* key) const { return j_.contains(key); }
    std::string Name(const char* key) const { return where_.empty() ? key : where_ + "." + key; }

    // A number of at least `min` (above it when `strict`), or the fallback when absent.
    float Number(const char* key, float fallback, float min, bool strict) const {
        // The fallback skips the range check, so a caller can pass a value the field itself would
        // refuse, such as ReadLayer's -1 for duration.
        if (!Has(key)) return fallback;
        const Json& v = j_[key];
        bool ok = v.is_number() && std::isfinite(v.get<double>()) &&
                  (strict ? v.get<double>() > min : v.get<double>() >= min);
        if (!ok) {
            std::string bound = std::string(strict ? "greater than " : "at least ") + Trimmed(min);
            throw std::runtime_error(Name(key) + ": expected a number " + bound + ", got " + v.dump());
        }
        return v.get<float>();
    }

    std::string String(const char* key) const {
        const Json& v = j_[key];
        if (!v.is_string()) throw std::runtime_error(Name(key) + ": expected a string, got " + v.dump());
        return v.get<std::string>();
    }

    const Json& operator[](const char* key) const { return j_[key]; }

private:
    std::string Label() const { return (where_.empty() ? std::string("recipe") : where_) + ": "; }
    static std::string Trimmed(float v) {
        // to_string writes six decimals, and the point stops the erase from eating whole-number
        // zeros: 10.000000 becomes "10." and then "10".
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    const Json& j_;
    std::string where_;
};

Wave ReadWave(const FieldReader& r) {
    if (!r.Has("wave")) throw std::runtime_error(r.Name("wave") + ": required");
    std::string w = r.String("wave");
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    throw std::runtime_error(r.Name("wave") + ": expected sine, square, saw, triangle or noise, got \"" + w + "\"");
}

SynthLayer ReadLayer(const Json& j, const std::string& where) {
    FieldReader r(j, where, {"wave", "freq", "freqEnd", "gain", "start", "duration", "attack", "release"});
    SynthLayer layer;
    layer.wave = ReadWave(r);
    if (layer.wave == Wave::Noise) {
        // Without freq the layer gets 0, which makes AddLayer draw a new value for every sample; a
        // written 0 is refused.
        layer.freq = r.Number("freq", 0, 0, true);
    } else {
        if (!r.Has("freq")) throw std::runtime_error(r.Name("freq") + ": required for a " + r.String("wave") + " wave");
        layer.freq = r.Number("freq", 0, 0, true);
    }
    layer.freqEnd = r.Number("freqEnd", 0, 0, true);
    layer.gain = r.Number("gain", 1, 0, false);
    layer.start = r.Number("start", 0, 0, false);
    // When absent, -1 tells AddLayer to run the layer to the clip's end.
    layer.duration = r.Number("duration", -1, 0, true);
    layer.attack = r.Number("attack", layer.attack, 0, false);
    layer.release = r.Number("release", layer.release, 0, false);
    return layer;
}

// A note is a plucked sine: a quick attack and a soft tail, quieter than a full layer so chords stay clear.
SynthLayer ReadNote(const Json& j, const std::string& where) {
    FieldReader r(j, where, {"freq", "note", "start", "duration", "gain", "attack", "release"});
    SynthLayer layer;
    layer.wave = Wave::Sine;
    // Equal answers mean that both or neither were given.
    if (r.Has("freq") == r.Has("note")) throw std::runtime_error(where + ": give either \"freq\" or \"note\"");
    if (r.Has("note")) {
        std::string name = r.String("note");
        auto f = NoteFrequency(name);
        if (!f) throw std::runtime_error(r.Name("note") + ": expected a note name like \"C5\" or \"F#4\", got \"" + name + "\"");
        layer.freq = *f;
    } else {
        layer.freq = r.Number("freq", 0, 0, true);
    }
    if (!r.Has("duration")) throw std::runtime_error(r.Name("duration") + ": required");
    layer.start = r.Number("start", 0, 0, false);
    layer.duration = r.Number("duration", 0, 0, true);
    layer.gain = r.Number("gain", 0.3f, 0, false);
    layer.attack = r.Number("attack", 0.01f, 0, false);
    // A short note's release shrinks to its duration. With 0.15 on a 0.1 s note the release ramp
    // would begin at 0.67 and the note would never reach its gain.
    layer.release = r.Number("release", std::min(0.15f, layer.duration), 0, false);
    return layer;
}

void ReadList(const FieldReader& r, const char* key, SynthLayer (*read)(const Json&, const std::string&),
              std::vector<SynthLayer>& out) {
    if (!r.Has(key)) return;
    const Json& list = r[key];
    if (!list.is_array()) throw std::runtime_error(r.Name(key) + ": expected a list, got " + list.dump());
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
}

// A small xorshift generator of our own: the noise of a clip must not depend on the game's seed.
class NoiseGenerator {
public:
    // Xorshift can never leave zero, so a zero seed is replaced.
    explicit NoiseGenerator(uint32_t seed) : state_(seed ? seed : 0x6D2B79F5u) {}
    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 gives a value from 0 to 2, and subtracting 1 centres it: 3221225472
        // becomes 1.5, then 0.5.
        return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
    }

private:
    uint32_t state_;
};

float WaveValue(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Wave::Noise: break;
    }
    return 0;
}

void AddLayer(std::vector<float>& out, const SynthLayer& layer, std::size_t index, float length, int sampleRate) {
    const double rate = sampleRate;
    // An open-ended layer starting at 0.5 s in a 2 s clip lasts 1.5 s; one starting at or after
    // the end adds nothing.
    const double duration = layer.duration < 0 ? length - layer.start : layer.duration;
    if (duration <= 0) return;
    const auto total = static_cast<long long>(out.size());
    const double stop = std::min<double>(layer.start + duration, length);
    // Capping the seconds at the clip's length before rounding keeps a huge start from overflowing
    // the sample index.
    const long long begin = std::llround(std::min<double>(layer.start, length) * rate);
    const long long end = std::min(total, std::llround(stop * rate));
    // The index gives each noise layer its own sequence; unsigned arithmetic lets the product wrap
    // harmlessly.
    NoiseGenerator noise(0x2545F491u + static_cast<uint32_t>(index) * 0x9E3779B9u);
    float held = noise.Next();
    double phase = 0;
    for (long long i = std::max(0LL, begin); i < end; ++i) {
        const double t = static_cast<double>(i - begin) / rate;
        double freq = layer.freq;
        // The sweep is linear in Hz: from 200 to 400 over 2 s, the frequency at 0.5 s is 250.
        if (layer.freqEnd > 0) freq += (layer.freqEnd - layer.freq) * (t / duration);
        float value;
        if (layer.wave == Wave::Noise) {
            // A held value lasts until the phase wraps: at 8000 samples per second, a freq of 1000
            // keeps each one for 8 samples.
            value = layer.freq > 0 ? held : noise.Next();
        } else {
            value = WaveValue(layer.wave, phase);
        }
        // The two ramps multiply, so where they overlap the peak stays below gain: with duration,
        // attack and release all 0.1 s, the middle reaches a quarter of it.
        double envelope = layer.gain;
        if (layer.attack > 0) envelope *= std::min(1.0, t / layer.attack);
        if (layer.release > 0) envelope *= std::min(1.0, (duration - t) / layer.release);
        // The floor at zero keeps the release ramp from flipping the wave's sign should rounding
        // carry t past the duration.
        out[static_cast<std::size_t>(i)] += static_cast<float>(value * std::max(0.0, envelope));
        // Phase is accumulated, not computed from t, so a changing frequency bends the pitch
        // without a jump in the wave.
        phase += freq / rate;
        if (phase >= 1) {
            // Subtracting the floor, not 1, also handles a step of several cycles: 3.5 becomes
            // 0.5.
            phase -= std::floor(phase);
            if (layer.wave == Wave::Noise) held = noise.Next();
        }
    }
}

}  // namespace

AudioRecipe ParseAudioRecipe(const Json& j) {
    FieldReader r(j, "", {"length", "sampleRate", "layers", "notes", "caption"});
    AudioRecipe recipe;
    if (r.Has("sampleRate")) {
        const Json& v = r["sampleRate"];
        // The JSON library treats 22050.0 as a floating-point number, so it is refused here.
        if (!v.is_number_integer() || v.get<long long>() < kMinSampleRate || v.get<long long>() > kMaxSampleRate)
            throw std::runtime_error("sampleRate: expected a whole number from " + std::to_string(kMinSampleRate) +
                                     " to " + std::to_string(kMaxSampleRate) + ", got " + v.dump());
        recipe.sampleRate = v.get<int>();
    }
    ReadList(r, "layers", ReadLayer, recipe.layers);
    ReadList(r, "notes", ReadNote, recipe.layers);
    if (r.Has("length")) {
        recipe.length = r.Number("length", 0, 0, true);
    } else {
        // The clip ends with its last timed layer: 0.5 + 1 and 1 + 2 give 3 s. Open-ended layers
        // have no end to count.
        for (const SynthLayer& l : recipe.layers)
            if (l.duration > 0) recipe.length = std::max(recipe.length, l.start + l.duration);
        if (recipe.length <= 0) throw std::runtime_error("length: required when no layer or note has a duration");
    }
    // Checked after both branches, so a length derived from the layers is bounded too.
    if (recipe.length > kMaxLength)
        throw std::runtime_error("length: at most " + std::to_string(static_cast<int>(kMaxLength)) + " seconds, got " +
                                 std::to_string(recipe.length));
    return recipe;
}

std::vector<float> SynthesiseLayers(const std::vector<SynthLayer>& layers, float length, int sampleRate) {
    if (length <= 0 || sampleRate <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(std::llround(static_cast<double>(length) * sampleRate)), 0.0f);
    for (std::size_t i = 0; i < layers.size(); ++i) AddLayer(out, layers[i], i, length, sampleRate);
    // Clamping waits until all layers are in, so peaks that cancel each other are not cut first.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

std::optional<float> NoteFrequency(std::string_view name) {
    // Octaves start at C, which puts A and B at the top, 9 and 11 semitones up.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // An accidental may cross the octave: Cb4 is 60 - 1 = 59, the same as B3.
        --semitone;
        ++i;
    }
    std::string_view octaveText = name.substr(i);
    bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    // Exactly one digit must remain, so "C", "C#" and "C10" are all refused.
    if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9') return std::nullopt;
    int octave = (octaveText[0] - '0') * (negative ? -1 : 1);
    // A4 gives 5 * 12 + 9 = 69, hence 440 Hz; C5 gives 72, three semitones higher, about 523.25
    // Hz.
    int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace dh
