/*
 * Updates the mixer's voices from the scene, then tops up the output queue with stereo samples.
 */
#include "app/audio/AudioPump.h"

namespace dh {

void AudioPump::Frame(AudioOutput& output, const Scene& scene, float listenerVolume, float timeScale) {
    mixer_.Sync(HearScene(scene, ListenerOf(scene, listenerVolume, timeScale)));
    const int rate = output.SampleRate();
    const auto target = static_cast<std::size_t>(latency_ * rate);
    std::size_t queued = output.QueuedFrames();
    // The voices are synced even when nothing is mixed. At 48000 Hz the target is 2880 frames, so
    // 2000 queued leaves 880 to mix.
    if (queued >= target) return;
    std::size_t frames = target - queued;
    buffer_.resize(frames * 2);
    mixer_.Mix(buffer_.data(), frames, rate);
    output.Queue(buffer_.data(), frames);
}

}  // namespace dh
