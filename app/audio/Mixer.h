#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace dh {

class Scene;

// One source as the mixer should hear it this frame.
struct VoiceInput {
    const void* key = nullptr;  // the source: the same key next frame is the same voice
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip, as the game's model says
    float rate = 1;       // clip seconds per real second: pitch times the time scale
    bool loop = false;
    float gain = 1;       // volume, listener volume and distance together
    float pan = 0;        // -1 left .. 1 right
};

// Where the player hears from, and how loud sources away from there are: full within a metre,
// then falling off with distance, silent past `silentBeyond`.
struct Listener {
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0};
    float volume = 1;
    float timeScale = 1;
    float silentBeyond = 30;
    static float Attenuation(float distance, float silentBeyond);
};

// The scene's playing sources as voices: each source's clip, place in the clip, loudness and side.
std::vector<VoiceInput> HearScene(const Scene& scene, const Listener& listener);
// The listener of the scene: the main camera, else the origin; with the engine's listener volume
// and time scale given by the caller.
Listener ListenerOf(const Scene& scene, float volume, float timeScale);

// Mixes the voices into interleaved stereo. The game's audio model is the truth: the mixer
// follows each source's position and only jumps when the source was restarted or moved on by
// more than a little, so steady playback never clicks. Gains glide from block to block.
class Mixer {
public:
    void Sync(const std::vector<VoiceInput>& voices);
    // Adds nothing but the voices: the buffer is overwritten.
    void Mix(float* interleavedStereo, std::size_t frames, int outputRate);
    std::size_t VoiceCount() const { return voices_.size(); }

    static constexpr double kDriftLimit = 0.08;  // seconds the mixer may run apart from the game

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        double lastReported = 0;
        float rate = 1;
        bool loop = false;
        float gain = 0, targetGain = 0;
        float pan = 0, targetPan = 0;
        bool fading = false;  // the source stopped: fade out, then drop
    };
    std::map<const void*, Voice> voices_;
};

}  // namespace dh
