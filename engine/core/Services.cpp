/*
 * Records quit and open-URL requests on the running engine, and passes the URL to its opener if
 * one is set.
 */
#include "engine/core/Services.h"

namespace dh {

void Application::Quit() {
    Engine& e = Engine::Current();
    e.quitRequested = true;
    e.log.Write("application quit");
}

void Application::OpenURL(const std::string& url) {
    Engine& e = Engine::Current();
    e.openedUrls.push_back(url);
    e.log.Write("open url " + url);
    if (e.urlOpener) e.urlOpener(url);
}

}  // namespace dh
