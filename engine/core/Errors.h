#pragma once
#include <exception>
#include <string_view>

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

}  // namespace dh
