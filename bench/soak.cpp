// Plays the game's routes headless over and over for a given time and watches for what only a long
// session shows: an error that appears late, memory that grows from loop to loop, frames that get
// slower. Each loop plays every route once, each run in a fresh engine, each route on a fresh data
// directory.
//
//   darkhouse_soak [--minutes M | --loops N] [--routes FILE]
//
// FILE lists one route per line, as the arguments of a headless run (`--scene-file F --script S`,
// or `--script S` for a route that starts at the menu); '#' starts a comment. A route of several
// runs on one data directory (the program stopped and started again, as the continue route plays)
// separates them with `&&`. Paths are relative to the source tree. Default: one hour, bench/soak_routes.txt. Exit code 1 on an error line, on
// resident memory more than kGrowthBoundMb above the first loop's, or on processor time per frame
// that drifts beyond kDriftBound of the first loops'.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/CommandLine.h"
#include "app/console/Console.h"
#include "app/console/RouteList.h"
#include "app/console/Runner.h"
#include "engine/input/InputFeed.h"

namespace {

constexpr double kGrowthBoundMb = 16;  // allocator noise and caches settle well inside this
// Time per frame is processor time, not wall time, so that a busy machine does not read as a slower
// game; the recent loops' median is held against the fastest of the first ones.
constexpr double kDriftBound = 2.0;
constexpr int kDriftWindow = 3;

using Clock = std::chrono::steady_clock;

double ProcessorSeconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A route: the arguments of each of its runs.
using Route = std::vector<std::vector<std::string>>;

std::vector<Route> ReadRoutes(const std::string& file) {
    std::vector<Route> routes = dh::routes::ReadRouteFile(file);
    for (Route& route : routes) {
        for (std::vector<std::string>& run : route) {
            for (std::size_t i = 1; i < run.size(); ++i)
                if (run[i - 1] == "--scene-file" || run[i - 1] == "--script")
                    run[i] = std::string(DARKHOUSE_SOURCE_DIR) + "/" + run[i];
            run.insert(run.begin(), "--headless");
        }
    }
    return routes;
}

struct RouteResult {
    long frames = 0;
    int errors = 0;
    bool ok = false;
};

// One run in a fresh engine over the route's data directory, as `darkhouse --headless` runs it.
RouteResult PlayRun(const std::vector<std::string>& args, const std::filesystem::path& data, std::ostream& errorsTo) {
    dh::InputFeed::Reset();
    RouteResult result;
    dh::CommandLine options = dh::ParseCommandLine(args);
    {
        dh::EngineConfig config = dh::EngineConfigOf(options);
        config.dataDir = data.string();
        std::ostringstream out;
        auto engine = std::make_unique<dh::Engine>(config);
        dh::Console console(*engine, out);
        result.ok = dh::LoadStartScene(*engine, console, options);
        result.ok = dh::RunCommands(console, options.commands, {}, options.stopAtError) && result.ok;
        result.frames = engine->time.frameCount;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("error:", 0) != 0) continue;
            ++result.errors;
            errorsTo << "  " << line << '\n';
        }
    }
    dh::InputFeed::Reset();
    return result;
}

// One route on a fresh data directory: its runs in order, each only after the last one succeeded.
RouteResult Play(const Route& route, std::ostream& errorsTo) {
    std::filesystem::path data = std::filesystem::temp_directory_path() /
                                 ("darkhouse-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    RouteResult result;
    for (const std::vector<std::string>& run : route) {
        RouteResult r = PlayRun(run, data, errorsTo);
        result.frames += r.frames;
        result.errors += r.errors;
        result.ok = r.ok;
        if (!r.ok) break;
    }
    std::filesystem::remove_all(data);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    long loops = -1;
    std::string routesFile = std::string(DARKHOUSE_SOURCE_DIR) + "/bench/soak_routes.txt";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--minutes") minutes = std::atof(argv[i + 1]);
        else if (flag == "--loops") loops = std::atol(argv[i + 1]);
        else if (flag == "--routes") routesFile = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--minutes M | --loops N] [--routes FILE]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Route> routes;
    try {
        routes = ReadRoutes(routesFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (routes.empty()) {
        std::fprintf(stderr, "no routes in %s\n", routesFile.c_str());
        return 2;
    }

    const auto start = Clock::now();
    double firstMb = 0, baselinePerFrame = 0;
    std::vector<double> perFrames;
    bool failed = false;
    long totalFrames = 0;
    std::printf("loop  frames  wall_s   cpu_s  cpu_us/frame  rss_mb  errors\n");
    for (long loop = 1;; ++loop) {
        const auto loopStart = Clock::now();
        const double cpuStart = ProcessorSeconds();
        long frames = 0;
        int errors = 0;
        for (const auto& route : routes) {
            RouteResult r = Play(route, std::cerr);
            frames += r.frames;
            errors += r.errors;
            if (!r.ok && r.errors == 0) ++errors;  // a failed run always counts, printed or not
        }
        const double wall = std::chrono::duration<double>(Clock::now() - loopStart).count();
        const double cpu = ProcessorSeconds() - cpuStart;
        const double perFrame = frames > 0 ? cpu / static_cast<double>(frames) * 1e6 : 0;
        const double mb = ResidentMb();
        totalFrames += frames;
        perFrames.push_back(perFrame);
        std::printf("%4ld %7ld %7.2f %7.2f %13.1f %7.1f %7d\n", loop, frames, wall, cpu, perFrame, mb, errors);
        std::fflush(stdout);
        if (loop == 1) firstMb = mb;
        if (loop <= kDriftWindow) baselinePerFrame = loop == 1 ? perFrame : std::min(baselinePerFrame, perFrame);
        if (errors > 0) {
            std::printf("FAIL: %d error line(s) in loop %ld\n", errors, loop);
            failed = true;
        }
        if (loop > 1 && mb > firstMb + kGrowthBoundMb) {
            std::printf("FAIL: resident memory grew from %.1f MB to %.1f MB\n", firstMb, mb);
            failed = true;
        }
        if (loop > kDriftWindow) {
            std::vector<double> recent(perFrames.end() - kDriftWindow, perFrames.end());
            std::nth_element(recent.begin(), recent.begin() + kDriftWindow / 2, recent.end());
            double median = recent[kDriftWindow / 2];
            if (median > baselinePerFrame * kDriftBound) {
                std::printf("FAIL: %.1f us of processor time per frame against %.1f in the first loops\n", median,
                            baselinePerFrame);
                failed = true;
            }
        }
        const double elapsedMinutes = std::chrono::duration<double>(Clock::now() - start).count() / 60;
        if (failed || (loops > 0 ? loop >= loops : elapsedMinutes >= minutes)) {
            std::printf("%ld loops, %ld frames, %.1f minutes, rss %.1f -> %.1f MB, %.1f -> %.1f us per frame: %s\n", loop,
                        totalFrames, elapsedMinutes, firstMb, mb, baselinePerFrame, perFrame, failed ? "FAILED" : "ok");
            return failed ? 1 : 0;
        }
    }
}
