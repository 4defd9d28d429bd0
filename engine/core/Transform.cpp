/*
 * Keeps a tree of parent and child links and works out world position, rotation and scale by
 * walking up the parent chain on each call. World setters go the other way: they convert the value
 * into the parent's space and store only local fields, so moving a parent carries its subtree
 * along. Each link is held on both sides, in parent_ and in the parent's children_, and the two
 * must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

namespace dh {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent inside this object's own subtree would make the hierarchy a loop.
    if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;
    // World values are computed through parent_, so they must be read before the link changes.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // The size stays too: exactly under parents scaled along their own axes, closely otherwise.
        Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        // A world size of 6 under a parent scale of 2 gives a local 3; a parent scale of 0 gives 0
        // instead of a division by zero.
        auto ratio = [](float world, float parentPart) { return parentPart == 0 ? 0.0f : world / parentPart; };
        localScale = {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)};
    }
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Scale, then rotate, then move, one level at a time: with scale 2, position (5,0,0) and no
    // rotation, (1,0,0) becomes (7,0,0).
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localRotation * Vector3::Scale(t->localScale, p) + t->localPosition;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first by recursion, then this level in reverse order: (7,0,0)
    // less (5,0,0), divided by 2, is (1,0,0) again.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation) * (p - localPosition);
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return Vector3::Scale(p, {safe(localScale.x), safe(localScale.y), safe(localScale.z)});
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation;
    // Ancestors multiply on the left, since their turn applies after the child's.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    localRotation = parent_ ? Quaternion::Inverse(parent_->Rotation()) * world : world;
    localRotation = localRotation.Normalized();
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        localRotation = (localRotation * q).Normalized();
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float deg, Space space) {
    Quaternion q = Quaternion::AngleAxis(deg, axis);
    if (space == Space::Self)
        localRotation = (localRotation * q).Normalized();
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - Position();
    // A target practically at this position gives no direction, so the rotation is left alone.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
    return s;
}

void Transform::DetachAll() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    // Children become roots with their local values unchanged, which from then on count as world
    // values.
    for (Transform* c : children_) c->parent_ = nullptr;
    children_.clear();
}

}  // namespace dh
