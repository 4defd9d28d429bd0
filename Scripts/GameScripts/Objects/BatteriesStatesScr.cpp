/*
 * Passes a press of the shared prompt to the battery picked by battNum, which adds itself to the
 * flashlight's stock.
 */
#include "Scripts/GameScripts/Objects/BatteriesStatesScr.h"

#include "Scripts/GameScripts/Objects/BattareysScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void BatteriesStatesScr::GetBat() {
    // The lookup comes first, so a battNum outside the list fails before the stock or the prompt
    // changes.
    ListItem(batteries, battNum, "battNum", "batteries")->Require<BattareysScr>().GetBattery();
    batButton->SetActive(false);
}

const ComponentType<BatteriesStatesScr> batteriesStatesScrType{
    "BatteriesStatesScr",
    {Field("batteries", &BatteriesStatesScr::batteries), Field("battNum", &BatteriesStatesScr::battNum),
     Field("batButton", &BatteriesStatesScr::batButton)},
    {Operation("GetBat", &BatteriesStatesScr::GetBat)}};

}  // namespace dh
