/*
 * Steers an object along the navigation mesh, with requests kept apart from the frame step.
 * SetDestination only records the target; Step then makes sure the agent stands on the current
 * mesh, plans if a plan is pending, and walks. The mesh position lives in core_, and the object's
 * transform follows it with baseOffset added. Path state is dropped when the agent is disabled,
 * when there is no mesh, or when no ground is found near the object.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavAgentCore.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

// How far from its object an agent looks for the mesh to stand on, and how far from a target the
// mesh point it heads for may be (a target is often a body's centre, above the floor).
Vector3 PlaceExtents(const NavMeshAgent& a) {
    // With the defaults, radius 0.5 and height 2, the half extents are 1, 2, 1; a smaller agent
    // still searches that far.
    float across = std::max(a.radius * 2, 1.0f);
    return {across, std::max(a.height, 2.0f), across};
}
constexpr Vector3 kTargetExtents{2, 4, 2};

}  // namespace

NavMeshAgent::NavMeshAgent() : core_(std::make_unique<NavAgentCore>()) {}
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::Live() const { return gameObject && IsActiveAndEnabled() && !gameObject->IsDestroyed(); }

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Live()) return false;
    target_ = target;
    destination_ = target;
    wantsPath_ = true;
    pending_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (!Live()) return;
    wantsPath_ = false;
    pending_ = false;
    core_->ClearPath();
}

// A disabled agent keeps its last numbers until the next Step drops them, so the getters ask Live
// first.
Vector3 NavMeshAgent::velocity() const { return Live() ? velocity_ : Vector3::Zero(); }

float NavMeshAgent::remainingDistance() const {
    if (!Live()) return 0;
    if (pending_) return std::numeric_limits<float>::infinity();
    return core_->Remaining();
}

bool NavMeshAgent::pathPending() const { return Live() && pending_; }
bool NavMeshAgent::hasPath() const { return Live() && !pending_ && core_->HasPath(); }
bool NavMeshAgent::isOnNavMesh() const { return Live() && core_->Placed(); }

void NavMeshAgent::Drop() {
    core_->Drop();
    wantsPath_ = false;
    pending_ = false;
    velocity_ = Vector3::Zero();
    currentSpeed_ = 0;
}

void NavMeshAgent::Step(const BakedNavMesh* mesh, long meshGeneration, float dt, bool replan) {
    if (!Live() || !mesh) {
        Drop();
        return;
    }
    const Vector3 lift{0, baseOffset, 0};
    // A difference of more than 0.001 units from the agent's last write counts as a move from
    // outside.
    bool movedFromOutside = (transform->Position() - written_).SqrMagnitude() > 1e-6f;
    if (!core_->OnMesh(mesh, meshGeneration) || movedFromOutside) {
        if (!core_->Place(*mesh, meshGeneration, transform->Position() - lift, PlaceExtents(*this), areaMask)) {
            Drop();
            return;
        }
        transform->SetPosition(core_->Position() + lift);
        written_ = transform->Position();
        velocity_ = Vector3::Zero();
        currentSpeed_ = 0;
        // Placing resets the corridor, so a destination still wanted needs a new plan.
        if (wantsPath_) pending_ = true;
    }
    if (replan && wantsPath_) pending_ = true;
    if (pending_) Plan();
    Walk(dt);
}

void NavMeshAgent::Plan() {
    pending_ = false;
    // target_ stays as asked, so a later replan aims for it again and not for the end of a partial
    // path. When no path is found, the wish is dropped and replans no longer try.
    if (auto end = core_->Plan(target_, kTargetExtents)) {
        destination_ = *end;
    } else {
        wantsPath_ = false;
    }
}

void NavMeshAgent::Walk(float dt) {
    // A paused game moves nothing and keeps the last velocity.
    if (!(dt > 0)) return;
    const Vector3 before = core_->Position();
    float step = 0;
    // Inside stoppingDistance this is negative, which stops the agent at once, just as isStopped
    // does.
    float room = core_->HasPath() && !isStopped ? core_->Remaining() - stoppingDistance : 0;
    if (room > 0) {
        // A lowered speed holds at once; speeding up and braking take `acceleration`.
        float cap = std::max(speed, 0.0f);
        float accel = std::max(acceleration, 0.0f);
        // Braking from v to rest takes v * v / (2 * accel), so the root is the highest speed that
        // can still stop in the room left: with acceleration 8 it is 2 at 0.25 units, and 4 at 1
        // unit, cut to the default speed of 3.5.
        float wanted = autoBraking ? std::min(cap, std::sqrt(2 * accel * room)) : cap;
        currentSpeed_ = Mathf::MoveTowards(std::min(currentSpeed_, cap), wanted, accel * dt);
        step = std::min(currentSpeed_ * dt, room);
    } else {
        currentSpeed_ = 0;
    }
    const Vector3 after = step > 0 ? core_->Advance(step) : before;
    // Taken from the change of position, so a walk that rounds a corner or is cut short reports
    // less than currentSpeed_.
    velocity_ = (after - before) / dt;
    transform->SetPosition(after + Vector3{0, baseOffset, 0});
    written_ = transform->Position();

    // Height is taken out so that slopes do not tilt the object, and the length test keeps a near
    // zero direction away from LookRotation.
    Vector3 flat{velocity_.x, 0, velocity_.z};
    if (updateRotation && flat.SqrMagnitude() > 1e-8f)
        transform->SetRotation(
            Quaternion::RotateTowards(transform->Rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

namespace {

// The list is kept by hand: a setting added to the class gets no entry here by itself.
const ComponentType<NavMeshAgent> navMeshAgentType{
    "NavMeshAgent",
    {Field("speed", &NavMeshAgent::speed), Field("angularSpeed", &NavMeshAgent::angularSpeed),
     Field("acceleration", &NavMeshAgent::acceleration), Field("stoppingDistance", &NavMeshAgent::stoppingDistance),
     Field("radius", &NavMeshAgent::radius), Field("height", &NavMeshAgent::height),
     Field("baseOffset", &NavMeshAgent::baseOffset), Field("isStopped", &NavMeshAgent::isStopped),
     Field("autoBraking", &NavMeshAgent::autoBraking), Field("updateRotation", &NavMeshAgent::updateRotation),
     Field("areaMask", &NavMeshAgent::areaMask)},
    {Operation("ResetPath", &NavMeshAgent::ResetPath)}};

}  // namespace

}  // namespace dh
