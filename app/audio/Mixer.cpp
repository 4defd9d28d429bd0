/*
 * Turns the scene's playing sources into interleaved stereo samples. ListenerOf places the ears,
 * HearScene reduces each source to a position, rate, gain and pan, Sync matches those to lasting
 * voices by source, and Mix renders the voices. A voice keeps its own clip position between calls,
 * so Sync only corrects it, and must run before Mix for changes in the scene to be heard.
 */
#include "app/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace dh {

float Listener::Attenuation(float distance, float silentBeyond) {
    if (distance <= 1) return 1;
    float g = 1.0f / (1.0f + 0.25f * (distance - 1));
    float fadeFrom = silentBeyond * 0.66f;
    if (distance >= silentBeyond) return 0;
    // The last 34% of the range fades linearly to zero, so the sound does not cut off at the edge.
    // With a limit of 100, distance 83 scales the gain by 17 / 34 = 0.5.
    if (distance > fadeFrom) g *= (silentBeyond - distance) / (silentBeyond - fadeFrom);
    return g;
}

Listener ListenerOf(const Scene& scene, float volume, float timeScale) {
    Listener l;
    l.volume = volume;
    l.timeScale = timeScale;
    // The ears are on the main camera, as the engine picks it.
    if (const Camera* camera = Camera::MainOf(scene)) {
        l.position = camera->gameObject->transform.Position();
        l.right = camera->gameObject->transform.Right();
    }
    return l;
}

std::vector<VoiceInput> HearScene(const Scene& scene, const Listener& listener) {
    std::vector<VoiceInput> voices;
    for (AudioSource* source : AudioSource::Playing(scene)) {
        if (!source->clip || source->clip->length <= 0) continue;
        VoiceInput v;
        v.key = source;
        v.clip = source->clip;
        v.position = source->time();
        // The sign of the pitch is dropped, so a voice only ever moves forward through its clip.
        v.rate = std::fabs(source->pitch) * listener.timeScale;
        v.loop = source->loop;
        Vector3 offset = source->transform->Position() - listener.position;
        float distance = offset.Magnitude();
        v.gain = std::max(0.0f, source->volume) * std::max(0.0f, listener.volume) *
                 Listener::Attenuation(distance, listener.silentBeyond);
        // Within half a unit the sound stays centred, which also avoids dividing by zero. A source
        // directly to the right gets 0.7, so the far ear still hears some of it.
        v.pan = distance > 0.5f ? std::clamp(Vector3::Dot(offset / distance, listener.right), -1.0f, 1.0f) * 0.7f : 0;
        voices.push_back(std::move(v));
    }
    return voices;
}

void Mixer::Sync(const std::vector<VoiceInput>& inputs) {
    // Every voice is presumed gone until an input claims it below; those left unclaimed fade out.
    for (auto& [key, voice] : voices_) voice.fading = true;
    for (const VoiceInput& in : inputs) {
        auto it = voices_.find(in.key);
        // A new voice, or one whose source changed clip, starts at its full gain and pan instead
        // of ramping from zero.
        bool fresh = it == voices_.end() || it->second.clip != in.clip;
        if (fresh) {
            Voice v;
            v.clip = in.clip;
            v.position = in.position;
            v.lastReported = in.position;
            v.gain = in.gain;
            v.pan = in.pan;
            it = voices_.insert_or_assign(in.key, std::move(v)).first;
        }
        Voice& v = it->second;
        double length = v.clip->length;
        // A one-shot whose reported time went backwards was played again. This catches restarts
        // too short to pass the drift limit.
        bool restarted = !in.loop && in.position + 1e-3 < v.lastReported;
        double apart = std::fabs(in.position - v.position);
        // Distance is taken the short way round the loop: in a 10 s clip, 9.9 and 0.1 are 0.2
        // apart, not 9.8.
        if (in.loop && length > 0) apart = std::min(apart, length - apart);
        // Small differences are left alone, because moving the position makes a jump in the sound.
        if (restarted || apart > kDriftLimit) v.position = in.position;
        v.lastReported = in.position;
        v.rate = in.rate;
        v.loop = in.loop;
        v.targetGain = in.gain;
        v.targetPan = in.pan;
        v.fading = false;
    }
    for (auto& [key, voice] : voices_)
        if (voice.fading) voice.targetGain = 0;
}

void Mixer::Mix(float* out, std::size_t frames, int outputRate) {
    std::fill(out, out + frames * 2, 0.0f);
    if (frames == 0 || outputRate <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<float>& samples = v.clip->Samples();
        const double clipRate = v.clip->sampleRate;
        const double length = samples.empty() ? 0 : static_cast<double>(samples.size()) / clipRate;
        const double step = v.rate / outputRate;
        bool ended = samples.empty();
        // Gain and pan move in equal steps over the whole block, since a sudden change would
        // click.
        const float gainStep = (v.targetGain - v.gain) / static_cast<float>(frames);
        const float panStep = (v.targetPan - v.pan) / static_cast<float>(frames);
        float gain = v.gain, pan = v.pan;
        for (std::size_t i = 0; i < frames && !ended; ++i) {
            if (v.position >= length) {
                // The remainder is kept, not reset to 0, so the loop stays in time.
                if (v.loop && length > 0) v.position = std::fmod(v.position, length);
                else {
                    ended = true;
                    break;
                }
            }
            double at = v.position * clipRate;
            auto index = static_cast<std::size_t>(at);
            float frac = static_cast<float>(at - static_cast<double>(index));
            float a = samples[std::min(index, samples.size() - 1)];
            // The sample after the last one is the first again in a loop, and the last one
            // repeated in a one-shot.
            float b = samples[index + 1 < samples.size() ? index + 1 : (v.loop ? 0 : samples.size() - 1)];
            float s = (a + (b - a) * frac) * gain;
            // Equal-power panning.
            float angle = (pan + 1) * 0.25f * 3.14159265f;
            // Pan 0 gives both sides about 0.707, pan -1 the left side only; the squares of the
            // two factors sum to 1.
            out[i * 2] += s * std::cos(angle);
            out[i * 2 + 1] += s * std::sin(angle);
            v.position += step;
            gain += gainStep;
            pan += panStep;
        }
        // Set to the exact target, as the summed steps may miss it by rounding and the fade test
        // below needs a true 0.
        v.gain = v.targetGain;
        v.pan = v.targetPan;
        // A fading voice is removed only after a block has carried it down to silence.
        if (ended || (v.fading && v.gain <= 0)) it = voices_.erase(it);
        else ++it;
    }
    // Clamped once all voices are summed, since together they can exceed the range.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace dh
