/*
 * Checks that player settings last from one start to the next and stay in range whatever the file
 * holds. A new start is played by building another Preferences on the same path, which sees what
 * the first one left on disk. Options are read and set through that object, and their ranges and
 * defaults apply even when the file is broken or edited by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/PlayerOptions.h"
#include "engine/platform/Preferences.h"
#include "TempDirectory.h"

namespace dh {
namespace {

namespace Options = PlayerOptions;

class PlayerOptionsTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initialiser uses it.
    test::TempDirectory dir;
    const std::string path = dir.Path("prefs.json");
};

struct RoundTrip {
    const PlayerOption* option;
    float defaultValue, stored, readBack;
};

// Every setting the panel offers, and the hints' flag: the default with nothing stored, and a
// stored value as the next start reads it (clamped into the option's range, toggles to 0 or 1).
TEST_F(PlayerOptionsTest, EachSettingKeepsItsValueAcrossStartsWithinItsRange) {
    // Values out of range land on the nearer bound, toggles on the nearer of 0 and 1. NaN compares
    // false with both bounds, so a bare clamp would let it through; it has to give the default.
    const std::vector<RoundTrip> cases = {
        {&Options::kMasterVolume, 1, 0.35f, 0.35f},   {&Options::kMasterVolume, 1, -2, 0},
        {&Options::kGamma, 1, 1.6f, 1.6f},            {&Options::kGamma, 1, 9, 2},
        {&Options::kGamma, 1, 0.1f, 0.5f},            {&Options::kLookSensitivity, 1, 2.5f, 2.5f},
        {&Options::kLookSensitivity, 1, 0, 0.25f},    {&Options::kInvertLook, 0, 1, 1},
        {&Options::kInvertLook, 0, 0.7f, 1},          {&Options::kCaptions, 0, 1, 1},
        {&Options::kCaptions, 0, 0.2f, 0},            {&Options::kHintsShown, 0, 1, 1},
        {&Options::kMasterVolume, 1, std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.option->key) + " = " + std::to_string(c.stored));
        // Rows share one path, so the previous row's file must go before the default can be
        // checked.
        std::remove(path.c_str());
        {
            Preferences prefs(path);
            EXPECT_EQ(Options::Get(prefs, *c.option), c.defaultValue);
            Options::Set(prefs, *c.option, c.stored);
            EXPECT_EQ(Options::Get(prefs, *c.option), c.readBack) << "in force at once";
            ASSERT_TRUE(prefs.Save());
        }
        Preferences next(path);
        EXPECT_EQ(Options::Get(next, *c.option), c.readBack);
    }
}

TEST_F(PlayerOptionsTest, AFileWrittenByHandOrBrokenGivesTheDefaults) {
    struct FileCase {
        const char* name;
        std::string text;
        float volume, sensitivity;
    };
    // Nothing is salvaged from the cut-off file, though its 0.5 is complete, and a quoted "2" does
    // not count as a number.
    const std::vector<FileCase> cases = {
        {"not JSON", "{\"floats\": {\"masterVolume\": 0.5, \"look", 1, 1},
        {"a string where a number goes", R"({"strings": {"masterVolume": "loud", "lookSensitivity": "2"}})", 1, 1},
        {"whole numbers count", R"({"ints": {"masterVolume": 0, "lookSensitivity": 3}})", 0, 3},
        {"out of range", R"({"floats": {"masterVolume": 7, "lookSensitivity": -1}})", 1, 0.25f},
        {"empty", "", 1, 1},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Preferences reads it.
        std::ofstream(path, std::ios::trunc) << c.text;
        Preferences prefs(path);
        EXPECT_EQ(Options::Get(prefs, Options::kMasterVolume), c.volume);
        EXPECT_EQ(Options::Get(prefs, Options::kLookSensitivity), c.sensitivity);
        EXPECT_FALSE(Options::IsOn(prefs, Options::kCaptions));
    }
}

TEST_F(PlayerOptionsTest, ResetPutsThePanelBackAndKeepsTheRest) {
    {
        Preferences prefs(path);
        // Picks a value other than the default: the minimum, or the maximum where the minimum is
        // the default, as with captions.
        for (const PlayerOption* o : Options::PanelOptions()) Options::Set(prefs, *o, o->minValue == o->defaultValue ? o->maxValue : o->minValue);
        Options::Set(prefs, Options::kHintsShown, 1);
        prefs.SetInt("quality", 2);
        // No Save call follows, yet the second object must find all of this.
        Options::ResetPanel(prefs);
    }
    Preferences prefs(path);
    for (const PlayerOption* o : Options::PanelOptions()) EXPECT_EQ(Options::Get(prefs, *o), o->defaultValue) << o->key;
    EXPECT_TRUE(Options::IsOn(prefs, Options::kHintsShown)) << "the hints stay seen";
    EXPECT_EQ(prefs.GetInt("quality", 0), 2) << "the quality slider keeps its own setting";
}

}  // namespace
}  // namespace dh
