/*
 * Holds a scene object's components and active flag; activity and path are worked out on each call
 * by walking parent transforms to the root.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

std::weak_ptr<int> LifeOf(const GameObject* object) { return object->life_; }
std::weak_ptr<int> LifeOf(const Component* component) { return component->life_; }

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) { transform.gameObject = this; }

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (!t->gameObject->active_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == active_) return;
    // Taken before the flag changes: an object already inactive through an ancestor has no
    // routines stopped here.
    bool wasActive = activeInHierarchy();
    active_ = value;
    if (wasActive && !value && scene_) scene_->StopRoutinesOf(*this);
}

std::string GameObject::Path() const {
    std::string path = name;
    // Each ancestor goes in front, so Lamp under Hall under House gives House/Hall/Lamp.
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) path = t->gameObject->name + "/" + path;
    return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The back-pointers are set before the component joins the list, so nothing finds it there
    // half attached.
    component->gameObject = this;
    component->transform = &transform;
    ComponentRegistry::Stamp(*component);
    components_.push_back(std::move(component));
    return *components_.back();
}

GameObject* GameObject::Parent() const { return transform.Parent() ? transform.Parent()->gameObject : nullptr; }

void ThrowMissingComponent(const GameObject& object, const std::type_info& type) {
    throw std::runtime_error("object \"" + object.Path() + "\" has no " + RegisteredTypeName(type));
}

}  // namespace dh
