#pragma once
#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/console/AdCommands.h"
#include "app/console/HandsCommands.h"
#include "app/console/InputCommands.h"
#include "engine/core/Engine.h"

namespace dh {

struct ComponentTypeInfo;
struct FieldInfo;

// A console command that cannot be carried out; printed as one "error:" line.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The console of a headless run: reads one command at a time, acts on the engine's current scene
// and prints one line per result. Component errors the engine catches are printed as they appear.
class Console {
public:
    Console(Engine& engine, std::ostream& out);

    // Runs one command. False when it failed: its "error:" line has then been printed, or a
    // component error was reported while it ran (printed the first time it occurs).
    // Blank lines and '#' comments do nothing.
    bool Execute(std::string_view line);
    // Prints the component errors reported since the last call.
    void PrintNewErrors();
    // The game asked to quit: the run ends, no further frames or commands.
    bool QuitRequested() const { return engine_.quitRequested; }

    // Prints "error: MESSAGE" as one line, for failures outside a command (a script that cannot be read).
    void PrintError(std::string_view message);

    // Called after every frame a command steps: the window draws that frame there, so that a
    // script can be watched as it plays. Headless runs leave it empty.
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

private:
    struct FieldTarget {
        Component* component;
        const FieldInfo* field;
        std::string typeName;
        std::string fieldName;
    };

    void Dispatch(std::string_view command, std::string_view rest);
    void StepFrames(long count);
    void Frames(std::string_view rest);
    void Seconds(std::string_view rest);
    void Call(std::string_view rest);
    void Press(std::string_view rest);
    void Get(std::string_view rest);
    void Set(std::string_view rest);
    void Active(std::string_view rest);
    void SceneInfo(std::string_view rest);
    void PrintLog(std::string_view rest);
    void Expect(std::string_view rest);
    void Until(std::string_view rest);
    void Milestone(std::string_view rest);

    FieldTarget ResolveField(std::string_view target);
    GameObject& ObjectAt(std::string_view path);
    Component& FirstActive(const ComponentTypeInfo& type);
    Component& ComponentOn(GameObject& object, const ComponentTypeInfo& type);

    Engine& engine_;
    std::ostream& out_;
    std::size_t errorsPrinted_ = 0;
    std::function<void()> afterFrame_;
    InputCommands input_{engine_, out_, [this](long frames) { StepFrames(frames); }};
    HandsCommands hands_{engine_, out_, [this](long frames) { StepFrames(frames); }};
    AdCommands ads_{engine_, out_};
};

}  // namespace dh
