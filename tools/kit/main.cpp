// darkhouse_kit: writes the scenes of the floor sources in scenes/src/.
//
//   darkhouse_kit SOURCE [OUTPUT]     one source (OUTPUT defaults to the source's "output")
//   darkhouse_kit --all               every source in scenes/src/
//   darkhouse_kit --all --check       regenerate into a temporary folder, compare with the committed scenes
//   --scenes DIR                      the scenes folder (default: the repository's scenes/)
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "tools/kit/Kit.h"

namespace fs = std::filesystem;
using namespace dh::kit;

namespace {

// Binary mode keeps the bytes as they are, so the comparisons see every difference. A file that
// cannot be opened reads as empty text.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes only when the text changed, so that an unchanged scene keeps its time stamp.
void WriteIfChanged(const fs::path& file, const std::string& text) {
    if (fs::exists(file) && ReadAll(file) == text) return;
    // A bare file name such as floor.json has an empty parent path, so there is no folder to make.
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw KitError(file.string() + ": cannot write the scene");
}

// A missing src folder gives an empty list, not an error. The sort is needed because
// directory_iterator returns entries in no particular order, and the order decides which of two
// clashing sources is reported.
std::vector<fs::path> Sources(const fs::path& scenes) {
    std::vector<fs::path> sources;
    fs::path dir = scenes / "src";
    if (!fs::is_directory(dir)) return sources;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".json") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    return sources;
}

int Usage() {
    std::cerr << "usage: darkhouse_kit [--scenes DIR] SOURCE [OUTPUT] | --all [--check]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    KitOptions options;
    options.scenesDir = DARKHOUSE_SCENE_DIR;
    bool all = false, check = false;
    std::vector<std::string> files;
    // --scenes as the last word has no value to take, so it falls through to the usage error like
    // an unknown option.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--all") all = true;
        else if (a == "--check") check = true;
        else if (a == "--scenes" && i + 1 < argc) options.scenesDir = argv[++i];
        else if (!a.empty() && a[0] == '-') return Usage();
        else files.push_back(a);
    }
    // The first test holds both when --all comes with files and when neither is given.
    if (all == !files.empty() || files.size() > 2 || (check && !all)) return Usage();

    try {
        if (!all) {
            fs::path output;
            Json scene = ExpandFile(files[0], options, &output);
            WriteIfChanged(files.size() > 1 ? fs::path(files[1]) : output, WriteScene(scene));
            return 0;
        }
        fs::path temp;
        if (check) {
            // The process id keeps two checks running at once out of each other's folder.
            temp = fs::temp_directory_path() / ("darkhouse_kit_" + std::to_string(::getpid()));
            fs::create_directories(temp);
        }
        int stale = 0;
        std::vector<fs::path> outputs;
        for (auto& source : Sources(options.scenesDir)) {
            fs::path output;
            Json scene = ExpandFile(source, options, &output);
            // Without this test the later source would overwrite the scene of the earlier one.
            if (std::find(outputs.begin(), outputs.end(), output) != outputs.end())
                throw KitError(source.string() + ": another source already writes " + output.string());
            outputs.push_back(output);
            std::string text = WriteScene(scene);
            if (!check) {
                WriteIfChanged(output, text);
                continue;
            }
            // The fresh copy keeps the scene's path relative to the scenes folder, so outputs of
            // the same file name in different folders stay apart.
            fs::path fresh = temp / fs::relative(output, options.scenesDir);
            WriteIfChanged(fresh, text);
            // A scene that does not exist yet counts as stale too. The loop goes on after a
            // mismatch, so one check can list several stale scenes.
            if (!fs::exists(output) || ReadAll(output) != ReadAll(fresh)) {
                std::cerr << output.string() << " is not the current output of " << source.string()
                          << ": run build/bin/darkhouse_kit --all\n";
                ++stale;
            }
        }
        if (check) fs::remove_all(temp);
        // stale grows only under --check, so a plain --all that gets here returns 0.
        return stale ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
