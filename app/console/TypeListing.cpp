/*
 * Turns the component registry into a JSON listing: one entry for each registered type, built from
 * the field and operation tables that the type carries.
 */
#include "app/console/TypeListing.h"

#include <string>

#include "engine/reflect/ComponentType.h"

namespace dh {

nlohmann::ordered_json TypeListing() {
    using Listing = nlohmann::ordered_json;
    Listing types = Listing::array();
    for (const ComponentTypeInfo* type : ComponentRegistry::Instance().All()) {
        // Made an array explicitly, so that a type without fields lists [] and not null.
        Listing fields = Listing::array();
        for (const FieldInfo& f : type->fields) fields.push_back({{"name", f.name}, {"kind", f.kind()}});
        Listing operations = Listing::array();
        for (const OperationInfo& o : type->operations)
            operations.push_back({{"name", o.name}, {"arg", std::string(ArgKindName(o.arg))}});
        types.push_back({{"name", type->name}, {"fields", std::move(fields)}, {"operations", std::move(operations)}});
    }
    return Listing{{"types", std::move(types)}};
}

}  // namespace dh
