#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/GameScripts/Objects/KeysStatesScr.h"
#include "Scripts/GameScripts/Objects/NotesScr.h"
#include "Scripts/GameScripts/Objects/SoundBox/SoundBoxTriggerScr.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/ComponentType.h"
#include "tests/engine/EngineFixture.h"

namespace dh {
namespace {

using nlohmann::json;

enum class Shows { OnEnter, OnStay };

// The prompt members whose showing is the whole of their trigger behaviour (plus the registry
// write of the key and note volumes). Each sits on an object named after its type.
struct Member {
    const char* type;
    const char* promptField;
    Shows shows;
    const char* registry = nullptr;  // the object whose registry number the member writes
};
const Member kMembers[] = {
    {"BookTrig", "bookButt", Shows::OnEnter},
    {"ClockTriggerScr", "clockButton", Shows::OnEnter},
    {"PianoTriggerScr", "pianoButton", Shows::OnEnter},
    {"NoteScr", "noteButt", Shows::OnEnter, "NotesStates"},
    {"KeysTriggerScr", "keyButton", Shows::OnStay, "KeysStates"},
    {"PaintPartScr", "paintPartButton", Shows::OnStay},
    {"SoundBoxTriggerScr", "musicBoxButton", Shows::OnStay},
};
constexpr int kItemNumber = 3;

std::string PromptOf(const Member& m) { return std::string(m.type) + "Prompt"; }

struct BodyKind {
    const char* name;
    const char* tag;
    bool counts;  // for a member that tests the name
};
const BodyKind kBodies[] = {
    {"Player", "Player", true}, {"Player", "Doctor", true}, {"Doctor", "Player", false}, {"Doctor", "Doctor", false}};
std::string HolderOf(const std::string& name, const std::string& tag) { return name + "TaggedAs" + tag; }

class PromptsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        json objects = json::array();
        for (const Member& m : kMembers) {
            json member = {{"type", m.type}, {m.promptField, PromptOf(m)}};
            if (std::string(m.type) == "NoteScr") {
                member.update({{"notesStates", "NotesStates"}, {"noteNum", kItemNumber}, {"note", "Anything"},
                               {"controls", "Anything"}, {"buttons", "Anything"}});
            } else if (std::string(m.type) == "KeysTriggerScr") {
                member.update({{"keyStates", "KeysStates"}, {"keyNum", kItemNumber}});
            } else if (std::string(m.type) == "SoundBoxTriggerScr") {
                member["aud"] = m.type;
            }
            json components = {member, {{"type", "BoxCollider"}, {"isTrigger", true}}};
            if (std::string(m.type) == "SoundBoxTriggerScr") components.push_back({{"type", "AudioSource"}, {"clip", "tune"}});
            objects.push_back({{"name", m.type}, {"components", components}});
            objects.push_back({{"name", PromptOf(m)}, {"active", false}});
        }
        objects.push_back({{"name", "Anything"}});
        objects.push_back({{"name", "KeysStates"}, {"components", {{{"type", "KeysStatesScr"}}}}});
        objects.push_back({{"name", "NotesStates"}, {"components", {{{"type", "NotesScr"}}}}});
        // Every combination of the two names and the two tags the game uses for its bodies, each
        // under a holder of its own and well away from the volumes.
        for (const BodyKind& b : kBodies) {
            json body = {{"name", b.name}, {"tag", b.tag}, {"components", {{{"type", "BoxCollider"}, {"kinematicBody", true}}}}};
            objects.push_back({{"name", HolderOf(b.name, b.tag)}, {"position", {100, 0, 0}}, {"children", {body}}});
        }
        json tune = {{"length", 0.5}, {"layers", {{{"wave", "sine"}, {"freq", 440}}}}};
        if (!engine) StartEngine();
        ASSERT_TRUE(engine->LoadJsonNow(
            json{{"name", "prompts"}, {"assets", {{"AudioClip", {{"tune", tune}}}}}, {"objects", objects}}, "prompts.json"))
            << engine->LastLoadError();
        engine->Frame();
    }
    void TearDown() override {
        ExpectNoErrors();
        EngineFixture::TearDown();
    }

    Component& MemberOf(const Member& m) {
        for (auto& c : Object(m.type).Components())
            if (c->Type() && c->Type()->name == m.type) return *c;
        throw std::runtime_error(std::string("no ") + m.type);
    }
    Collider& Body(const std::string& name, const std::string& tag) {
        return Get<BoxCollider>(HolderOf(name, tag) + "/" + name);
    }
    bool Shown(const Member& m) { return Object(PromptOf(m)).activeSelf(); }
    void SetShown(const Member& m, bool shown) { Object(PromptOf(m)).SetActive(shown); }
    int* RegistryNumber(const Member& m) {
        if (!m.registry) return nullptr;
        if (std::string(m.registry) == "KeysStates") return &Get<KeysStatesScr>(m.registry).keyNum;
        return &Get<NotesScr>(m.registry).noteNum;
    }
};

// Only the object name counts: a body named "Player" under any tag, never one that is only
// tagged so, and never the Doctor.
TEST_F(PromptsTest, NameMembersCountABodyByItsNameAlone) {
    for (const Member& m : kMembers) {
        for (const auto& [name, tag, counts] : kBodies) {
            SCOPED_TRACE(std::string(m.type) + " with " + name + " tagged " + tag);
            Collider& body = Body(name, tag);
            int* registry = RegistryNumber(m);
            if (registry) *registry = -1;
            SetShown(m, false);
            MemberOf(m).OnTriggerEnter(body);
            MemberOf(m).OnTriggerStay(body);
            EXPECT_EQ(Shown(m), counts);
            if (registry) {
                EXPECT_EQ(*registry, counts ? kItemNumber : -1);
            }

            SetShown(m, true);
            MemberOf(m).OnTriggerExit(body);
            EXPECT_EQ(Shown(m), !counts);
            if (registry) {
                EXPECT_EQ(*registry, counts ? kItemNumber : -1) << "leaving keeps the number";
            }
        }
    }
}

// A prompt that an action hid while the player stays inside comes back at the next physics step
// only for stay-showing members; enter-showing ones wait for the next entry.
TEST_F(PromptsTest, EachMemberShowsOnItsOwnEventOnly) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.type);
        SetShown(m, false);
        MemberOf(m).OnTriggerStay(Body("Player", "Player"));
        EXPECT_EQ(Shown(m), m.shows == Shows::OnStay);
        SetShown(m, false);
        MemberOf(m).OnTriggerEnter(Body("Player", "Player"));
        EXPECT_EQ(Shown(m), m.shows == Shows::OnEnter);
    }
}

TEST_F(PromptsTest, TheMusicBoxIgnoresPressesWhileItsTunePlaysAndReplaysItAfterwards) {
    auto& box = Get<SoundBoxTriggerScr>("SoundBoxTriggerScr");
    auto& tune = Get<AudioSource>("SoundBoxTriggerScr");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_FALSE(tune.isPlaying());
        box.MusicOn();
        EXPECT_TRUE(tune.isPlaying());
        EXPECT_EQ(tune.time(), 0);
        engine->Frames(15);  // a quarter of a second
        float into = tune.time();
        EXPECT_GT(into, 0.2f);
        box.MusicOn();
        EXPECT_EQ(tune.time(), into) << "a press while the tune plays must not restart it";
        engine->Frames(30);
        EXPECT_FALSE(tune.isPlaying());
        engine->Frame();  // the box sees the tune has ended
    }
}

}  // namespace
}  // namespace dh
