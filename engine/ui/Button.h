#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

// One entry of a button's wiring: the operation of a component on a scene object, with its
// argument as text. Scene files write {"target": "Canvas", "component": "SaveScr", "operation":
// "Save"} and optionally "arg": "4" (or a number).
// {"target": "Canvas/NotePanel", "component": "GameObject", "operation": "SetActive", "arg": false}
// switches an object on or off, as a panel's close control does.
struct ButtonCall {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    std::string argument;
    Ref<GameObject> objectTarget;  // set for a GameObject.SetActive call
    bool setActive = false;
    // Runs the operation under the frame loop's guard; a missing target is reported against the
    // button that holds the call, when given.
    void Invoke(const Component* button = nullptr) const;
    std::string Describe() const;
};

template <>
struct FieldTraits<ButtonCall> {
    static std::string Kind() { return "call"; }
    static void FromJson(ButtonCall& call, const Json& j, LoadContext& ctx, const std::string& field);
    static std::string ToString(const ButtonCall& call) { return call.Describe(); }
    static void Bind(ButtonCall& call, const std::string& name) { call.target.SetFieldName(name); }
};

class Button : public Component {
public:
    std::vector<ButtonCall> onClick;
    bool interactable = true;
    // What a tap on the button does: every call of the wiring, in order. A button on an inactive
    // object or a disabled or non-interactable button does nothing.
    void Press();
    // The same without the checks, for the console and tests.
    void Invoke();
};

}  // namespace dh
