#include "Scripts/GameScripts/UI/EndingScr.h"

#include "Scripts/GameScripts/UI/PlayTimeScr.h"
#include "Scripts/GameScripts/UI/SaveFiles.h"
#include "Scripts/GameScripts/UI/SaveRecords.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// The blow of the hard preset; the normal one is lighter. Without a readable file the line stays
// as the scene wrote it.
constexpr float kHardDamage = 120;

const char* DifficultyName() {
    auto file = SaveFiles::Open(SaveFiles::kDifficulty);
    if (!file) return nullptr;
    auto rates = file->Read<Difficulty>();
    if (!rates) return nullptr;
    return rates->damage >= kHardDamage ? "Hard" : "Normal";
}

}  // namespace

void EndingScr::Start() {
    timeText->text = "Time in the house: " + FormatPlayTime(PlayTimeScr::Seconds());
    if (const char* name = DifficultyName()) difficultyText->text = std::string("Difficulty: ") + name;
}

const ComponentType<EndingScr> endingScrType{
    "EndingScr", {Field("timeText", &EndingScr::timeText), Field("difficultyText", &EndingScr::difficultyText)}};

}  // namespace dh
