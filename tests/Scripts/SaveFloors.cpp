/*
 * Defines the component type under which EnterFloor's scene names StartProbe.
 */
#include "tests/Scripts/SaveFloors.h"

#include "engine/reflect/ComponentType.h"

namespace dh::test {

const ComponentType<StartProbe> startProbeType{"StartProbe", {}};

}  // namespace dh::test
