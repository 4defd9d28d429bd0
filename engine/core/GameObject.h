#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace dh {

class Scene;

// A scene object: name, tag, its own active flag, a transform and its components. Objects are
// owned by their scene; everything else holds Ref handles to them.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    bool activeSelf() const { return active_; }
    // Active in its hierarchy: itself and every ancestor active.
    bool activeInHierarchy() const;
    // Deactivating ends the routines of this object and of its children.
    void SetActive(bool value);

    Scene* scene() const { return scene_; }
    // Names from the root down, joined by '/': the path scene files use to refer to it.
    std::string Path() const;
    bool IsDestroyed() const { return destroyed_; }

    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The component the scene promised on this object; its absence is an error of the scene that
    // names the object and the type.
    template <class T>
    T& Require() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    GameObject* Parent() const;

private:
    friend class Scene;
    friend std::weak_ptr<int> LifeOf(const GameObject*);
    bool active_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_ = std::make_shared<int>(0);
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

[[noreturn]] void ThrowMissingComponent(const GameObject& object, const std::type_info& type);

template <class T>
T& GameObject::Require() const {
    if (T* t = GetComponent<T>()) return *t;
    ThrowMissingComponent(*this, typeid(T));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
        if (T* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace dh
