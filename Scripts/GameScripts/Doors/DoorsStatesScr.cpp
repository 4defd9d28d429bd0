/*
 * Forwards a press of the shared door prompt to the DoorScr of the entry doorNum selects, so a
 * locked or jammed door refuses there, not here.
 */
#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "engine/core/ListItem.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

void DoorsStatesScr::ChangeDoorState() {
    ListItem(doors, doorNum, "doorNum", "doors")->Require<DoorScr>().ChangeDoorState();
}

const ComponentType<DoorsStatesScr> doorsStatesScrType{
    "DoorsStatesScr",
    {Field("doors", &DoorsStatesScr::doors), Field("doorNum", &DoorsStatesScr::doorNum)},
    {Operation("ChangeDoorState", &DoorsStatesScr::ChangeDoorState)}};

}  // namespace dh
