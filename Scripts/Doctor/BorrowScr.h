#pragma once
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

namespace dh {

// The Doctor, the pursuer who walks each floor's navigation mesh. He wanders from one random point
// to the next, heads for the player whenever the player is within `radius` (for the point of the
// mesh nearest to him; with none in reach, or the player beyond a barred doorway, he keeps
// wandering), strikes a player closer than 2.5
// with nothing solid between them (the player's health cooldown spaces the hits) and, at a shut
// door that is not locked, breaks it open in three seconds; he never walks through a shut door.
// Everything is decided once a frame from the wander `state`, the distance measured the frame
// before and the door-breaking latch.
class BorrowScr : public Component {
public:
    Ref<GameObject> player;        // the chase target and the origin of the distance
    Ref<GameObject> doors;         // carries the floor's DoorsStatesScr
    Ref<GameObject> playerHealth;  // carries the player's HealthScr
    int doorNum = 0;               // the registry number of the door trigger the Doctor entered last
    float dist = 0;                // to the player, as measured at the end of the last frame
    float speed = 0;               // the world z of the agent's velocity this frame (not its magnitude)
    float radius = 15;             // the chase radius
    std::string state = "idle";    // "idle" needs a wander point, "walk" is on the way to one
    std::shared_ptr<AudioClip> doorCrack;
    std::shared_ptr<AudioClip> footsteps;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // The latches, for tests and the console's eyes.
    bool Collided() const { return collided; }
    bool Breaking() const { return breaking; }

private:
    Routine BreakDoor();
    void Wander(bool headForPoint);
    bool ClearLineToPlayer() const;
    bool ChasePoint();
    bool StoppedAtBarredDoorway(Vector3 target) const;
    bool ShutUnlockedDoor() const;

    bool collided = false;  // has entered some trigger volume; stays set
    bool breaking = false;  // BreakDoor holds him at a door
    Ref<NavMeshAgent> nav;
    Ref<Animator> animator;
    Ref<AudioSource> aud;

    // The chase's last plan: where the player stood, when, and the mesh point asked for. A new
    // path is planned only when the player has moved, the path is gone or the plan has aged, so
    // the cost of a frame does not grow with the size of the floor.
    bool chasing_ = false;
    bool chaseHasPoint_ = false;
    Vector3 chasedFrom_;
    double chasedAt_ = 0;
};

}  // namespace dh
