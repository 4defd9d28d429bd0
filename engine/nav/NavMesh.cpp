#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace dh {

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, int areaMask, NavMeshHit& hit) {
    const NavMeshSystem* system = NavMeshSystem::Current();
    const BakedNavMesh* mesh = system ? system->Mesh() : nullptr;
    if (!mesh) {
        hit = NavMeshHit{};
        hit.position = point;
        return false;
    }
    return mesh->SamplePosition(point, maxDistance, areaMask, hit);
}

int NavMesh::PolygonCount() {
    const NavMeshSystem* system = NavMeshSystem::Current();
    const BakedNavMesh* mesh = system ? system->Mesh() : nullptr;
    return mesh ? mesh->PolygonCount() : 0;
}

}  // namespace dh
