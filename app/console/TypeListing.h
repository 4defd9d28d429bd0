#pragma once
#include <nlohmann/json.hpp>

namespace dh {

// Every registered component type with its fields and operations, sorted by name; the keys keep
// the order below so that the listing reads well:
//   {"types": [{"name": "Slider", "fields": [{"name": "value", "kind": "float"}],
//               "operations": [{"name": "SetValue", "arg": "float"}]}]}
nlohmann::ordered_json TypeListing();

}  // namespace dh
