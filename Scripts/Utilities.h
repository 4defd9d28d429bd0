#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace dh {

// Small helpers kept with the game's code: angle and vector conversions, a thrown object's arc,
// and typed access to the stored preferences.
struct Utilities {
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int value) { return value != 0; }
    // Degrees to the unit vector (cos, sin, 0) in the x-y plane.
    static Vector3 GetVectorFromAngle(float angleDeg);
    // A vector's heading in the x-y plane, in degrees in [0, 360).
    static float GetAngleFromVectorFloat(Vector3 dir);
    // Degrees to the unit vector (sin, 0, cos) on the ground plane; 0 is forward (+z).
    static Vector3 DirFromAngle(float angleDeg);
    // The index of the highest set bit of a layer mask, -1 for an empty mask.
    static int LayermaskToLayer(int layerMask);
    // 21 points from begin to end: x and z in 20 equal steps, y = sin(i / 20 * pi) * height.
    static std::vector<Vector3> GetTrajectoryParabola(Vector3 begin, Vector3 end, float height);

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    // Stored as the integer 1 or 0; any non-zero integer reads back as true.
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool fallback = false);
};

}  // namespace dh
