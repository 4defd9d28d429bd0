#pragma once
#include <vector>

#include "app/audio/Mixer.h"
#include "app/platform/Platform.h"

namespace dh {

// Keeps the device's queue a few frames ahead: once a frame, after the game's frame, it hears the
// scene and mixes just enough to stay `latency` seconds ahead of the speaker.
class AudioPump {
public:
    explicit AudioPump(double latency = 0.06) : latency_(latency) {}
    void Frame(AudioOutput& output, const Scene& scene, float listenerVolume, float timeScale);
    const Mixer& Voices() const { return mixer_; }

private:
    double latency_;
    Mixer mixer_;
    std::vector<float> buffer_;
};

}  // namespace dh
