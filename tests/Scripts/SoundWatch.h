#pragma once
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"

namespace dh::test {

// Counts how often a source has started its clip, from the moment each play began: a restart is
// seen even when the clip was already playing. Sample it at least once per play; clips should be
// long enough not to end between samples.
class SoundWatch {
public:
    explicit SoundWatch(const AudioSource& source) : source_(source) {}

    // Whether a play began since the last sample.
    bool Sample() {
        if (!source_.isPlaying()) {
            playing_ = false;
            return false;
        }
        double began = Time::Now() - source_.time() / std::fabs(source_.pitch);
        bool fresh = !playing_ || std::fabs(began - began_) > 1e-3;
        playing_ = true;
        began_ = began;
        if (fresh) ++count_;
        return fresh;
    }
    int Count() {
        Sample();
        return count_;
    }

private:
    const AudioSource& source_;
    bool playing_ = false;
    double began_ = 0;
    int count_ = 0;
};

}  // namespace dh::test
