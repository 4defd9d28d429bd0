#include "Scripts/GameScripts/Objects/BatteriesStatesScr.h"

#include <stdexcept>
#include <string>

#include "Scripts/GameScripts/Objects/BattareysScr.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void BatteriesStatesScr::GetBat() {
    if (battNum < 0 || static_cast<std::size_t>(battNum) >= batteries.size())
        throw std::out_of_range("battery " + std::to_string(battNum) + " is not in the list of " +
                                std::to_string(batteries.size()) + " batteries");
    batteries[static_cast<std::size_t>(battNum)]->Require<BattareysScr>().GetBattery();
    batButton->SetActive(false);
}

const ComponentType<BatteriesStatesScr> batteriesStatesScrType{
    "BatteriesStatesScr",
    {Field("batteries", &BatteriesStatesScr::batteries), Field("battNum", &BatteriesStatesScr::battNum),
     Field("batButton", &BatteriesStatesScr::batButton)},
    {Operation("GetBat", &BatteriesStatesScr::GetBat)}};

}  // namespace dh
