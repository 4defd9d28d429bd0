/*
 * Tests the sound mixer by itself, then the voices a scene hands to it. Sync tells a Mixer which
 * voices should be sounding and where, and Mix renders the next stretch of interleaved stereo
 * samples, which are judged by their energy or sample by sample. Voices live on between Sync calls
 * under their key, so the order of Sync and MixBlock within a test is part of what it checks. The
 * last tests cover the falloff with distance and what HearScene gathers from a loaded scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/audio/Mixer.h"
#include "engine/EngineFixture.h"
#include "engine/audio/AudioSource.h"

namespace dh::test {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds, float freq = 440) {
    auto clip = std::make_shared<AudioClip>();
    clip->Read({{"length", seconds}, {"layers", {{{"wave", "sine"}, {"freq", freq}, {"gain", 0.8}}}}});
    return clip;
}

struct Block {
    std::vector<float> samples;
    // Left and right samples alternate, so channel 0 adds up samples 0, 2, 4 and channel 1 adds up
    // 1, 3, 5. This is a sum, not a mean: it grows with the block, and the limits in the tests
    // suit their frame counts.
    double Energy(int channel) const {
        double e = 0;
        for (std::size_t i = channel; i < samples.size(); i += 2) e += samples[i] * samples[i];
        return e;
    }
};

Block MixBlock(Mixer& mixer, std::size_t frames, int rate = 44100) {
    Block b;
    b.samples.resize(frames * 2);
    mixer.Mix(b.samples.data(), frames, rate);
    return b;
}

TEST(Mixer, AVoiceSoundsOnTheSideItIsPannedTo) {
    auto clip = Tone(1);
    struct Case {
        float pan;
        int louder;  // -1 left, 0 both alike, 1 right
    };
    for (Case c : {Case{0, 0}, Case{0.7f, 1}, Case{-0.7f, -1}}) {
        Mixer mixer;
        // The fields are key, clip, position in seconds, rate, loop, gain and pan, in the same
        // order throughout these tests.
        mixer.Sync({{&clip, clip, 0.1, 1, false, 1, c.pan}});
        Block b = MixBlock(mixer, 2048);
        double left = b.Energy(0), right = b.Energy(1);
        // Rules out silence first, since two silent channels would also pass as equally loud.
        EXPECT_GT(left + right, 10) << "pan " << c.pan;
        if (c.louder == 0) {
            EXPECT_NEAR(left, right, left * 0.01);
        } else if (c.louder == 1) {
            EXPECT_GT(right, left * 2);
        } else {
            EXPECT_GT(left, right * 2);
        }
    }
}

TEST(Mixer, FollowsTheGameButOnlyJumpsOnARestartOrRealDrift) {
    auto clip = Tone(2);
    Mixer mixer;
    // Only the address of key matters: passing the same one in each Sync continues the same voice.
    int key = 0;
    // The game says 0.5 s; the mixer plays from there.
    mixer.Sync({{&key, clip, 0.5, 1, false, 1, 0}});
    Block first = MixBlock(mixer, 441);  // 10 ms
    // A frame later the game reports a position a little off: no jump, playback goes on smoothly.
    mixer.Sync({{&key, clip, 0.5 + 0.017, 1, false, 1, 0}});
    // The mixer stands at 0.51 s and the game has said 0.517, so the 7 ms gap must be ignored. A
    // 440 Hz sine of gain 0.8 moves at most about 0.05 from one sample to the next at 44100 Hz,
    // which is why 0.1 is allowed below.
    Block steady = MixBlock(mixer, 441);
    ASSERT_EQ(mixer.VoiceCount(), 1u);
    // Continuous: the first sample of the next block follows the last of the previous one.
    EXPECT_NEAR(steady.samples[0], first.samples[first.samples.size() - 2], 0.1f);

    // Played again from the start: the mixer starts over too.
    mixer.Sync({{&key, clip, 0.0, 1, false, 1, 0}});
    Block restarted = MixBlock(mixer, 4);
    EXPECT_NEAR(restarted.samples[0], 0.0f, 0.05f) << "a sine starts at zero";
}

TEST(Mixer, AStoppedSourceFadesOutAndAFinishedClipEnds) {
    auto clip = Tone(1);
    Mixer mixer;
    auto blip = Tone(0.05f);
    int a = 0, b = 0;
    mixer.Sync({{&a, clip, 0.2, 1, false, 1, 0}, {&b, blip, 0.0, 1, false, 1, 0}});
    MixBlock(mixer, 256);
    // Leaving the first voice out of the list is what stops it. The blip's 0.006 s matches the 256
    // frames already played, about 5.8 ms, so it is not moved.
    mixer.Sync({{&b, blip, 0.006, 1, false, 1, 0}});
    Block fading = MixBlock(mixer, 256);
    // The stopped voice ramps to silence within the block instead of cutting off; the blip
    // sounds on.
    EXPECT_GT(fading.Energy(0), 1);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // A whole second outlasts the 0.05 s blip, which ends without another Sync because it does not
    // loop.
    MixBlock(mixer, 44100);
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "the short clip played out";
}

TEST(Mixer, LoopsWrapAndPausedVoicesHold) {
    auto clip = Tone(0.1f);
    Mixer mixer;
    int key = 0;
    // Starting at 0.09 s of a 0.1 s clip forces a wrap after 10 ms, and the 0.2 s block is twice
    // the clip's length, so a voice that did not loop would be gone.
    mixer.Sync({{&key, clip, 0.09, 1, true, 1, 0}});
    Block looped = MixBlock(mixer, 44100 / 5);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_GT(looped.Energy(0), 100);
    // Time scale 0: the rate is 0 and the voice stands still on one sample.
    mixer.Sync({{&key, clip, 0.03, 0, true, 1, 0}});
    // This block is thrown away so that the one compared begins with the voice already paused.
    MixBlock(mixer, 64);
    Block held = MixBlock(mixer, 64);
    EXPECT_FLOAT_EQ(held.samples[0], held.samples[126]);
}

TEST(Listener, LoudnessFallsWithDistance) {
    struct Case {
        float distance, gain;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{5, 0.5f}, Case{13, 0.25f}, Case{30, 0}, Case{50, 0}})
        EXPECT_NEAR(Listener::Attenuation(c.distance, 30), c.gain, 0.01f) << c.distance;
    // Starts above the highest gain so the first comparison holds. The walk goes past the range of
    // 30, and LE allows for the flat parts at both ends.
    float previous = 2;
    for (float d = 0; d < 32; d += 0.5f) {
        float g = Listener::Attenuation(d, 30);
        EXPECT_LE(g, previous);
        previous = g;
    }
}

class SceneSound : public EngineFixture {};

TEST_F(SceneSound, ASourceIsHeardFromTheCameraWithTheListenerVolume) {
    StartEngine();
    engine->Assets().AddAll(
        nlohmann::json{{"AudioClip", {{"hum", {{"length", 2}, {"layers", {{{"wave", "sine"}, {"freq", 200}}}}}}}}},
        "test");
    Load({{{"name", "Cam"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Radio"},
           {"position", {5, 0, 0}},
           {"components", {{{"type", "AudioSource"}, {"clip", "hum"}, {"playOnAwake", true}, {"volume", 0.8}}}}}});
    engine->Frames(2);
    Scene& scene = engine->CurrentScene();
    auto voices = HearScene(scene, ListenerOf(scene, 1, 1));
    ASSERT_EQ(voices.size(), 1u);
    // The source's volume of 0.8 times the falloff at 5 m, which is 0.5, gives 0.4.
    EXPECT_NEAR(voices[0].gain, 0.8f * 0.5f, 0.01f);
    EXPECT_GT(voices[0].pan, 0.5f) << "to the right of the camera";
    EXPECT_NEAR(voices[0].position, 1.0 / 60, 0.02);

    // Volume 0 silences the gain and time scale 0 stops the rate, yet the voice stays in the list,
    // so a paused sound keeps its place.
    auto muted = HearScene(scene, ListenerOf(scene, 0, 0));
    EXPECT_FLOAT_EQ(muted[0].gain, 0);
    EXPECT_FLOAT_EQ(muted[0].rate, 0) << "paused: the voice holds";
}

}  // namespace
}  // namespace dh::test
