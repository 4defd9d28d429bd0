#pragma once
#include <map>
#include <string>
#include <variant>

namespace dh {

// The game's small settings store (brightness and the like), kept as one JSON file.
// Each value keeps its type: reading a key as another type gives the default, as if it were absent.
class Preferences {
public:
    // Loads the file now. A missing or unreadable file gives an empty store, and is left as it is
    // until the next Save, so that a broken file can still be looked at.
    explicit Preferences(std::string filePath);
    // Saves if anything changed since the last successful Save.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, std::string value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store, creating the file's directory if needed. False leaves the old file
    // untouched and the store still unsaved.
    bool Save();

    // Why the file was not taken when it exists but is broken (unreadable, not JSON, a value of the
    // wrong type); empty when it was read or is simply missing. The store then starts empty.
    const std::string& LoadProblem() const { return loadProblem; }

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    T Get(const std::string& key, T defaultValue) const;
    void Set(const std::string& key, Value value);
    void Load();

    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
    std::string loadProblem;
};

}  // namespace dh
