// The browser build's program: the desktop's frame loop (DesktopGame) on the web platform, driven
// by the browser's animation frames, with the saves in the browser's storage.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/console/Console.h"
#include "app/console/Runner.h"
#include "app/desktop/DesktopGame.h"
#include "app/web/WebBridge.h"
#include "app/web/WebPlatform.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/UIRect.h"

namespace {

// Where the page mounts the browser's storage (boot.js) before the program starts.
constexpr const char* kSaveDir = "/save";

struct WebGame {
    std::unique_ptr<dh::DesktopGame> game;
    std::ostringstream consoleOut;
    std::unique_ptr<dh::Console> console;
    double last = 0;
    bool filesChanged = false;
    bool hold = false;  // the browser test's console alone steps the game
};

WebGame* web = nullptr;

void UpdateSafeArea(dh::DesktopGame& game) {
    float css[4] = {0, 0, 0, 0};
    dh_page_safe_insets(css);
    dh::Vector2 window = game.GetPlatform().WindowSize(), drawable = game.GetPlatform().DrawableSize();
    float scale = window.x > 0 ? drawable.x / window.x : 1;
    dh::UIRect::SetSafeInsets({css[0] * scale, css[1] * scale, css[2] * scale, css[3] * scale});
}

std::optional<std::string> Query(const char* name) {
    char value[512];
    int length = dh_page_query(name, value, sizeof value);
    if (length < 0) return std::nullopt;
    return std::string(value);
}

void Frame() {
    dh::DesktopGame& game = *web->game;
    if (web->hold) {
        game.Render();
        return;
    }
    double now = game.GetPlatform().Seconds();
    UpdateSafeArea(game);
    game.Step(now - web->last);
    web->last = now;
    // A save (or a preference) changed files during the frame: into the browser's storage at once,
    // so that closing the tab right after "Save" keeps it.
    if (web->filesChanged) {
        web->filesChanged = false;
        dh_storage_flush();
    }
}

}  // namespace

// The console of the browser test (?test): one command line in, its output lines out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dh_console(const char* line) {
    static std::string result;
#ifdef DARKHOUSE_WEB_TEST_HOOK
    if (!web || !web->console) return "";
    web->consoleOut.str("");
    web->console->Execute(line);
    web->console->PrintNewErrors();
    result = web->consoleOut.str();
#else
    (void)line;
    result = "error: this build has no console";
#endif
    return result.c_str();
}

int main() {
    web = new WebGame();
    dh::EngineConfig config;
    config.dataDir = kSaveDir;
    dh::FileSystem::SetChangeListener([] {
        if (web) web->filesChanged = true;
    });
    try {
        web->game = std::make_unique<dh::DesktopGame>(dh::MakeWebPlatform(), config);
    } catch (const std::exception& e) {
        dh_page_fatal(e.what());
        return 1;
    }
    std::string error;
    if (!web->game->Open(error)) {
        dh_page_fatal(error.c_str());
        return 1;
    }
    web->console = std::make_unique<dh::Console>(web->game->GetEngine(), web->consoleOut);
    dh::CommandLine start;
#ifdef DARKHOUSE_WEB_TEST_HOOK
    // The browser test's page (?test) may start on another scene file and hold the frame loop, so
    // that a fixture's script plays frame by frame as on the desktop.
    if (Query("test")) {
        if (auto scene = Query("scene")) start.sceneFile = config.sceneDir + "/" + *scene;
        web->hold = Query("hold").has_value();
    }
#endif
    dh::LoadStartScene(web->game->GetEngine(), *web->console, start);
    web->last = web->game->GetPlatform().Seconds();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
