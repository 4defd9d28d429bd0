#pragma once
#include <memory>

#include "app/platform/Platform.h"

namespace dh {

// The platform in a phone's (or any) browser: the page's canvas with a WebGL 2 context at the
// device's pixel ratio, its touch, mouse, keyboard, visibility and focus events through
// emscripten's html5 API, and Web Audio through the page's bridge (WebBridge.js).
std::unique_ptr<Platform> MakeWebPlatform();

}  // namespace dh
