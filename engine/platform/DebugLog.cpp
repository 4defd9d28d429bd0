/*
 * Keeps log lines in arrival order, with an index parting those already taken from new ones.
 */
#include "engine/platform/DebugLog.h"

#include <iterator>
#include <utility>

namespace dh {

void DebugLog::Write(std::string line) {
    lines.push_back(std::move(line));
    if (echo) echo(lines.back());
}

std::vector<std::string> DebugLog::TakeNew() {
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(firstNew), lines.end());
    firstNew = lines.size();
    return fresh;
}

void DebugLog::SetEcho(std::function<void(const std::string&)> echoTo) { echo = std::move(echoTo); }

void DebugLog::Clear() {
    lines.clear();
    // A stale index would start TakeNew's range beyond the end of the emptied list.
    firstNew = 0;
}

}  // namespace dh
