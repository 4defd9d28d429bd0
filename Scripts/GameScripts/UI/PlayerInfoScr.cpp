/*
 * Registers the three coordinates as fields; the component has no behaviour of its own.
 */
#include "Scripts/GameScripts/UI/PlayerInfoScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<PlayerInfoScr> playerInfoScrType{
    "PlayerInfoScr",
    {Field("tpPosX", &PlayerInfoScr::tpPosX), Field("tpPosY", &PlayerInfoScr::tpPosY),
     Field("tpPosZ", &PlayerInfoScr::tpPosZ)}};

}  // namespace dh
