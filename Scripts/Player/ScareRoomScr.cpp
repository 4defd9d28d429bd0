/*
 * Passes the volume's enter and exit events straight to one audio source, without looking at the
 * collider.
 */
#include "Scripts/Player/ScareRoomScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

void ScareRoomScr::OnTriggerEnter(Collider&) { aud->Play(); }

void ScareRoomScr::OnTriggerExit(Collider&) { aud->Stop(); }

const ComponentType<ScareRoomScr> scareRoomScrType{"ScareRoomScr", {Field("aud", &ScareRoomScr::aud)}};

}  // namespace dh
