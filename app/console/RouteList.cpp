/*
 * Reads routes text into argument lists and works out, without running a game, which milestone
 * texts those arguments lead to. SplitRouteLine cuts a line into runs, and ReadRouteFile applies
 * it to a whole file. ExpectedMilestones walks the arguments of one run and passes scripts and
 * inline commands to two helpers, which call each other through `include` and append to one shared
 * list, so the texts keep the order of the lines.
 */
#include "app/console/RouteList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/console/CommandText.h"

namespace dh::routes {

namespace {

using commandtext::SplitWord;
using commandtext::Trim;
using commandtext::Unquote;

constexpr std::string_view kThen = "&&";
// As deep as the console lets `include` nest.
constexpr int kMaxIncludeDepth = 16;

void MilestonesOfLine(std::string_view line, const std::filesystem::path& folder, int depth,
                      std::vector<std::string>& out);

void MilestonesOfScript(const std::filesystem::path& file, int depth, std::vector<std::string>& out) {
    // The first script has depth 0, so sixteen nested includes pass and the seventeenth throws; a
    // script that includes itself ends here.
    if (depth > kMaxIncludeDepth) throw std::runtime_error("scripts nest too deep at " + file.string());
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the script \"" + file.string() + "\"");
    for (std::string line; std::getline(in, line);) MilestonesOfLine(line, file.parent_path(), depth, out);
}

void MilestonesOfLine(std::string_view line, const std::filesystem::path& folder, int depth,
                      std::vector<std::string>& out) {
    line = Trim(line);
    // Only a leading '#' makes a comment here, so a milestone text may contain one; SplitRouteLine
    // cuts at the first '#' anywhere.
    if (line.empty() || line.front() == '#') return;
    auto [command, rest] = SplitWord(line);
    if (command == "milestone") {
        std::string text(rest);
        // An inline command can hold line breaks; they become spaces, so each milestone stays one
        // line.
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        out.push_back(text);
    } else if (command == "include") {
        MilestonesOfScript(folder / std::string(Unquote(rest)), depth + 1, out);
    }
}

}  // namespace

std::vector<std::vector<std::string>> SplitRouteLine(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::istringstream words{std::string(line)};
    // Starting with one empty run keeps back() valid; "a b && c" gives {a, b} and {c}.
    std::vector<std::vector<std::string>> runs(1);
    for (std::string word; words >> word;) {
        if (word != kThen) {
            runs.back().push_back(word);
            continue;
        }
        if (runs.back().empty()) throw std::invalid_argument("a run with no arguments before \"&&\"");
        runs.emplace_back();
    }
    // Must come before the next check, which would throw for a blank line.
    if (runs.size() == 1 && runs.back().empty()) return {};
    if (runs.back().empty()) throw std::invalid_argument("a run with no arguments after \"&&\"");
    return runs;
}

std::vector<std::vector<std::vector<std::string>>> ReadRouteFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the routes file \"" + file.string() + "\"");
    std::vector<std::vector<std::vector<std::string>>> routes;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        try {
            if (auto runs = SplitRouteLine(line); !runs.empty()) routes.push_back(std::move(runs));
        } catch (const std::invalid_argument& e) {
            // Adds the place, as in "routes.txt:3: ...", counting blank and comment lines too.
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return routes;
}

std::vector<std::string> ExpectedMilestones(const std::vector<std::string>& runArgs, const std::filesystem::path& base) {
    std::vector<std::string> out;
    // The bound guarantees a value after the option, and ++i consumes it, so a value is never read
    // as an option.
    for (std::size_t i = 0; i + 1 < runArgs.size(); ++i) {
        if (runArgs[i] == "--script") {
            std::filesystem::path script = runArgs[++i];
            MilestonesOfScript(script.is_absolute() ? script : base / script, 0, out);
        } else if (runArgs[i] == "-e") {
            MilestonesOfLine(runArgs[++i], base, 0, out);
        }
    }
    return out;
}

}  // namespace dh::routes
