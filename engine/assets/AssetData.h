#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace dh {

// An asset's own parameters as the asset file gives them (a sprite's shape, a material's texture
// settings), kept as JSON for the front-end that reads them. Held behind a pointer so that the
// asset headers, which most of the game includes, need only JSON's forward declarations; reading
// converts to the JSON value.
class AssetData {
public:
    AssetData();
    AssetData(const AssetData& other);
    AssetData& operator=(const AssetData& other);
    AssetData& operator=(const nlohmann::json& value);
    ~AssetData();

    const nlohmann::json& Get() const { return *value_; }
    operator const nlohmann::json&() const { return *value_; }

private:
    std::unique_ptr<nlohmann::json> value_;
};

}  // namespace dh
