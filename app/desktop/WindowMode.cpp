#include "app/desktop/WindowMode.h"

#include "app/console/Console.h"
#include "app/console/Runner.h"
#include "app/desktop/DesktopGame.h"

namespace dh {

int RunWindow(const CommandLine& options, std::ostream& out, std::ostream& err) {
    EngineConfig config = EngineConfigOf(options);  // an empty data directory: the player's own

    std::unique_ptr<DesktopGame> game;
    try {
        game = std::make_unique<DesktopGame>(MakeSdlPlatform(), config);
    } catch (const std::exception& e) {
        err << "darkhouse: " << e.what() << '\n';
        return kExitFailed;
    }
    std::string error;
    if (!game->Open(error)) {
        err << "darkhouse: " << error << '\n';
        return kExitFailed;
    }
    Engine& engine = game->GetEngine();
    Console console(engine, out);
    bool ok = LoadStartScene(engine, console, options);

    ScreenshotTaker screenshot = [&game](const std::string& file) {
        std::string message;
        return game->Screenshot(file, message) ? std::string() : message;
    };
    bool scripted = !options.screenshot.empty() || options.frames > 0;
    // A window left open after the commands shows them as they play, frame by frame in real time
    // (a walkthrough route can be watched); one that only takes a picture steps them unseen.
    if (!scripted)
        console.SetAfterFrame([&] {
            if (!game->ShowScriptedFrame()) engine.quitRequested = true;
        });
    ok = RunCommands(console, options.commands, screenshot, options.stopAtError) && ok;

    if (scripted && !console.QuitRequested()) {
        // Fixed frames, so that the picture is the same on every machine.
        int frames = options.frames > 0 ? options.frames : 1;
        for (int i = 0; i < frames; ++i)
            if (!game->Step(options.frameDelta)) break;
        console.PrintNewErrors();
        if (!options.screenshot.empty()) {
            std::string message = screenshot(options.screenshot);
            if (!message.empty()) {
                console.PrintError(message);
                ok = false;
            }
        }
    } else if (!console.QuitRequested()) {
        game->Run();
        console.PrintNewErrors();
    }
    out.flush();
    return ok ? kExitOk : kExitFailed;
}

}  // namespace dh
