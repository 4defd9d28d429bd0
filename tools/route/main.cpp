// Plays a walkthrough route through the real program, headless, and says whether it reached its
// end: every run must exit 0 and print every milestone its scripts hold, in order. Prints each
// milestone as it came, and per run and for the whole route the frames, the game time (both from
// the run's last milestone) and the wall time.
//
//   darkhouse_route [--darkhouse BIN] [--source-dir DIR] RUN [&& RUN]...
//
// A RUN is the arguments of a headless run (`--seed 1 --script scenes/walkthrough/normal.txt`);
// the runs of one route share one fresh data directory (a new start of the program on the same
// device, as the continue route needs), and `&&` separates them as in bench/soak_routes.txt. Each
// run gets `--headless`, `--stop-at-error` and that `--data-dir`; paths are relative to DIR (default:
// the source tree). A failed route keeps its data directory and names it, for a replay by hand.
// Exit code 0 when the route reached its end, 1 when not, 2 on a usage error.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/console/RouteList.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How much of a failed run's output is shown: its end is where it stopped.
constexpr std::size_t kTailLines = 30;

struct Figures {
    long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
};

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    double wallSeconds = 0;
};

// Runs the program with these arguments; its standard output and error go to `outFile`.
RunResult Spawn(const std::string& binary, const std::vector<std::string>& args, const fs::path& workDir,
                const fs::path& outFile) {
    RunResult result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.lines.push_back("cannot start " + binary + ": " + std::strerror(spawned));
        return result;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outFile);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
}

// "milestone: TEXT (frame F, T s)" -> TEXT, F, T.
bool ParseMilestone(const std::string& line, std::string& text, long& frame, double& seconds) {
    static const std::string kHead = "milestone: ";
    if (line.rfind(kHead, 0) != 0) return false;
    auto open = line.rfind(" (frame ");
    if (open == std::string::npos) return false;
    text = line.substr(kHead.size(), open - kHead.size());
    return std::sscanf(line.c_str() + open, " (frame %ld, %lf s)", &frame, &seconds) == 2;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

bool Has(const std::vector<std::string>& args, const std::string& option) {
    for (const std::string& a : args)
        if (a == option) return true;
    return false;
}

// Plays one run of the route; false when it failed, with the reasons printed.
bool PlayRun(const std::string& binary, const std::vector<std::string>& runArgs, const fs::path& sourceDir,
             const fs::path& dataDir, const fs::path& outFile, Figures& figures) {
    std::vector<std::string> expected;
    try {
        expected = dh::routes::ExpectedMilestones(runArgs, sourceDir);
    } catch (const std::exception& e) {
        std::printf("  error: %s\n", e.what());
        return false;
    }
    std::vector<std::string> args = runArgs;
    if (!Has(args, "--headless")) args.insert(args.begin(), "--headless");
    if (!Has(args, "--stop-at-error")) args.push_back("--stop-at-error");
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    RunResult run = Spawn(binary, args, sourceDir, outFile);
    figures.wallSeconds = run.wallSeconds;

    std::size_t next = 0;  // the next expected milestone
    std::deque<std::string> tail;
    for (const std::string& line : run.lines) {
        tail.push_back(line);
        if (tail.size() > kTailLines) tail.pop_front();
        std::string text;
        long frame = 0;
        double seconds = 0;
        if (!ParseMilestone(line, text, frame, seconds)) continue;
        std::printf("  %s\n", line.c_str());
        figures.frames = frame;
        figures.gameSeconds = seconds;
        if (next < expected.size() && expected[next] == text) ++next;
    }
    bool ok = run.exitCode == 0 && next == expected.size();
    if (!ok) {
        std::printf("  the run stopped: exit code %d, %zu of %zu milestones%s%s\n", run.exitCode, next,
                    expected.size(), next < expected.size() ? "; missing: " : "",
                    next < expected.size() ? expected[next].c_str() : "");
        std::printf("  its last lines:\n");
        for (const std::string& line : tail) std::printf("    | %s\n", line.c_str());
    }
    std::printf("  %s: %ld frames, %.1f s game time, %.2f s wall\n", ok ? "ok" : "FAILED", figures.frames,
                figures.gameSeconds, figures.wallSeconds);
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = DARKHOUSE_BINARY;
    fs::path sourceDir = DARKHOUSE_SOURCE_DIR;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--darkhouse" && i + 1 < argc) binary = argv[++i];
        else if (a == "--source-dir" && i + 1 < argc) sourceDir = argv[++i];
        else words.push_back(a);
    }
    // The runs as the arguments came, split at "&&" only, so that a `-e` command keeps its blanks.
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& w : words) {
        if (w != "&&") runs.back().push_back(w);
        else runs.emplace_back();
    }
    for (const auto& run : runs)
        if (run.empty()) runs.clear();
    if (runs.empty()) {
        std::fprintf(stderr, "usage: darkhouse_route [--darkhouse BIN] [--source-dir DIR] RUN [&& RUN]...\n");
        return 2;
    }

    std::string pattern = (fs::temp_directory_path() / "darkhouse-route-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "darkhouse_route: cannot make a temporary directory\n");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path dataDir = work / "data";
    fs::create_directories(dataDir);

    Figures total;
    bool ok = true;
    for (std::size_t i = 0; i < runs.size() && ok; ++i) {
        std::printf("run %zu of %zu: %s\n", i + 1, runs.size(), Joined(runs[i]).c_str());
        Figures figures;
        ok = PlayRun(binary, runs[i], sourceDir, dataDir, work / ("run" + std::to_string(i + 1) + ".out"), figures);
        total.frames += figures.frames;
        total.gameSeconds += figures.gameSeconds;
        total.wallSeconds += figures.wallSeconds;
    }
    std::printf("route %s: %ld frames, %.1f s game time, %.2f s wall\n", ok ? "ok" : "FAILED", total.frames,
                total.gameSeconds, total.wallSeconds);
    if (ok) {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    } else {
        std::printf("the data directory and the output are kept in %s\n", work.c_str());
    }
    return ok ? 0 : 1;
}
