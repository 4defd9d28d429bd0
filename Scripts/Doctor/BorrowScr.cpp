#include "Scripts/Doctor/BorrowScr.h"

#include <cmath>

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/core/Services.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDoorway.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/ComponentType.h"

namespace dh {

namespace {

constexpr float kAttackRange = 2.5f;
constexpr float kWanderReach = 20;
constexpr float kWanderSnap = 40;
constexpr float kStrikeSpeed = 0;
constexpr float kChaseSpeed = 2;
constexpr float kWanderSpeed = 3.5f;  // he roams faster than he hunts
constexpr double kBreakSeconds = 3;
// He strikes from his chest; the last few centimetres of the line are the player's own body.
constexpr float kStrikeHeight = 1.0f;
constexpr float kBodySkin = 0.05f;
// The chase plans again once the player has moved this far from where the last plan found him,
// or once the plan is this old.
constexpr float kReplanDistance = 1.0f;
constexpr double kReplanSeconds = 0.5;
// How far above or beside the mesh a player may stand and still be chased to the point below him.
constexpr float kChaseSnap = 5;
// How far from the mesh his own feet and the chased point are looked for when asking for a way.
const Vector3 kChaseExtents{1, 2, 1};
// How near a barred doorway's middle a way that stops short must end to have been stopped by it.
constexpr float kBarredThreshold = 2;

bool IsPartOf(const GameObject& object, const GameObject& whole) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &whole) return true;
    return false;
}

// The registry's door of that number. A number outside the registry is a mistake of the scene: it
// is reported rather than read past the end of the list.
DoorScr& RegistryDoor(const GameObject& doors, int doorNum) {
    auto& list = doors.Require<DoorsStatesScr>().doors;
    return ListItem(list, doorNum, "doorNum", "DoorsStatesScr.doors")->Require<DoorScr>();
}

}  // namespace

void BorrowScr::Start() {
    nav = GetComponent<NavMeshAgent>();
    animator = GetComponent<Animator>();
    aud = GetComponent<AudioSource>();
    nav.SetFieldName("nav");
    animator.SetFieldName("animator");
    aud.SetFieldName("aud");
}

void BorrowScr::Update() {
    speed = nav->velocity().z;
    if (speed != 0) {
        animator->SetBool("move", true);
        aud->clip = footsteps;
        if (!aud->isPlaying()) aud->Play();
    } else {
        // Standing still he keeps the crack of a door ready once he has touched any volume.
        aud->enabled = true;
        animator->SetBool("move", false);
        aud->clip = collided ? doorCrack : nullptr;
    }

    // The strike reads the distance of the frame before, and needs a clear line: no wall or shut
    // door lets him hit a player hiding behind it.
    if (dist < kAttackRange && ClearLineToPlayer()) {
        nav->speed = kStrikeSpeed;
        animator->SetBool("attack", true);
        playerHealth->Require<HealthScr>().Damaged();
    } else {
        nav->speed = kChaseSpeed;
        animator->SetBool("attack", false);
    }

    // Nothing moves between here and the end of the frame, so the distance of this frame is
    // known before the wander decides whether its point or the chase sets the way.
    const float now = Vector3::Distance(player->transform.Position(), transform->Position());
    const bool chase = !breaking && now < radius && ChasePoint();
    if (!chase) chasing_ = false;
    if (!breaking) Wander(!chase);

    dist = now;
    if (dist > radius) nav->speed = kWanderSpeed;
}

void BorrowScr::Wander(bool headForPoint) {
    bool drew = false;
    if (state == "idle") {
        // Whether a point of the mesh was found is not asked: a miss leaves the drawn point, which
        // the agent cannot reach, and the next frame draws again. While he chases, the point is
        // drawn all the same (the wander keeps its rhythm) but the chase sets the way.
        Vector3 drawn = Random::InsideUnitSphere() * kWanderReach + transform->Position();
        if (headForPoint) {
            NavMeshHit hit;
            NavMesh::SamplePosition(drawn, kWanderSnap, NavMesh::AllAreas, hit);
            nav->SetDestination(hit.position);
        }
        state = "walk";
        drew = true;
    }
    // A point drawn this frame is still being planned.
    if (state == "walk" && !drew && nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending())
        state = "idle";
}

bool BorrowScr::ChasePoint() {
    const Vector3 at = player->transform.Position();
    const bool due = !chasing_ || (at - chasedFrom_).Magnitude() >= kReplanDistance ||
                     Time::Now() - chasedAt_ >= kReplanSeconds || (!nav->hasPath() && !nav->pathPending());
    if (!due) return chaseHasPoint_;
    // A player off the mesh (in a corner it keeps clear of, up on a crate) is chased to the mesh
    // point nearest to him; with none near him there is nothing to head for, and he wanders.
    NavMeshHit hit;
    chaseHasPoint_ = NavMesh::SamplePosition(at, kChaseSnap, NavMesh::AllAreas, hit);
    // A player in a room behind a barred doorway is out of his way: heading for the nearest point
    // he can reach would plant him at that threshold for as long as the player stays in reach, and
    // the player could never come out past him. He waits at a locked door, which may yet open.
    if (chaseHasPoint_ && StoppedAtBarredDoorway(hit.position)) chaseHasPoint_ = false;
    // A disabled agent takes no destination: ask again next frame.
    chasing_ = chaseHasPoint_ && nav->SetDestination(hit.position);
    chasedFrom_ = at;
    chasedAt_ = Time::Now();
    return chaseHasPoint_;
}

bool BorrowScr::StoppedAtBarredDoorway(Vector3 target) const {
    NavMeshPath way;
    if (!NavMesh::CalculatePath(transform->Position(), target, kChaseExtents, NavMesh::AllAreas, way) ||
        way.complete || way.corners.empty())
        return false;
    const Vector3 end = way.corners.back();
    for (const NavMeshDoorway* doorway : gameObject->scene()->FindAll<NavMeshDoorway>()) {
        if (!doorway->barred) continue;
        Vector3 mid = doorway->transform->TransformPoint(doorway->center);
        if (std::hypot(mid.x - end.x, mid.z - end.z) <= kBarredThreshold) return true;
    }
    return false;
}

bool BorrowScr::ClearLineToPlayer() const {
    const Vector3 from = transform->Position() + Vector3(0, kStrikeHeight, 0);
    const Vector3 line = player->transform.Position() - from;
    const float length = line.Magnitude();
    if (length <= kBodySkin) return true;
    RaycastHit hit;
    if (!Physics::Raycast(from, line, length - kBodySkin, hit)) return true;
    return IsPartOf(*hit.collider->gameObject, *player);
}

void BorrowScr::OnTriggerEnter(Collider& other) {
    collided = true;
    if (other.gameObject->tag != "Door") return;
    // The door acted on is the one of the trigger he entered last, not the volume just touched.
    if (ShutUnlockedDoor()) StartRoutine(BreakDoor());
}

void BorrowScr::OnTriggerStay(Collider& other) {
    // A door shut while he stands in its doorway, or unlocked while he waits at it, would let him
    // walk through the leaf: standing at a shut door he breaks it whenever it is not locked (and a
    // locked one keeps him out through the mesh).
    if (breaking || other.gameObject->tag != "Door") return;
    if (ShutUnlockedDoor()) StartRoutine(BreakDoor());
}

bool BorrowScr::ShutUnlockedDoor() const {
    const DoorScr& door = RegistryDoor(*doors, doorNum);
    return !door.open && !door.close;
}

Routine BorrowScr::BreakDoor() {
    breaking = true;
    aud->clip = doorCrack;
    aud->Play();
    animator->SetBool("attack", true);
    animator->SetBool("move", false);
    nav->enabled = false;
    nav->speed = 0;

    co_await WaitSeconds(kBreakSeconds);

    breaking = false;
    nav->enabled = true;
    nav->speed = kChaseSpeed;
    animator->SetBool("move", true);
    animator->SetBool("attack", false);
    RegistryDoor(*doors, doorNum).open = true;
}

const ComponentType<BorrowScr> borrowScrType{
    "BorrowScr",
    {Field("player", &BorrowScr::player), Field("doors", &BorrowScr::doors),
     Field("playerHealth", &BorrowScr::playerHealth), Field("doorNum", &BorrowScr::doorNum),
     Field("dist", &BorrowScr::dist), Field("speed", &BorrowScr::speed), Field("radius", &BorrowScr::radius),
     Field("state", &BorrowScr::state), Field("doorCrack", &BorrowScr::doorCrack),
     Field("footsteps", &BorrowScr::footsteps)}};

}  // namespace dh
