#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"

#include <stdexcept>
#include <string>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void DoorsStatesScr::ChangeDoorState() {
    if (doorNum < 0 || static_cast<std::size_t>(doorNum) >= doors.size())
        throw std::out_of_range("door " + std::to_string(doorNum) + " is not in the list of " +
                                std::to_string(doors.size()) + " doors");
    doors[static_cast<std::size_t>(doorNum)]->Require<DoorScr>().ChangeDoorState();
}

const ComponentType<DoorsStatesScr> doorsStatesScrType{
    "DoorsStatesScr",
    {Field("doors", &DoorsStatesScr::doors), Field("doorNum", &DoorsStatesScr::doorNum)},
    {Operation("ChangeDoorState", &DoorsStatesScr::ChangeDoorState)}};

}  // namespace dh
