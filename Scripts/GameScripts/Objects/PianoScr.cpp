#include "Scripts/GameScripts/Objects/PianoScr.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {
constexpr double kRewardDelaySeconds = 2;
}  // namespace

void PianoScr::PianoOn() {
    notes = "";
    piano->SetActive(true);
    controls->SetActive(false);
    pianoButton->SetActive(false);
    flashLightButton->SetActive(false);
    pianoCloseButton->SetActive(true);
    endPianoButt->SetActive(true);
}

// The player still stands in the piano's volume, which raises its prompt only on entering, so the
// prompt comes back here.
void PianoScr::PianoOff() {
    piano->SetActive(false);
    controls->SetActive(true);
    pianoButton->SetActive(true);
    flashLightButton->SetActive(true);
    pianoCloseButton->SetActive(false);
    endPianoButt->SetActive(false);
}

// The input is judged before the new symbol joins it: a wrong key stays until the next press,
// which throws the whole attempt away and becomes the first symbol of a new one. So the melody
// replayed from its start right after a slip still succeeds.
void PianoScr::AddN(std::string num) {
    const std::string_view melody = kMelody;
    if (notes.size() > melody.size()) notes = "";
    if (!notes.empty() && melody.substr(0, notes.size()) != notes) notes = "";
    notes += num;
    if (notes == melody) StartRoutine(Delay());
}

void PianoScr::clearNum() { notes = ""; }

// With its volume off, the prompt never returns, and a restored floor keeps the volume off.
void PianoScr::GetNote() {
    piano->SetActive(false);
    controls->SetActive(true);
    flashLightButton->SetActive(true);
    pianoCloseButton->SetActive(false);
    pianoButton->SetActive(false);
    pianoCol->enabled = false;
    endPianoButt->SetActive(false);
}

// The skip by a rewarded video: the same end as a solve, without the wait. A video finished while
// a solve's wait is pending runs the end twice, to the same result.
void PianoScr::PianoEnd() {
    GetNote();
    note2->SetActive(true);
}

Routine PianoScr::Delay() {
    co_await WaitSeconds(kRewardDelaySeconds);
    GetNote();
    note2->SetActive(true);
}

const ComponentType<PianoScr> pianoScrType{
    "PianoScr",
    {Field("notes", &PianoScr::notes), Field("flashLightButton", &PianoScr::flashLightButton),
     Field("controls", &PianoScr::controls), Field("pianoButton", &PianoScr::pianoButton),
     Field("pianoCloseButton", &PianoScr::pianoCloseButton), Field("piano", &PianoScr::piano),
     Field("note2", &PianoScr::note2), Field("endPianoButt", &PianoScr::endPianoButt),
     Field("pianoCol", &PianoScr::pianoCol)},
    {Operation("PianoOn", &PianoScr::PianoOn), Operation("PianoOff", &PianoScr::PianoOff),
     Operation("AddN", &PianoScr::AddN), Operation("clearNum", &PianoScr::clearNum),
     Operation("GetNote", &PianoScr::GetNote), Operation("PianoEnd", &PianoScr::PianoEnd)}};

}  // namespace dh
