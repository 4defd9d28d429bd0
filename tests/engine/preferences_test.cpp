/*
 * Checks the preference store through its file: a test fills one Preferences in an inner block,
 * then reads the path through a new instance, so a value held merely in memory cannot pass. Saving
 * happens by an explicit Save or when a changed instance is destroyed, so the braces around the
 * instances matter. The failure tests damage the file or make writes fail, then check what is left
 * on disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Preferences.h"
#include "TempDirectory.h"

namespace dh {
namespace {

using test::Bytes;

class PreferencesTest : public ::testing::Test {
protected:
    // The write fault is set through static calls and so outlives a test body; clearing it here
    // also covers a test that stops early on an ASSERT.
    void TearDown() override { WriteFault::ResetForTesting(); }

    test::TempDirectory dir;
    // Initialised from dir, so it has to stay declared after it.
    const std::string path = dir.Path("prefs.json");
};

TEST_F(PreferencesTest, ValuesAndTheirTypesSurviveANewInstance) {
    {
        Preferences prefs(path);
        prefs.SetInt("brightness", 3);
        prefs.SetInt("lowest", INT_MIN);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("whole", 2.0f);  // must not come back as an int
        prefs.SetFloat("far", std::numeric_limits<float>::infinity());
        prefs.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("name", "say \"hi\"\n\xc3\xa9");
        // A key holds one value of one type: the later SetString has to drop the int, or GetInt
        // below would still find 1.
        prefs.SetInt("replaced", 1);
        prefs.SetString("replaced", "now a string");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(path);
    EXPECT_EQ(prefs.GetInt("brightness", -1), 3);
    EXPECT_EQ(prefs.GetInt("lowest", -1), INT_MIN);
    EXPECT_EQ(prefs.GetFloat("volume", -1), 0.1f);
    EXPECT_EQ(prefs.GetFloat("whole", -1), 2.0f);
    EXPECT_EQ(prefs.GetFloat("far", -1), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(prefs.GetFloat("broken", -1)));
    EXPECT_EQ(prefs.GetString("name", "?"), "say \"hi\"\n\xc3\xa9");
    EXPECT_EQ(prefs.GetString("replaced", "?"), "now a string");

    // Another type, or no key at all, reads as the default.
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_EQ(prefs.GetFloat("brightness", -1), -1.0f);
    EXPECT_EQ(prefs.GetInt("replaced", -1), -1);
    EXPECT_EQ(prefs.GetString("brightness", "?"), "?");
    EXPECT_FALSE(prefs.HasKey("absent"));
    EXPECT_EQ(prefs.GetInt("absent", 9), 9);
}

TEST_F(PreferencesTest, DestructorSavesOnlyWhatChanged) {
    { Preferences untouched(path); }
    EXPECT_FALSE(FileSystem::Exists(path));  // reading alone writes nothing

    { Preferences prefs(path); prefs.SetInt("level", 2); }  // no explicit Save
    EXPECT_EQ(Preferences(path).GetInt("level"), 2);
}

TEST_F(PreferencesTest, DeletionsPersist) {
    {
        Preferences prefs(path);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        ASSERT_TRUE(prefs.Save());
        // "a" is on disk by now, so it takes the save in the destructor to remove it from the
        // file.
        prefs.DeleteKey("a");
        EXPECT_FALSE(prefs.HasKey("a"));
    }
    EXPECT_FALSE(Preferences(path).HasKey("a"));
    EXPECT_TRUE(Preferences(path).HasKey("b"));
    { Preferences prefs(path); prefs.DeleteAll(); }
    EXPECT_FALSE(Preferences(path).HasKey("b"));
}

TEST_F(PreferencesTest, CorruptFileGivesEmptyStoreAndStaysUntilTheNextSave) {
    EXPECT_EQ(Preferences(path).LoadProblem(), "") << "a missing file is no problem";
    // 4294967296 is 2^32, too large for a 32-bit int, and 1e300 exceeds the largest float, about
    // 3.4e38. In the last case one unknown section discards the valid key "good" too.
    const std::string cases[] = {
        "",
        "{\"ints\": {\"a\": 1",
        "\x00\xff\xfe garbage",
        "[1, 2, 3]",
        "{\"ints\": [1]}",
        "{\"ints\": {\"a\": \"one\"}}",
        "{\"ints\": {\"a\": 1.5}}",
        "{\"ints\": {\"a\": 4294967296}}",
        "{\"floats\": {\"a\": 1e300}}",
        "{\"floats\": {\"a\": null}}",
        "{\"strings\": {\"a\": 5}}",
        "{\"ints\": {\"good\": 1}, \"bools\": {\"a\": true}}",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(FileSystem::WriteAtomic(path, Bytes(content)));
        {
            Preferences prefs(path);
            EXPECT_FALSE(prefs.HasKey("a"));
            EXPECT_FALSE(prefs.HasKey("good"));
            // rfind with start position 0 can match at the front alone, so this tests for a
            // prefix.
            EXPECT_EQ(prefs.LoadProblem().rfind(path + ": ", 0), 0u) << prefs.LoadProblem();
        }
        // The instance above was destroyed without a change, so its destructor must have left the
        // bad content in place.
        EXPECT_EQ(FileSystem::ReadAll(path), Bytes(content));

        {
            Preferences prefs(path);
            prefs.SetInt("a", 7);
        }
        EXPECT_EQ(Preferences(path).GetInt("a"), 7);
    }
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndRetriesOnDestruction) {
    {
        Preferences prefs(path);
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("a", 2);
        WriteFault::FailWritesAfterForTesting(0);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(Preferences(path).GetInt("a"), 1);
        // Cleared inside the block, so that the destructor at the closing brace can write. The
        // failed Save must leave the store marked as changed, or the 2 would be lost there.
        WriteFault::ResetForTesting();
    }
    EXPECT_EQ(Preferences(path).GetInt("a"), 2);
}

TEST_F(PreferencesTest, SaveCreatesTheMissingDirectory) {
    const std::string nested = dir.Path("data/prefs/settings.json");
    {
        Preferences prefs(nested);
        prefs.SetString("k", "v");
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Preferences(nested).GetString("k"), "v");
}

}  // namespace
}  // namespace dh
