#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace dh {

// The named assets of the game: {"AudioClip": {"doorOpen": {...}}, "Material": {...}, ...}.
// Each kind has a factory that builds an asset from its description; an unknown kind or a bad
// description is an error that names the asset.
class AssetLibrary {
public:
    using Factory = std::function<std::shared_ptr<Asset>(const std::string& name, const nlohmann::json& data)>;
    static void RegisterKind(std::string kind, Factory factory);

    // Adds every asset of the document; `source` names the file in errors.
    void AddAll(const nlohmann::json& document, const std::string& source);
    void Add(std::string_view kind, std::shared_ptr<Asset> asset);
    std::shared_ptr<Asset> Find(std::string_view kind, std::string_view name) const;

private:
    static std::map<std::string, Factory, std::less<>>& Kinds();
    std::map<std::string, std::map<std::string, std::shared_ptr<Asset>, std::less<>>, std::less<>> assets_;
};

// Registers an asset kind when the program starts: const AssetKind<Sprite> spriteKind;
template <class T>
struct AssetKind {
    AssetKind() {
        AssetLibrary::RegisterKind(T::kKind, [](const std::string& name, const nlohmann::json& data) {
            auto asset = std::make_shared<T>();
            asset->name = name;
            asset->Read(data);
            return std::shared_ptr<Asset>(std::move(asset));
        });
    }
};

}  // namespace dh
