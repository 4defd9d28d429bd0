/*
 * Registers NavMeshSettings for reflection, binding each of its build values to a field name; the
 * component is plain data that NavMeshSystem reads when it builds.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

const ComponentType<NavMeshSettings> navMeshSettingsType{
    "NavMeshSettings",
    {Field("agentRadius", &NavMeshSettings::agentRadius), Field("agentHeight", &NavMeshSettings::agentHeight),
     Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb), Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope),
     Field("cellSize", &NavMeshSettings::cellSize), Field("cellHeight", &NavMeshSettings::cellHeight)}};

}  // namespace

}  // namespace dh
