#pragma once
#include <exception>
#include <string_view>
#include <utility>

namespace dh {

class Component;

// Reports an exception that escaped one call into a component (start, update, trigger event,
// routine step, button operation). The engine logs each distinct failure once and keeps running.
void ReportComponentError(const Component* component, std::string_view phase, const std::exception& error);

template <class F>
void Guarded(const Component* component, std::string_view phase, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportComponentError(component, phase, e);
    }
}

// Runs the Start of a component that is active and enabled but has not started yet.
void StartIfDue(Component& component);

// A call that reaches a component from outside the frame's own start and update passes (a trigger
// event, a button's operation, a pointer event, the console): a component switched on earlier in
// the same frame starts first, so nothing reaches it before its Start.
template <class F>
void GuardedCall(Component* component, std::string_view phase, F&& call) {
    if (component) StartIfDue(*component);
    Guarded(component, phase, std::forward<F>(call));
}

}  // namespace dh
