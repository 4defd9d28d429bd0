#pragma once
#include <memory>
#include <utility>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"

namespace dh {

// Keeps the engine's advertising service, which outlives scenes, and hands out its events at the
// start of every frame, before physics and updates, so that every handler runs on the main thread
// between frames.
class AdSystem : public EngineSystem {
public:
    void BeginFrame(Scene& scene) override;

    // The service; the offline one unless another was installed.
    AdService& Service();
    bool HasService() const { return service_ != nullptr; }
    // Replaces the service (tests install a scripted one before they load a scene). Events the old
    // one had queued are dropped with it.
    template <class S, class... A>
    S& Install(A&&... args) {
        auto service = std::make_unique<S>(&Engine::Current().Prefs(), std::forward<A>(args)...);
        S& ref = *service;
        service_ = std::move(service);
        return ref;
    }

private:
    std::unique_ptr<AdService> service_;
};

// The running engine's advertising service, as the game's components reach it.
struct Ads {
    static AdService& Service();
};

}  // namespace dh
