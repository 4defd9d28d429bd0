#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace dh {

class GameObject;
class Component;

// Thrown when a component uses a scene reference that its scene left unset, or whose object has
// been destroyed. The frame loop catches it around the one call that used the reference.
class ReferenceError : public std::runtime_error {
public:
    ReferenceError(std::string field, bool destroyed)
        : std::runtime_error(destroyed ? "reference '" + field + "' points to a destroyed object"
                                       : "reference '" + field + "' is not set in the scene"),
          field_(std::move(field)) {}
    const std::string& Field() const { return field_; }

private:
    std::string field_;
};

// Objects and components hand out a token whose expiry tells a handle that its target is gone.
using LifeToken = std::shared_ptr<int>;
std::weak_ptr<int> LifeOf(const GameObject* object);
std::weak_ptr<int> LifeOf(const Component* component);

// A checked, non-owning handle to a scene object or a component. The scene loader names it after
// the field it fills, so that a failed use says which field of which component was missing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : ptr_(target) {
        if (target) life_ = LifeOf(target);
    }

    // Pointing the handle elsewhere from code keeps the name of the field it sits in, so a later
    // failed use still says which field it was.
    Ref& operator=(T* target) {
        ptr_ = target;
        life_ = target ? LifeOf(target) : std::weak_ptr<int>();
        return *this;
    }

    T& Get() const {
        if (!ptr_) throw ReferenceError(fieldName_, false);
        if (life_.expired()) throw ReferenceError(fieldName_, true);
        return *ptr_;
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }

    // The target, or nullptr when unset or destroyed; for code that tests a reference itself.
    T* TryGet() const noexcept { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const noexcept { return TryGet() != nullptr; }
    bool IsSet() const noexcept { return ptr_ != nullptr; }

    void SetFieldName(std::string name) { fieldName_ = std::move(name); }
    const std::string& FieldName() const { return fieldName_; }

    bool operator==(const Ref& o) const noexcept { return TryGet() == o.TryGet(); }
    bool operator==(const T* p) const noexcept { return TryGet() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
    std::string fieldName_ = "(unnamed)";
};

}  // namespace dh
