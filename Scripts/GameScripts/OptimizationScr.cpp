/*
 * Asks for 60 frames a second, the rate at which the painting's and the book's per-frame steps are
 * reckoned.
 */
#include "Scripts/GameScripts/OptimizationScr.h"

#include "engine/core/Services.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void OptimizationScr::Start() { Application::SetTargetFrameRate(60); }

const ComponentType<OptimizationScr> optimizationScrType{"OptimizationScr"};

}  // namespace dh
