#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dh {

class GameObject;
class Transform;
class Collider;
struct ComponentTypeInfo;

// A piece of behaviour or data attached to a scene object. The engine calls Start once before the
// first Update while the object is active and the component enabled, Update once a frame, the
// trigger events in the physics steps, and OnDestroy when the object goes away.
class Component {
public:
    virtual ~Component() = default;

    GameObject* gameObject = nullptr;  // the owner; set when the component is attached
    Transform* transform = nullptr;    // the owner's transform
    bool enabled = true;

    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    // The platform asks the game to pause: the window lost its focus, the player pressed the key
    // that pauses. Sent to every active and enabled component, between frames.
    virtual void OnApplicationPause() {}

    // Starts a routine on this component: it runs at once up to its first wait. Routines belong to
    // the object and end when it is deactivated or destroyed; a disabled component keeps them.
    // A routine that fails (even before its first wait) is reported; the caller goes on.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Whether Start would run now and Update runs each frame.
    bool IsActiveAndEnabled() const;

    // The component's registered type, or nullptr for an unregistered one.
    const ComponentTypeInfo* Type() const { return type_; }
    // "TypeName on Object/Path", for messages.
    std::string Describe() const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class Scene;
    const ComponentTypeInfo* type_ = nullptr;
    bool started_ = false;
    LifeToken life_ = std::make_shared<int>(0);
    friend std::weak_ptr<int> LifeOf(const Component*);
    friend void StartIfDue(Component&);
};

}  // namespace dh
