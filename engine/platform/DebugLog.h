#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dh {

// Everything the game logs, kept in memory so that tests can read it back and the console can print
// what arrived since it last looked.
class DebugLog {
public:
    void Write(std::string line);
    const std::vector<std::string>& Lines() const { return lines; }
    // The lines written since the previous call (or since Clear).
    std::vector<std::string> TakeNew();
    // Called with each line as it is written, e.g. to mirror the log on the terminal; empty turns it off.
    void SetEcho(std::function<void(const std::string&)> echoTo);
    void Clear();

private:
    std::vector<std::string> lines;
    std::size_t firstNew = 0;
    std::function<void(const std::string&)> echo;
};

}  // namespace dh
