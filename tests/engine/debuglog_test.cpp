/*
 * Checks that the log keeps its whole history while TakeNew() hands out just the lines added since
 * its last call, and that an echo callback sees lines as they are written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DebugLog.h"

namespace dh {
namespace {

using Lines = std::vector<std::string>;

TEST(DebugLogTest, TakeNewHandsOutEachLineOnceAcrossClear) {
    DebugLog log;
    Lines echoed;
    log.SetEcho([&](const std::string& line) { echoed.push_back(line); });

    log.Write("one");
    log.Write("two");
    EXPECT_EQ(log.TakeNew(), (Lines{"one", "two"}));
    EXPECT_EQ(log.TakeNew(), Lines{});
    log.Write("three");
    EXPECT_EQ(log.TakeNew(), Lines{"three"});
    EXPECT_EQ(log.Lines(), (Lines{"one", "two", "three"}));

    log.Clear();
    log.Write("after");
    EXPECT_EQ(log.TakeNew(), Lines{"after"});  // not lost behind the old read position

    // A null echo switches echoing off; "quiet" is still written.
    log.SetEcho(nullptr);
    log.Write("quiet");
    EXPECT_EQ(echoed, (Lines{"one", "two", "three", "after"}));
}

}  // namespace
}  // namespace dh
