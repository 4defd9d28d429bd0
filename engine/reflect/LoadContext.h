#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dh {

class GameObject;
class Component;
struct Asset;

// A field value that does not fit its field. The scene loader adds the file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field needs while it is filled from data: the scene's objects and the named assets.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* FindObject(std::string_view path) = 0;
    virtual std::shared_ptr<Asset> FindAsset(std::string_view kind, std::string_view name) = 0;
};

}  // namespace dh
