/*
 * Turns a button's wiring from JSON into resolved calls and runs them. FromJson looks up the
 * object, component and operation as it reads, so a misspelt name fails there and not at the
 * press. A call takes one of two forms, objectTarget with setActive or target with operation and
 * argument, and Invoke and Describe test for the object form first. Press checks the button's
 * state, then Button::Invoke runs the calls in order.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace dh {

void FieldTraits<ButtonCall>::FromJson(ButtonCall& call, const Json& j, LoadContext& ctx, const std::string& field) {
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("operation"))
        throw FieldError("a call is {\"target\": path, \"component\": type, \"operation\": name[, \"arg\": value]}");
    // Unknown keys are refused so that a slip such as "args" is reported and the argument is not
    // silently dropped.
    for (auto& [key, _] : j.items())
        if (key != "target" && key != "component" && key != "operation" && key != "arg")
            throw FieldError("unknown key \"" + key + "\" in a call");
    std::string path = j["target"].get<std::string>();
    std::string type = j["component"].get<std::string>();
    std::string op = j["operation"].get<std::string>();
    GameObject* o = ctx.FindObject(path);
    if (!o) throw FieldError("no object at path \"" + path + "\"");
    // SetActive belongs to the object and not to a component, so it is settled before the
    // component search and leaves target and operation untouched.
    if (type == "GameObject") {
        if (op != "SetActive") throw FieldError("GameObject has no operation \"" + op + "\"; only SetActive");
        const Json* a = j.contains("arg") ? &j["arg"] : nullptr;
        if (a && a->is_boolean()) call.setActive = a->get<bool>();
        else if (a && a->is_string() && (*a == "true" || *a == "false")) call.setActive = *a == "true";
        else throw FieldError("GameObject.SetActive needs the argument true or false");
        call.objectTarget = Ref<GameObject>(o);
        call.objectTarget.SetFieldName(field);
        call.argument = call.setActive ? "true" : "false";
        return;
    }
    // The first component with this type name wins; a second one of the same type on the object
    // cannot be reached from a call.
    Component* target = nullptr;
    for (auto& c : o->Components())
        if (c->Type() && c->Type()->name == type) {
            target = c.get();
            break;
        }
    if (!target) throw FieldError("object \"" + path + "\" has no " + type);
    const OperationInfo* info = target->Type()->FindOperation(op);
    if (!info) throw FieldError(type + " has no operation \"" + op + "\"");
    std::string arg;
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        // The argument is kept as text: the number 4 and the string "4" both give "4".
        arg = a.is_string() ? a.get<std::string>() : a.dump();
        if (info->arg == ArgKind::None) throw FieldError(type + "." + op + " takes no argument");
    } else if (info->arg == ArgKind::Float || info->arg == ArgKind::Int) {
        throw FieldError(type + "." + op + " needs " + (info->arg == ArgKind::Int ? "an " : "a ") +
                         std::string(ArgKindName(info->arg)) + " argument");
    }
    info->CheckArgument(arg);
    // The call is filled in only after the last check, so a check that throws leaves it as it was.
    call.target = Ref<Component>(target);
    call.target.SetFieldName(field);
    call.operation = info;
    call.argument = arg;
}

void ButtonCall::Invoke(const Component* button) const {
    if (objectTarget.IsSet()) {
        Guarded(button, "button", [&] { objectTarget->SetActive(setActive); });
        return;
    }
    Component* c = target.TryGet();
    if (!c || !operation) {
        // A target that is gone is the button's fault: its message names the button and the call.
        Guarded(button, "button", [&] { target.Get(); });
        return;
    }
    GuardedCall(c, operation->name, [&] { operation->invoke(*c, argument); });
}

// Gives, for example, Canvas/NotePanel:GameObject.SetActive(false), or (unset) once neither target
// resolves.
std::string ButtonCall::Describe() const {
    if (GameObject* o = objectTarget.TryGet()) return o->Path() + ":GameObject.SetActive(" + argument + ")";
    Component* c = target.TryGet();
    if (!c || !operation) return "(unset)";
    std::string s = c->gameObject->Path() + ":" + c->Type()->name + "." + operation->name;
    if (!argument.empty()) s += "(" + argument + ")";
    return s;
}

// The state is checked once, before the first call: a call that switches this button off does not
// stop the ones after it.
void Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return;
    Invoke();
}

void Button::Invoke() {
    // The wiring may load a scene or deactivate this button; copy it first.
    auto calls = onClick;
    for (auto& call : calls) call.Invoke(this);
}

}  // namespace dh
