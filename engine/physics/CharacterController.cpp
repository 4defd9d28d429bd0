#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace dh {

namespace {

// Pushes smaller than this are rounding left over from the previous push, not contact.
constexpr float kPenetration = 1e-6f;
constexpr int kSlideIterations = 4;
constexpr int kPushPasses = 4;
// A move of absurd length still ends: after this many sub-steps the rest goes in one.
constexpr int kMaxSubSteps = 4096;
// Ground must face up at least this much (about 84 degrees off vertical at most), whatever the
// slope limit, or pushing up off it would take huge steps.
constexpr float kMinGroundUp = 0.1f;
// Contacts facing further down than this are ceilings.
constexpr float kCeilingDown = -0.5f;

Vector3 Horizontal(Vector3 v) { return {v.x, 0, v.z}; }

// The upright capsule of a controller, relative to the object's position.
struct Body {
    Vector3 offset;
    float radius;
    float halfCore;  // half the length of the core segment

    static Body Of(const CharacterController& cc) {
        Vector3 s = Vector3::Abs(cc.transform->LossyScale());
        Body b;
        b.offset = Vector3::Scale(cc.center, cc.transform->LossyScale());
        b.radius = std::fabs(cc.radius) * std::max(s.x, s.z);
        b.halfCore = std::max(0.0f, std::fabs(cc.height) * s.y * 0.5f - b.radius);
        return b;
    }
    Capsule At(Vector3 position) const {
        Vector3 c = position + offset;
        return {c - Vector3::Up() * halfCore, c + Vector3::Up() * halfCore, radius};
    }
    float FootY(Vector3 position) const { return position.y + offset.y - halfCore - radius; }
};

struct MoveResult {
    Vector3 position;
    int flags = CharacterController::None;
};

// One Move: the world as it stood when the move began (held by the caller), the body, and the
// rules that sort contacts into ground, ceiling and wall.
class Mover {
public:
    Mover(const CharacterController& cc, const std::vector<PlacedCollider>& solids, Body body, float footY)
        : solids_(solids),
          body_(body),
          footY_(footY),
          cosSlope_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * 0.017453292519943295f)),
          stepOffset_(std::max(0.0f, cc.stepOffset)),
          skin_(std::max(0.0f, cc.skinWidth)),
          maxStep_(std::max(body.radius * 0.5f, 1e-3f)) {}

    struct PushResult {
        int flags = CharacterController::None;
        // Held between ground and ceiling, or still inside something after every pass: the body
        // does not fit where it was sent.
        bool stuck = false;
    };

    // Pushes the body out of everything it reaches into. Contacts within the skin count as
    // touching; `pushes` collects the directions it was pushed in.
    PushResult PushOut(Vector3& position, std::vector<Vector3>* pushes) const {
        PushResult result;
        int& flags = result.flags;
        bool pushedUp = false, pushedDown = false, pushed = false;
        for (int pass = 0; pass < kPushPasses; ++pass) {
            pushed = false;
            for (const PlacedCollider& solid : solids_) {
                Capsule capsule = body_.At(position);
                Aabb reach = Shape::Of(capsule).Bounds().Expanded(skin_);
                if (!reach.Overlaps(solid.bounds)) continue;
                Contact c = CapsuleContact(capsule, solid.shape);
                if (c.depth < -skin_) continue;
                Vector3 direction;
                float distance;
                if (IsGround(c)) {
                    // Ground lifts the body straight up, so it neither sinks nor slides down a slope
                    // it can stand on.
                    flags |= CharacterController::Below;
                    direction = Vector3::Up();
                    distance = c.depth / std::max(c.normal.y, kMinGroundUp);
                } else if (c.normal.y < kCeilingDown) {
                    flags |= CharacterController::Above;
                    direction = c.normal;
                    distance = c.depth;
                } else {
                    // Walls and slopes too steep to stand on push only sideways, so walking into
                    // them never lifts the body up them.
                    flags |= CharacterController::Sides;
                    Vector3 side = Horizontal(c.normal);
                    float m = side.Magnitude();
                    if (m > 0.3f) {
                        direction = side / m;
                        distance = c.depth / m;
                    } else {
                        direction = c.normal;
                        distance = c.depth;
                    }
                }
                if (c.depth <= kPenetration) continue;
                position += direction * Refine(position, solid.shape, direction, distance);
                pushed = true;
                pushedUp = pushedUp || direction.y > 0.5f;
                pushedDown = pushedDown || direction.y < kCeilingDown;
                if (pushes && std::find(pushes->begin(), pushes->end(), direction) == pushes->end())
                    pushes->push_back(direction);
            }
            if (!pushed) break;
        }
        result.stuck = pushed || (pushedUp && pushedDown);
        return result;
    }

    // Moves in equal sub-steps no longer than half the radius; when something pushes back against
    // a sub-step, what is left of the motion slides along what was hit. A long move (a fall that
    // has gathered speed) crosses open space in strides as long as the room around the body,
    // which cannot reach into anything either.
    MoveResult Slide(Vector3 from, Vector3 motion) const {
        MoveResult r{from, CharacterController::None};
        Vector3 remaining = motion;
        std::vector<Vector3> pushes;
        for (int iteration = 0; iteration < kSlideIterations; ++iteration) {
            float length = remaining.Magnitude();
            if (length <= 1e-7f) break;
            Vector3 direction = remaining / length;
            float left = length;
            bool blocked = false;
            for (int k = 0; left > 0 && !blocked; ++k) {
                float stride = left / std::ceil(left / maxStep_);
                if (left > 8 * maxStep_) stride = std::max(stride, Clearance(r.position));
                if (k >= kMaxSubSteps || stride >= left - 1e-7f * length) stride = left;
                Vector3 step = direction * stride;
                Vector3 before = r.position;
                r.position += step;
                left = stride == left ? 0.0f : left - stride;
                pushes.clear();
                PushResult push = PushOut(r.position, &pushes);
                r.flags |= push.flags;
                if (push.stuck) {
                    // No room there (a gap lower than the body, say): stay, and drop the part of
                    // the motion that led into it.
                    r.position = before;
                    remaining = ClipAgainst(direction * (left + stride), {-direction});
                    blocked = true;
                    break;
                }
                for (Vector3 p : pushes)
                    if (Vector3::Dot(direction, p) < -1e-4f) blocked = true;
                if (blocked) remaining = ClipAgainst(direction * left, pushes);
            }
            if (!blocked) break;
        }
        return r;
    }

    float FootY() const { return footY_; }

private:
    // How far the body could move in any direction without touching anything: the distance of its
    // bounds from the nearest solid's bounds, which never exceeds the distance of the shapes.
    float Clearance(Vector3 position) const {
        Aabb b = Shape::Of(body_.At(position)).Bounds();
        float nearest = INFINITY;
        for (const PlacedCollider& solid : solids_) {
            Vector3 gap{std::max({0.0f, solid.bounds.min.x - b.max.x, b.min.x - solid.bounds.max.x}),
                        std::max({0.0f, solid.bounds.min.y - b.max.y, b.min.y - solid.bounds.max.y}),
                        std::max({0.0f, solid.bounds.min.z - b.max.z, b.min.z - solid.bounds.max.z})};
            nearest = std::min(nearest, gap.Magnitude());
        }
        return nearest - skin_;
    }

    // A push of depth over the slope is exact against a flat face but overshoots a rounded one (an
    // edge, a sphere), which would make the body bob over edges. The distance to a convex shape is
    // convex along the push, so Newton steps from the far side close in on the exact push without
    // ever falling short of it.
    float Refine(Vector3 position, const Shape& shape, Vector3 direction, float distance) const {
        for (int i = 0; i < 4; ++i) {
            Contact at = CapsuleContact(body_.At(position + direction * distance), shape);
            float gap = -at.depth;
            float slope = Vector3::Dot(at.normal, direction);
            if (gap <= 1e-6f || slope <= kMinGroundUp) break;
            distance = std::max(0.0f, distance - gap / slope);
        }
        return distance;
    }

    bool IsGround(const Contact& c) const {
        if (c.normal.y < kMinGroundUp) return false;
        if (c.normal.y >= cosSlope_ - 1e-6f) return true;
        // The edge of a flat top within stepOffset of the feet holds the body up too, though the
        // round bottom meets it at a slant: that is how the body gets onto a step and stands at
        // the brink of a ledge.
        return c.surfaceUp.y >= cosSlope_ - 1e-6f && c.point.y - footY_ <= stepOffset_ + 1e-4f;
    }

    static Vector3 ClipAgainst(Vector3 motion, const std::vector<Vector3>& planes) {
        for (Vector3 n : planes) {
            float into = Vector3::Dot(motion, n);
            if (into < 0) motion -= n * into;
        }
        // Clipping by one plane can turn the motion into an earlier one: follow the crease of two
        // planes, and give up in a corner of more.
        for (Vector3 n : planes) {
            if (Vector3::Dot(motion, n) >= -1e-6f) continue;
            if (planes.size() != 2) return Vector3::Zero();
            Vector3 crease = Vector3::Cross(planes[0], planes[1]).Normalized();
            return crease * Vector3::Dot(motion, crease);
        }
        return motion;
    }

    const std::vector<PlacedCollider>& solids_;
    Body body_;
    float footY_;
    float cosSlope_;
    float stepOffset_;
    float skin_;
    float maxStep_;
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int CharacterController::Move(Vector3 motion) {
    if (!IsLive() || !Finite(motion) || !gameObject->scene()) return None;
    Transform& t = *transform;
    const Vector3 start = t.Position();
    const Body body = Body::Of(*this);

    // Everything the move could reach, its own object and the children that move with it aside.
    Aabb reach = Shape::Of(body.At(start)).Bounds().Expanded(motion.Magnitude() + std::max(0.0f, stepOffset) +
                                                             body.radius + std::max(0.0f, skinWidth));
    const GameObject* self = gameObject;
    auto solids = PlaceColliders(*gameObject->scene(), [&](const Collider& c) {
        return !c.isTrigger && !c.gameObject->transform.IsChildOf(self->transform);
    });
    std::erase_if(solids, [&](const PlacedCollider& p) { return !p.bounds.Overlaps(reach); });

    // A door that swung into the body, or a spawn point inside the floor, is left first; that
    // says nothing about what this move touches.
    Vector3 from = start;
    Mover(*this, solids, body, body.FootY(start)).PushOut(from, nullptr);
    Mover mover(*this, solids, body, body.FootY(from));

    MoveResult result = mover.Slide(from, motion);
    Vector3 across = Horizontal(motion);
    float acrossLength = across.Magnitude();
    bool mayStep = (result.flags & Sides) && stepOffset > 0 && acrossLength > 1e-6f && motion.y <= 0 &&
                   (isGrounded || (result.flags & Below));
    if (mayStep) {
        // Up by stepOffset (less under a low ceiling), across, and down again onto the top.
        Vector3 direction = across / acrossLength;
        MoveResult up = mover.Slide(from, Vector3::Up() * stepOffset);
        float lifted = up.position.y - from.y;
        if (lifted > 1e-5f) {
            MoveResult over = mover.Slide(up.position, across);
            MoveResult down = mover.Slide(over.position, Vector3::Down() * (lifted + std::max(0.0f, -motion.y)));
            float plainProgress = Vector3::Dot(result.position - from, direction);
            float stepProgress = Vector3::Dot(down.position - from, direction);
            if ((down.flags & Below) && stepProgress > plainProgress + 1e-4f)
                result = {down.position, over.flags | down.flags};
        }
    }

    t.SetPosition(result.position);
    isGrounded = (result.flags & Below) != 0;
    float dt = Engine::HasCurrent() ? Engine::Current().time.deltaTime : 0.0f;
    velocity = dt > 0 ? (result.position - start) / dt : Vector3::Zero();
    return result.flags;
}

Shape CharacterController::WorldShape() const { return Shape::Of(Body::Of(*this).At(transform->Position())); }

Collider::Bounds CharacterController::WorldBounds() const {
    Aabb b = WorldShape().Bounds();
    return {b.min, b.max};
}

namespace {

const ComponentType<CharacterController> characterControllerType{
    "CharacterController",
    ColliderFields<CharacterController>(
        {Field("radius", &CharacterController::radius), Field("height", &CharacterController::height),
         Field("slopeLimit", &CharacterController::slopeLimit), Field("stepOffset", &CharacterController::stepOffset),
         Field("skinWidth", &CharacterController::skinWidth), Field("isGrounded", &CharacterController::isGrounded),
         Field("velocity", &CharacterController::velocity)})};

}  // namespace

}  // namespace dh
