/*
 * Builds assets from a JSON document through factories registered by kind, and finds them again by
 * kind and name. The factories are shared by the whole program, while each library holds its own
 * assets.
 */
#include "engine/assets/AssetLibrary.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace dh {

std::map<std::string, AssetLibrary::Factory, std::less<>>& AssetLibrary::Kinds() {
    // Created on first use, because kinds register from static constructors in other source files,
    // whose order is not fixed.
    static std::map<std::string, Factory, std::less<>> kinds;
    return kinds;
}

void AssetLibrary::RegisterKind(std::string kind, Factory factory) { Kinds()[std::move(kind)] = std::move(factory); }

void AssetLibrary::AddAll(const nlohmann::json& document, const std::string& source) {
    if (!document.is_object()) throw std::runtime_error(source + ": assets must be an object of kinds");
    for (auto& [kind, entries] : document.items()) {
        auto factory = Kinds().find(kind);
        if (factory == Kinds().end()) throw std::runtime_error(source + ": unknown asset kind \"" + kind + "\"");
        if (!entries.is_object()) throw std::runtime_error(source + ": " + kind + " must be an object of named assets");
        for (auto& [name, data] : entries.items()) {
            try {
                // Assets added before a failing entry stay in the library.
                Add(kind, factory->second(name, data));
            } catch (const std::exception& e) {
                throw std::runtime_error(source + ": " + kind + " \"" + name + "\": " + e.what());
            }
        }
    }
}

void AssetLibrary::Add(std::string_view kind, std::shared_ptr<Asset> asset) {
    auto& byName = assets_[std::string(kind)];
    // A later asset of the same kind and name replaces the earlier one.
    byName[asset->name] = std::move(asset);
}

std::shared_ptr<Asset> AssetLibrary::Find(std::string_view kind, std::string_view name) const {
    auto k = assets_.find(kind);
    if (k == assets_.end()) return nullptr;
    auto a = k->second.find(name);
    return a == k->second.end() ? nullptr : a->second;
}

}  // namespace dh
