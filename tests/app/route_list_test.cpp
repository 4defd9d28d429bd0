#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/console/RouteList.h"
#include "engine/TempDirectory.h"

namespace dh {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Runs = std::vector<std::vector<std::string>>;

// A route line is the runs of one route: one run, or several on one data directory split by "&&".
TEST(RouteList, ALineIsTheRunsOfOneRoute) {
    EXPECT_THAT(routes::SplitRouteLine("   # only a comment"), IsEmpty());
    EXPECT_THAT(routes::SplitRouteLine(""), IsEmpty());
    EXPECT_EQ(routes::SplitRouteLine("--seed 1 --script a.txt  # the first"),
              (Runs{{"--seed", "1", "--script", "a.txt"}}));
    EXPECT_EQ(routes::SplitRouteLine("--script a.txt && --seed 2 --script b.txt&&x && --script c.txt"),
              (Runs{{"--script", "a.txt"}, {"--seed", "2", "--script", "b.txt&&x"}, {"--script", "c.txt"}}));
    for (const char* line : {"&& --script a.txt", "--script a.txt &&", "--script a.txt && && --script b.txt"})
        EXPECT_THROW(routes::SplitRouteLine(line), std::invalid_argument) << line;
}

// The milestones a run must print: its commands' and its scripts', through the includes, in the
// order the console runs them; an include that cannot be read is an error, not a shorter list.
TEST(RouteList, TheMilestonesOfARunFollowItsIncludes) {
    test::TempDirectory dir;
    std::filesystem::create_directories(dir.Path("routes/parts"));
    std::ofstream(dir.Path("routes/whole.txt")) << "milestone start\ninclude parts/floor.txt\n  milestone   the end \n";
    std::ofstream(dir.Path("routes/parts/floor.txt")) << "# milestone in a comment\nframes 2\nmilestone floor\n"
                                                         "include \"deeper.txt\"\n";
    std::ofstream(dir.Path("routes/parts/deeper.txt")) << "milestone deeper\n";
    EXPECT_THAT(routes::ExpectedMilestones({"-e", "milestone before", "--script", "routes/whole.txt", "-e", "scene"},
                                           dir.Path("")),
                ElementsAre("before", "start", "floor", "deeper", "the end"));
    std::ofstream(dir.Path("routes/broken.txt")) << "milestone a\ninclude missing.txt\n";
    EXPECT_THROW(routes::ExpectedMilestones({"--script", dir.Path("routes/broken.txt")}, "/"), std::runtime_error);
}

}  // namespace
}  // namespace dh
