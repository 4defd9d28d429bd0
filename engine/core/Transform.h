#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace dh {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent. World values are composed
// from the parent chain on demand; the scenes are small enough that nothing needs caching.
class Transform {
public:
    GameObject* gameObject = nullptr;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};

    Transform* Parent() const { return parent_; }
    // Keeps the world position, rotation and size when worldPositionStays is true. A parent inside
    // this transform's own subtree is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    bool IsChildOf(const Transform& ancestor) const;

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { localRotation = Quaternion::Euler(deg); }

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    // Turns by Euler angles (z, then x, then y), about the object's own axes by default.
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float deg, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);
    // Turns the forward axis toward a world point, keeping up as close to worldUp as possible.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }
    Vector3 LossyScale() const;

    // Called by the owning object when it is destroyed.
    void DetachAll();

private:
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace dh
