#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace dh {

class BakedNavMesh;
class NavAgentCore;

// A walker of the navigation mesh. Given a destination it plans a path (in the navigation
// system's step at the start of the next frame, until then pathPending), then walks the path's
// corners at up to `speed`, speeding up and braking at `acceleration`, stops `stoppingDistance`
// short of the end, and turns its object toward where it goes at `angularSpeed` degrees a second.
// It moves its object at the start of every frame, keeping it on the mesh (baseOffset above it);
// an object moved from outside is picked up from where it stands.
//
// A disabled agent (or one on an inactive object) is off the mesh: it accepts destinations and
// distance questions without effect, reports zero velocity and no path, and when it is enabled
// again it starts afresh from where its object stands.
//
// The agent itself is no collider: an object that should meet trigger volumes (the Doctor at the
// doors) carries a collider of its own marked kinematicBody. Nor does it bump into colliders: it
// keeps to the mesh, which was made around them.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;
    NavMeshAgent(const NavMeshAgent&) = delete;
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;

    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    bool isStopped = false;    // holds the agent where it is; the path is kept
    bool autoBraking = true;   // slows down to arrive rather than stopping dead
    bool updateRotation = true;
    int areaMask = -1;         // the areas it may walk

    // Asks for a path to the point of the mesh nearest to target. False, and nothing changes,
    // while the agent is disabled.
    bool SetDestination(Vector3 target);
    // Forgets the destination and the path.
    void ResetPath();

    // Where the agent is going: the end of its path once planned (the reachable point nearest to
    // the target asked for), the target asked for until then.
    Vector3 destination() const { return destination_; }
    // The agent's motion in the last frame, units per second; zero while disabled.
    Vector3 velocity() const;
    // Along the path's corners, from where the agent stands to the end of its path; 0 without a
    // path, infinite while the path is still being planned.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const;

    // The navigation system's step: plans what was asked for and walks for dt seconds.
    // `replan`: the mesh's doorways changed, so every path is planned again.
    void Step(const BakedNavMesh* mesh, long meshGeneration, float dt, bool replan);

private:
    bool Live() const;
    void Drop();
    void Plan();
    void Walk(float dt);

    std::unique_ptr<NavAgentCore> core_;
    Vector3 target_;       // asked for
    Vector3 destination_;  // the end of the path planned for it
    Vector3 velocity_;
    float currentSpeed_ = 0;
    bool wantsPath_ = false;  // a destination is set (and not reset)
    bool pending_ = false;
    Vector3 written_;         // where the agent last put its object
};

}  // namespace dh
