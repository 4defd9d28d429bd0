/*
 * Drives the advertising service once per frame and creates the offline one on first use.
 */
#include "engine/ads/AdSystem.h"

#include <stdexcept>

#include "engine/ads/LocalAdService.h"

namespace dh {

namespace {
// After input, before the physics steps raise trigger events.
const RegisterSystem<AdSystem> adSystemRegistration(10);
}  // namespace

void AdSystem::BeginFrame(Scene&) {
    if (!service_) return;
    // Ticking first lets events posted by the timers go out in this same frame.
    service_->Tick(Engine::Current().time.unscaledDeltaTime);
    service_->DeliverEvents();
}

AdService& AdSystem::Service() {
    // Install replaces this object, so a reference obtained earlier must not be kept across it.
    if (!service_) service_ = std::make_unique<LocalAdService>(&Engine::Current().Prefs());
    return *service_;
}

AdService& Ads::Service() {
    auto* system = Engine::Current().System<AdSystem>();
    if (!system) throw std::logic_error("the engine has no advertising system");
    return system->Service();
}

}  // namespace dh
