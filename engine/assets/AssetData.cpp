/*
 * Deep-copies the JSON on copy and assignment, so holders never share a value; the destructor sits
 * here because unique_ptr must see the complete json type.
 */
#include "engine/assets/AssetData.h"

#include <nlohmann/json.hpp>

namespace dh {

AssetData::AssetData() : value_(std::make_unique<nlohmann::json>()) {}
AssetData::AssetData(const AssetData& other) : value_(std::make_unique<nlohmann::json>(*other.value_)) {}
AssetData& AssetData::operator=(const AssetData& other) {
    *value_ = *other.value_;
    return *this;
}
AssetData& AssetData::operator=(const nlohmann::json& value) {
    *value_ = value;
    return *this;
}
AssetData::~AssetData() = default;

}  // namespace dh
