/*
 * Checks sound from recipe to playback. The first half turns JSON recipes into clips, directly or
 * through the asset library, and inspects the samples, the length and the messages for bad
 * recipes. The second half loads two sources that share a half-second clip and steps simulated
 * time, comparing whether they play and at which position in the clip. Playback follows game time,
 * so the results depend on the frames that are run and not on the speed of the machine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include "EngineFixture.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Reads a recipe without the library, so messages carry no file or clip name. A bad recipe leaves
// through the exception that Read throws.
AudioClip ClipFrom(const Json& recipe) {
    AudioClip clip;
    clip.Read(recipe);
    return clip;
}

// ---- clips ----

TEST(AudioClipTest, SynthesisIsDeterministicAndFillsTheWholeLength) {
    // The noise runs from the beginning and the saw joins at 0.1 seconds, falling from 220 to 110
    // Hz. Noise is included because it is the layer most likely to differ between two runs.
    const Json recipe = {{"length", 0.3},
                         {"layers", {{{"wave", "noise"}, {"gain", 0.5}},
                                     {{"wave", "saw"}, {"freq", 220}, {"freqEnd", 110}, {"start", 0.1}}}}};
    AudioClip a = ClipFrom(recipe), b = ClipFrom(recipe);
    EXPECT_EQ(a.sampleRate, 22050);
    // 0.3 * 22050 is 6615 samples. The product is rounded because a floating-point result just
    // under a whole number would otherwise lose one.
    ASSERT_EQ(a.Samples().size(), static_cast<std::size_t>(std::lround(0.3 * 22050)));
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_TRUE(std::all_of(a.Samples().begin(), a.Samples().end(), [](float s) { return s >= -1 && s <= 1; }));
    // Noise is not silence, and noise alone plays before the saw starts.
    EXPECT_NE(a.Samples()[100], 0.0f);
    // Samples 100 and 101 lie about 5 ms in, well before the saw enters at sample 2205, so the
    // change between them comes from the noise.
    EXPECT_NE(a.Samples()[100], a.Samples()[101]);
}

TEST(AudioClipTest, SineLayerFollowsItsFrequencyStartAndEnvelope) {
    // At 1000 samples a second a 100 Hz wave takes ten samples per cycle, and the layer begins at
    // sample 500. With attack and release at 0 the envelope does not scale the samples, so they
    // can be compared with the bare sine.
    AudioClip clip = ClipFrom({{"length", 1},
                               {"sampleRate", 1000},
                               {"layers", {{{"wave", "sine"}, {"freq", 100}, {"start", 0.5}, {"attack", 0}, {"release", 0}}}}});
    const auto& s = clip.Samples();
    ASSERT_EQ(s.size(), 1000u);
    EXPECT_EQ(s[499], 0.0f);                                // before the layer starts
    EXPECT_NEAR(s[501], std::sin(2 * std::numbers::pi * 0.1), 1e-4);    // one sample = a tenth of a cycle at 100 Hz
    // Three samples into the layer is 0.3 of a cycle, about 0.951.
    EXPECT_NEAR(s[503], std::sin(2 * std::numbers::pi * 0.3), 1e-4);
}

TEST(AudioClipTest, LoudLayersAreClippedAndLengthComesFromNotesWhenMissing) {
    AudioClip loud = ClipFrom({{"length", 0.1},
                               {"layers", {{{"wave", "square"}, {"freq", 50}, {"attack", 0}, {"release", 0}},
                                           {{"wave", "square"}, {"freq", 50}, {"attack", 0}, {"release", 0}}}}});
    // The two squares are in step and add up to 2, which is cut to 1. Half a cycle at 50 Hz is
    // about 220 samples, so sample 10 is still on the first, positive half.
    EXPECT_EQ(loud.Samples()[10], 1.0f);

    AudioClip tune = ClipFrom({{"notes", {{{"note", "C5"}, {"duration", 0.5}}, {{"freq", 330}, {"start", 1.0}, {"duration", 0.25}}}}});
    // The length is the latest end of a note: the first ends at 0 + 0.5 and the second at 1.0 +
    // 0.25.
    EXPECT_FLOAT_EQ(tune.length, 1.25f);
    // 1.25 * 22050 is 27562.5, which lround takes up to 27563.
    EXPECT_EQ(tune.Samples().size(), static_cast<std::size_t>(std::lround(1.25 * 22050)));
}

TEST(AudioClipTest, NoteNames) {
    // Pitches are counted in semitones from A4, a factor of 2^(1/12) each. C5 is three above, 440
    // * 2^(3/12) = 523.251; F#3 is fifteen below.
    EXPECT_NEAR(*NoteFrequency("A4"), 440.0, 1e-3);
    EXPECT_NEAR(*NoteFrequency("C5"), 523.251, 1e-2);
    EXPECT_NEAR(*NoteFrequency("F#3"), 184.997, 1e-2);
    EXPECT_NEAR(*NoteFrequency("Bb2"), 116.541, 1e-2);
    // A name needs a capital letter from A to G, an optional # or b and a single octave digit,
    // with nothing after it. A name that breaks this gives an empty result, not an exception.
    for (const char* bad : {"", "H4", "C", "C10", "c4", "A#", "E4x"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

// The messages carry the path to the fault, with list positions counted from 0. In the case of two
// layers the first is noise, which needs no frequency, so the complaint is about layers[1].
TEST(AudioClipTest, BadRecipesNameTheField) {
    struct Case {
        Json recipe;
        const char* message;
    } cases[] = {
        {Json::array(), "recipe: expected an object"},
        {{{"length", 0}}, "length: expected a number greater than 0"},
        {{{"length", "long"}}, "length: expected a number"},
        {{{"length", 1e6}}, "length: at most"},
        {Json::object(), "length: required"},
        {{{"length", 1}, {"sampleRate", 22050.5}}, "sampleRate"},
        {{{"length", 1}, {"volume", 1}}, "recipe: unknown field \"volume\""},
        {{{"length", 1}, {"layers", Json::object()}}, "layers: expected a list"},
        {{{"length", 1}, {"layers", {{{"freq", 100}}}}}, "layers[0].wave: required"},
        {{{"length", 1}, {"layers", {{{"wave", "hum"}, {"freq", 100}}}}}, "layers[0].wave: expected sine"},
        {{{"length", 1}, {"layers", {{{"wave", "noise"}}, {{"wave", "sine"}}}}}, "layers[1].freq: required"},
        {{{"length", 1}, {"layers", {{{"wave", "sine"}, {"freq", 100}, {"gain", -1}}}}}, "layers[0].gain: expected a number at least 0"},
        {{{"length", 1}, {"layers", {{{"wave", "sine"}, {"freq", 100}, {"frequency", 3}}}}}, "layers[0]: unknown field \"frequency\""},
        {{{"notes", {{{"note", "H4"}, {"duration", 1}}}}}, "notes[0].note: expected a note name"},
        {{{"notes", {{{"freq", 440}}}}}, "notes[0].duration: required"},
        {{{"notes", {{{"note", "A4"}, {"freq", 440}, {"duration", 1}}}}}, "notes[0]: give either"},
    };
    for (auto& c : cases) {
        try {
            ClipFrom(c.recipe);
            // Reached only when the recipe was accepted. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.recipe.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.recipe.dump();
        }
    }
}

TEST(AudioClipTest, LibraryReadsClipsByKindAndNamesTheBadOne) {
    AssetLibrary library;
    // Assets are grouped by kind and then by name, and the clip takes its name from its key.
    library.AddAll({{"AudioClip", {{"beep", {{"length", 0.25}}}}}}, "a.json");
    auto beep = std::dynamic_pointer_cast<AudioClip>(library.Find("AudioClip", "beep"));
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name, "beep");
    EXPECT_FLOAT_EQ(beep->length, 0.25f);
    try {
        library.AddAll({{"AudioClip", {{"thud", {{"length", -1}}}}}}, "b.json");
        ADD_FAILURE() << "accepted a negative length";
    } catch (const std::runtime_error& e) {
        // The library puts file, kind and asset name in front of the recipe's own message, so a
        // fault in a large asset file can be found.
        EXPECT_THAT(e.what(), HasSubstr("b.json: AudioClip \"thud\": length"));
    }
}

TEST(AudioClipTest, ShippedClipsHaveTheirLengthsAndSound) {
    // Reads the asset file that ships with the game. If it cannot be opened, parsing the empty
    // stream throws and the test fails.
    std::ifstream in(std::string(DARKHOUSE_SCENE_DIR) + "/assets.json");
    AssetLibrary library;
    library.AddAll(Json::parse(in), "assets.json");
    // These lengths repeat the ones in the asset file, so a change there has to be made here too.
    const std::pair<const char*, float> clips[] = {
        {"footsteps", 0.5f}, {"doorOpen", 0.8f}, {"doorLocked", 0.4f}, {"pageTurn", 0.2f}, {"musicBox", 6.0f}};
    for (auto [name, length] : clips) {
        auto clip = std::dynamic_pointer_cast<AudioClip>(library.Find("AudioClip", name));
        ASSERT_TRUE(clip) << name;
        EXPECT_FLOAT_EQ(clip->length, length) << name;
        float peak = 0;
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        // The loudest sample, whatever its sign, must pass 0.1, so a clip that has the right
        // length but is silent fails.
        EXPECT_GT(peak, 0.1f) << name;
    }
}

// ---- sources ----

// A speaker with a 0.5 s clip, loaded from a scene file so the fields go through the loader.
class AudioSourceTest : public test::EngineFixture {
protected:
    // Speaker has only a clip and waits for Play. Radio loops and plays on awake but is disabled,
    // so it stays silent until a test enables it.
    void SetUp() override {
        EngineFixture::SetUp();
        StartEngine();
        Json doc = {{"name", "room"},
                    {"assets", {{"AudioClip", {{"beep", {{"length", 0.5}}}}}}},
                    {"objects", {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"clip", "beep"}}}}},
                                 {{"name", "Radio"},
                                  {"components", {{{"type", "AudioSource"}, {"clip", "beep"}, {"loop", true},
                                                   {"playOnAwake", true}, {"enabled", false}}}}}}}};
        ASSERT_TRUE(engine->LoadJsonNow(doc, "room.json")) << engine->LastLoadError();
        // Runs one frame so that the enabled Speaker is past its Start before a test touches it.
        engine->Frame();
    }
    AudioSource& Speaker() { return Get<AudioSource>("Speaker"); }
    AudioSource& Radio() { return Get<AudioSource>("Radio"); }
};

// time() is the position in the clip, that is, elapsed seconds times pitch: 0.2 s at pitch 2 gives
// 0.4, and 0.95 s at 0.5 gives 0.475. A looping clip wraps, so 2.2 s into a 0.5 s clip is 0.2. A
// source that has ended reports 0.
TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitchAndForeverWhileLooping) {
    struct Case {
        float pitch;
        bool loop;
        double seconds;
        bool playing;
        float time;
    } cases[] = {
        {1, false, 0.45, true, 0.45f}, {1, false, 0.55, false, 0},   {2, false, 0.2, true, 0.4f},
        {2, false, 0.3, false, 0},     {0.5f, false, 0.95, true, 0.475f}, {0.5f, false, 1.05, false, 0},
        {1, true, 2.2, true, 0.2f},
    };
    for (auto& c : cases) {
        AudioSource& s = Speaker();
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        engine->Seconds(c.seconds);
        EXPECT_EQ(s.isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.seconds;
        EXPECT_NEAR(s.time(), c.time, 1e-3) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.seconds;
        s.Stop();
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndLoopOffFinishesTheCurrentPass) {
    AudioSource& s = Speaker();
    s.Play();
    engine->Seconds(0.3);
    // Without the restart the clip would end 0.5 s after the first Play and be silent at 0.6.
    s.Play();
    engine->Seconds(0.3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-3);

    s.loop = true;
    engine->Seconds(1.0);  // 1.3 s in: 0.3 s into the third pass
    // Turning the loop off does not cut the sound: the current pass has 0.2 s left, so it still
    // plays after 0.15 s and has ended after 0.25.
    s.loop = false;
    EXPECT_NEAR(s.time(), 0.3, 1e-3);
    engine->Seconds(0.15);
    EXPECT_TRUE(s.isPlaying());
    engine->Seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
    s.loop = true;  // an ended clip stays ended
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StoppingNoClipAndSwitchingOffEndPlayback) {
    struct Case {
        const char* what;
        void (*act)(AudioSource&);
    } cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"clip removed", [](AudioSource& s) { s.clip.reset(); }},
        {"disabled", [](AudioSource& s) { s.enabled = false; }},
        {"object inactive", [](AudioSource& s) { s.gameObject->SetActive(false); }},
    };
    for (auto& c : cases) {
        AudioSource& s = Speaker();
        // Holds on to the clip, so it can be given back after the case that removes it.
        auto clip = s.clip;
        s.Play();
        c.act(s);
        // Asked before a frame has run, so the answer has to reflect the change at once.
        EXPECT_FALSE(s.isPlaying()) << c.what;
        engine->Frame();
        // Switched back on, a source that does not play on awake stays silent.
        s.enabled = true;
        s.gameObject->SetActive(true);
        s.clip = clip;
        engine->Frame();
        // Switching off ends the playback and does not suspend it; undoing the change brings back
        // neither the sound nor the position.
        EXPECT_FALSE(s.isPlaying()) << c.what;
        EXPECT_EQ(s.time(), 0) << c.what;
    }
}

TEST_F(AudioSourceTest, SwitchedOffSourceIgnoresPlay) {
    AudioSource& s = Speaker();
    s.enabled = false;
    // A Play on a disabled source is dropped, not kept for later, as the check after enabling
    // shows.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.enabled = true;
    EXPECT_FALSE(s.isPlaying());
    // The source is enabled again here, so this time it is the lack of a clip that makes Play do
    // nothing.
    s.clip.reset();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtStartAndOnEveryEnable) {
    AudioSource& radio = Radio();
    EXPECT_FALSE(radio.isPlaying());
    // Enabled for the first time, the source starts playing in its Start, which needs the next
    // frame.
    radio.enabled = true;
    engine->Frame();  // Start
    EXPECT_TRUE(radio.isPlaying());
    engine->Seconds(0.2);
    radio.enabled = false;
    engine->Frames(3);
    radio.enabled = true;
    // No frame has run since the source was enabled, and the restart is already visible.
    EXPECT_TRUE(radio.isPlaying());
    EXPECT_NEAR(radio.time(), 0, 1e-6);  // from the beginning again
    // Switched off and on between two frames, with nothing asking in between.
    engine->Seconds(0.2);
    radio.gameObject->SetActive(false);
    engine->Frame();
    radio.gameObject->SetActive(true);
    engine->Frame();  // noticed at the frame's start, so it restarted in this frame
    EXPECT_TRUE(radio.isPlaying());
    // The restart counts from the frame that noticed it, so the position is 0 and not one frame's
    // length.
    EXPECT_NEAR(radio.time(), 0, 1e-6);
}

TEST_F(AudioSourceTest, PausedGameTimeHoldsPlayback) {
    AudioSource& s = Speaker();
    s.Play();
    engine->Seconds(0.2);
    Time::SetTimeScale(0);
    // Four times the length of the clip. It would have ended long ago if playback followed real
    // time.
    engine->Seconds(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-3);
    // The clip goes on from where it was held, so another 0.2 s brings it to 0.4, still inside its
    // 0.5.
    Time::SetTimeScale(1);
    engine->Seconds(0.2);
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
}

TEST_F(AudioSourceTest, PlayingListsTheSourcesOfTheSceneThatPlay) {
    Scene& scene = engine->CurrentScene();
    EXPECT_TRUE(AudioSource::Playing(scene).empty());
    Speaker().Play();
    Radio().enabled = true;
    // Radio needs this frame to start. Speaker moves on by one frame only and is still well inside
    // its clip.
    engine->Frame();
    EXPECT_THAT(AudioSource::Playing(scene), ::testing::ElementsAre(&Speaker(), &Radio()));
    Speaker().Stop();
    EXPECT_THAT(AudioSource::Playing(scene), ::testing::ElementsAre(&Radio()));
    // A destroyed object's source leaves the list at once, without waiting for a frame.
    Destroy(*Radio().gameObject);
    EXPECT_TRUE(AudioSource::Playing(scene).empty());
}

TEST_F(AudioSourceTest, RegisteredWithFieldsAndOperations) {
    const ComponentTypeInfo* type = Speaker().Type();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->name, "AudioSource");
    // These are the names a scene file uses, so renaming one breaks existing scenes.
    for (const char* f : {"clip", "loop", "playOnAwake", "volume", "pitch"}) EXPECT_TRUE(type->FindField(f)) << f;
    type->FindOperation("Play")->invoke(Speaker(), "");
    EXPECT_TRUE(Speaker().isPlaying());
    type->FindOperation("Stop")->invoke(Speaker(), "");
    EXPECT_FALSE(Speaker().isPlaying());
    // An asset field is written as the asset's name, the same text a scene file gives for it.
    EXPECT_EQ(type->FindField("clip")->toString(Speaker()), "beep");
}

}  // namespace
}  // namespace dh
