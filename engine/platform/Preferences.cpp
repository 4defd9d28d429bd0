/*
 * Holds typed settings in memory, one int, float or string per key, and moves the whole set to and
 * from a single JSON file. The constructor loads the file once; after that the getters and setters
 * touch only the map. Each change sets a dirty mark, which a successful Save clears and the
 * destructor checks, so a change reaches the disk at an explicit Save or at the end of the store's
 * life. Loading builds a separate map and swaps it in only when every entry has been accepted.
 */
#include "engine/platform/Preferences.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/FileSystem.h"

namespace dh {

namespace {

using nlohmann::json;

// JSON has no numbers for these, and writing them as null would lose them on the next load.
const char* const kNaN = "NaN";
const char* const kInfinity = "Infinity";
const char* const kNegativeInfinity = "-Infinity";

// Widening to double is exact, so a finite value comes back as the same float after a save and a
// load.
json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    return static_cast<double>(value);
}

// Takes whole numbers too, so a hand-written 1 under "floats" reads as 1.0f. An empty result means
// the value is neither a number in float range nor one of the three special words.
std::optional<float> FloatFromJson(const json& value) {
    if (value.is_number()) {
        double d = value.get<double>();
        // A finite double such as 1e39 is beyond the largest float (about 3.4e38), and casting it
        // would be undefined behaviour.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (value == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (value == kInfinity) return std::numeric_limits<float>::infinity();
    if (value == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<int> IntFromJson(const json& value) {
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// The file's shape: one object per type, so that 1 and 1.0 stay an int and a float.
const char* const kInts = "ints";
const char* const kFloats = "floats";
const char* const kStrings = "strings";

}  // namespace

Preferences::Preferences(std::string filePath) : path(std::move(filePath)) { Load(); }

Preferences::~Preferences() {
    // The result is dropped here, so a caller that has to know whether the write worked must call
    // Save itself beforehand.
    if (dirty) Save();
}

void Preferences::Load() {
    FileError why = FileError::None;
    auto bytes = FileSystem::ReadAll(path, FileSystem::kDefaultReadLimit, &why);
    if (!bytes) {
        // A missing file is the normal first start and leaves loadProblem empty; other read errors
        // are reported.
        if (why != FileError::Missing) loadProblem = path + ": " + Describe(why);
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so the one test below catches both bad syntax and a top-level array or number.
    json document = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!document.is_object()) {
        loadProblem = path + ": not a JSON object";
        return;
    }

    // All or nothing: a file that is wrong in one place is not trusted in the others.
    std::map<std::string, Value> loaded;
    for (const auto& [section, entries] : document.items()) {
        // Returns nothing, so "return wrong(...)" records the reason and leaves Load in one step,
        // with values still empty.
        auto wrong = [&](const std::string& what) { loadProblem = path + ": " + what; };
        if (!entries.is_object()) return wrong("\"" + section + "\" is not an object");
        for (const auto& [key, value] : entries.items()) {
            if (section == kInts) {
                auto i = IntFromJson(value);
                if (!i) return wrong("\"" + key + "\" in \"" + section + "\" is not an integer");
                loaded[key] = *i;
            } else if (section == kFloats) {
                auto f = FloatFromJson(value);
                if (!f) return wrong("\"" + key + "\" in \"" + section + "\" is not a number");
                loaded[key] = *f;
            } else if (section == kStrings) {
                if (!value.is_string()) return wrong("\"" + key + "\" in \"" + section + "\" is not a string");
                loaded[key] = value.get<std::string>();
            } else {
                return wrong("unknown section \"" + section + "\"");
            }
        }
    }
    // Bypasses Set, so dirty stays false and merely opening a store does not rewrite its file.
    values = std::move(loaded);
}

bool Preferences::Save() {
    json document = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
    for (const auto& [key, value] : values) {
        // The type held by the variant picks the section: a float 1 goes under "floats" and is a
        // float again on the next load.
        if (const int* i = std::get_if<int>(&value)) document[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) document[kFloats][key] = FloatToJson(*f);
        else document[kStrings][key] = std::get<std::string>(value);
    }
    // Replacing invalid UTF-8 keeps a stray byte in a string from making the whole store unsavable.
    std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    // A bare file name has no parent path, and then there is no directory to create.
    std::string directory = std::filesystem::path(path).parent_path().string();
    if (!directory.empty() && !FileSystem::CreateDirectory(directory)) return false;
    auto data = reinterpret_cast<const uint8_t*>(text.data());
    if (!FileSystem::WriteAtomic(path, {data, text.size()})) return false;
    // Cleared only after the write has succeeded; after either failure above, a later Save or the
    // destructor tries again.
    dirty = false;
    return true;
}

template <typename T>
T Preferences::Get(const std::string& key, T defaultValue) const {
    auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    // get_if gives null when the key holds another type: after SetInt("volume", 1),
    // GetFloat("volume", 0.5f) returns 0.5.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

// Replaces the old value together with its type, so a key never holds an int and a float at once.
// Storing an equal value still marks the store dirty.
void Preferences::Set(const std::string& key, Value value) {
    values[key] = std::move(value);
    dirty = true;
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
int Preferences::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
float Preferences::GetFloat(const std::string& key, float defaultValue) const { return Get(key, defaultValue); }
void Preferences::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get<std::string>(key, defaultValue);
}

bool Preferences::HasKey(const std::string& key) const { return values.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and must not cause a write.
    if (values.erase(key) > 0) dirty = true;
}

void Preferences::DeleteAll() {
    // Marked dirty even when empty: a corrupt file on disk should then be replaced by an empty store.
    values.clear();
    dirty = true;
}

}  // namespace dh
