#include "Scripts/Player/HealthScr.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<HealthScr> healthScrType{
    "HealthScr", {Field("damage", &HealthScr::damage), Field("healSpeed", &HealthScr::healSpeed)}};

}  // namespace dh
