#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The walkthrough routes as the soak and the route runner read them. A route is one line of words:
// the arguments of a headless run of the program. A route that stops the program and starts it
// again on the same data directory (the continue route) is two or more such runs on one line,
// separated by the word "&&"; each run starts only if the one before it succeeded.
namespace dh::routes {

// The arguments of each run of one route line, in order; '#' starts a comment. No runs for a line
// that is blank or a comment; a run with no words (a line that starts or ends with "&&", or holds
// "&& &&") throws std::invalid_argument.
std::vector<std::vector<std::string>> SplitRouteLine(std::string_view line);

// The routes of a routes file, one line each; throws std::runtime_error when it cannot be read.
std::vector<std::vector<std::vector<std::string>>> ReadRouteFile(const std::filesystem::path& file);

// The milestone texts a successful run prints, in order: those of its `-e` commands and of its
// `--script` files, through their `include` lines (relative to the including script's folder), as
// the console runs them. Relative script paths are read from `base`. Throws std::runtime_error
// when a script cannot be read.
std::vector<std::string> ExpectedMilestones(const std::vector<std::string>& runArgs, const std::filesystem::path& base);

}  // namespace dh::routes
