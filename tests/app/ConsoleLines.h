#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Console.h"

namespace dh::test {

// Printed text as its lines, without their line ends.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A console over the engine of `Fixture` (an EngineFixture), opened by the test once its scene is
// loaded; Run gives the lines that the commands print.
template <class Fixture>
class ConsoleFixture : public Fixture {
protected:
    void TearDown() override {
        console.reset();
        Fixture::TearDown();
    }
    void OpenConsole() { console = std::make_unique<Console>(*this->engine, out); }
    std::vector<std::string> Run(const std::vector<std::string>& commands) {
        out.str("");
        for (const auto& c : commands) console->Execute(c);
        return SplitLines(out.str());
    }

    std::ostringstream out;
    std::unique_ptr<Console> console;
};

}  // namespace dh::test
