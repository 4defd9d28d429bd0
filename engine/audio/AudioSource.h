#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace dh {

class Scene;

// Plays one clip. The model is exact without a sound card: a source plays for its clip's length of
// game time (forever while it loops); a mixer, when there is one, reads the same state.
// Only an enabled source on an active object plays: switching it off stops it, and switching it
// back on starts it again when it plays on awake (a footstep loop that sounds while it is enabled).
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    float pitch = 1;  // playback speed; the clip lasts length / |pitch| seconds

    // Starts the clip from its beginning (again, when already playing). Does nothing while the
    // source is switched off.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (wrapping while it loops); 0 when not playing.
    float time() const;

    void Start() override;
    void Update() override;

    // The playing sources of a scene, in the order they were made: what a mixer hears.
    static std::vector<AudioSource*> Playing(const Scene& scene);

    // Catches up with changes since the source last looked: switched off or on, a new pitch, loop
    // turned off, the clip's end. The engine calls it at the start of every frame; the queries
    // above call it too, so they are exact within a frame.
    void Refresh() const;

private:
    double Now() const;
    // Seconds into the clip, not wrapped.
    double Position(double now) const;
    void Begin() const;

    bool awake_ = false;  // Start has run
    mutable bool playing_ = false;
    mutable bool wasOff_ = false;  // seen switched off since it last played on awake
    // Playback runs at `rate_` clip seconds per game second from `anchorPosition_` at `anchorTime_`.
    mutable double anchorTime_ = 0;
    mutable double anchorPosition_ = 0;
    mutable float rate_ = 1;
    mutable bool looping_ = false;
};

}  // namespace dh
