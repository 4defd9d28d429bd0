#include "Scripts/Doctor/BorrowScr.h"

#include "Scripts/GameScripts/Doors/DoorScr.h"
#include "Scripts/GameScripts/Doors/DoorsStatesScr.h"
#include "Scripts/Player/HealthScr.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListItem.h"
#include "engine/core/Services.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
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

    // The strike reads the distance of the frame before.
    if (dist < kAttackRange) {
        nav->speed = kStrikeSpeed;
        animator->SetBool("attack", true);
        playerHealth->Require<HealthScr>().Damaged();
    } else {
        nav->speed = kChaseSpeed;
        animator->SetBool("attack", false);
    }

    if (!breaking) Wander();

    dist = Vector3::Distance(player->transform.Position(), transform->Position());
    if (dist > radius) nav->speed = kWanderSpeed;
    if (!breaking && dist < radius) nav->SetDestination(player->transform.Position());
}

void BorrowScr::Wander() {
    if (state == "idle") {
        // Whether a point of the mesh was found is not asked: a miss leaves the drawn point, which
        // the agent cannot reach, and the next frame draws again.
        Vector3 drawn = Random::InsideUnitSphere() * kWanderReach + transform->Position();
        NavMeshHit hit;
        NavMesh::SamplePosition(drawn, kWanderSnap, NavMesh::AllAreas, hit);
        nav->SetDestination(hit.position);
        state = "walk";
    }
    if (state == "walk" && nav->remainingDistance() <= nav->stoppingDistance && !nav->pathPending()) state = "idle";
}

void BorrowScr::OnTriggerEnter(Collider& other) {
    collided = true;
    if (other.gameObject->tag != "Door") return;
    // The door acted on is the one of the trigger he entered last, not the volume just touched.
    const DoorScr& door = RegistryDoor(*doors, doorNum);
    if (door.open || door.close) return;
    StartRoutine(BreakDoor());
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
