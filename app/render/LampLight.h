#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/render/WorldView.h"

namespace dh {

// A lamp as the world programs take it, in three vec4s: where it is (w 1 for a point or spot, 0
// for a direction, whose xyz then points toward the light), its linear colour times its gain (w one
// over its range squared, 0 for a direction), and a spot's axis (w the cosine of its half angle, -2
// for other lamps).
struct LampValues {
    float position[4];
    float colour[4];
    float direction[4];
};
LampValues LampValuesOf(const LightItem& light, float lampGain, float spotGain);

// The diffuse light of `count` lamps on a point with the unit normal `n`: the sum the world
// programs' Lamp() works out, so a surface lit here looks as one lit on the GPU.
Vector3 LampLight(const LampValues* lamps, int count, Vector3 point, Vector3 n);

// The lamps' light on the vertices of what stands still under lamps that do not change, kept from
// frame to frame: a floor's lamps are fixed, and their light worked out again on every vertex of
// every frame is most of the vertex work of the light-per-vertex levels. An entry is found by a
// hash of everything the light depends on (the shape, its placement, the lamps) and dropped when
// it has not been asked for in a while.
class LampLightCache {
public:
    // The light of each of `count` vertices, `compute` filling it when the key is new.
    template <class Compute>
    const std::vector<Vector3>& Lit(std::uint64_t key, std::size_t count, int frame, Compute&& compute) {
        Entry& e = entries_[key];
        if (e.light.size() != count) {
            e.light.assign(count, Vector3{0, 0, 0});
            compute(e.light);
        }
        e.frame = frame;
        return e.light;
    }
    // Drops what has not been used for `unusedFrames` frames.
    void Trim(int frame, int unusedFrames);
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::vector<Vector3> light;
        int frame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// FNV-1a over raw bytes: the cache's keys.
class KeyHash {
public:
    void Add(const void* data, std::size_t bytes);
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(T));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace dh
