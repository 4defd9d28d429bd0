#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// Every source alive, in the order they were made. Never freed, so that a source outliving the
// program's other statics still finds it.
std::vector<AudioSource*>& AllSources() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}

// Lets every source of the scene notice, once a frame, that it was switched off or on, even when
// nothing asks it.
class AudioSourceWatch : public EngineSystem {
public:
    void BeginFrame(Scene& scene) override {
        for (AudioSource* source : AllSources())
            if (source->gameObject && source->gameObject->scene() == &scene) source->Refresh();
    }
};

const RegisterSystem<AudioSourceWatch> audioSourceWatch{500};

}  // namespace

AudioSource::AudioSource() { AllSources().push_back(this); }

AudioSource::~AudioSource() {
    auto& all = AllSources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

double AudioSource::Now() const { return Engine::Current().time.time; }

double AudioSource::Position(double now) const { return anchorPosition_ + (now - anchorTime_) * rate_; }

void AudioSource::Begin() const {
    playing_ = clip != nullptr;
    anchorTime_ = Now();
    anchorPosition_ = 0;
    rate_ = std::abs(pitch);
    looping_ = loop;
}

void AudioSource::Refresh() const {
    bool live = gameObject && IsActiveAndEnabled();
    if (!live) {
        playing_ = false;
        wasOff_ = true;
        return;
    }
    if (wasOff_) {
        wasOff_ = false;
        if (awake_ && playOnAwake) Begin();
    }
    if (!playing_) return;
    if (!clip) {
        playing_ = false;
        return;
    }
    // A new pitch or the end of looping take effect from here on, without a jump in the clip.
    float rate = std::abs(pitch);
    if (rate != rate_ || looping_ != loop) {
        double now = Now();
        double position = Position(now);
        if (looping_ && clip->length > 0) position = std::fmod(position, static_cast<double>(clip->length));
        anchorTime_ = now;
        anchorPosition_ = position;
        rate_ = rate;
        looping_ = loop;
    }
    if (!looping_ && Position(Now()) >= clip->length) playing_ = false;
}

void AudioSource::Play() {
    Refresh();
    if (!gameObject || !IsActiveAndEnabled()) return;
    Begin();
}

void AudioSource::Stop() {
    Refresh();
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    Refresh();
    return playing_;
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    double position = Position(Now());
    if (looping_) return clip->length > 0 ? static_cast<float>(std::fmod(position, static_cast<double>(clip->length))) : 0;
    return static_cast<float>(position);
}

void AudioSource::Start() {
    awake_ = true;
    wasOff_ = false;
    if (playOnAwake) Begin();
}

void AudioSource::Update() { Refresh(); }

std::vector<AudioSource*> AudioSource::Playing(const Scene& scene) {
    std::vector<AudioSource*> playing;
    for (AudioSource* source : AllSources()) {
        GameObject* o = source->gameObject;
        if (o && o->scene() == &scene && !o->IsDestroyed() && source->isPlaying()) playing.push_back(source);
    }
    return playing;
}

const ComponentType<AudioSource> audioSourceType{
    "AudioSource",
    {Field("clip", &AudioSource::clip), Field("loop", &AudioSource::loop), Field("playOnAwake", &AudioSource::playOnAwake),
     Field("volume", &AudioSource::volume), Field("pitch", &AudioSource::pitch)},
    {Operation("Play", &AudioSource::Play), Operation("Stop", &AudioSource::Stop)}};

}  // namespace dh
