#pragma once
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "app/render/FrameGeometry.h"

namespace dh {

// A 64-bit hash of raw values, eight bytes at a time: the run cache's keys.
class KeyHash {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        std::size_t i = 0;
        for (; i + 8 <= sizeof(T); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        std::uint64_t tail = 0;
        if (i < sizeof(T)) {
            std::memcpy(&tail, bytes + i, sizeof(T) - i);
            Mix(tail);
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    void Mix(std::uint64_t word) {
        // A multiply-xorshift step per word (as in splitmix64): every input bit reaches every output bit.
        hash_ ^= word + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
        hash_ ^= hash_ >> 31;
        hash_ *= 0xbf58476d1ce4e5b9ull;
        hash_ ^= hash_ >> 27;
    }
    std::uint64_t hash_ = 0x243f6a8885a308d3ull;
};

// The world-space runs of what stands still, kept from frame to frame: most of a floor does not
// move, and its vertices placed, textured and lit by the lamps once serve every later frame. A run
// is found by a hash of everything it is made from (the shape, its placement, its surface, its
// lamps), so anything that moves or changes is simply a new run; what has not been asked for in a
// while is dropped.
class RunCache {
public:
    template <class Build>
    const FrameGeometry::Run& Get(std::uint64_t key, int frame, Build&& build) {
        auto [it, fresh] = entries_.try_emplace(key);
        if (fresh) build(it->second.run);
        it->second.frame = frame;
        return it->second.run;
    }
    // Drops what has not been used for more than `unusedFrames` frames.
    void Trim(int frame, int unusedFrames) {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = frame - it->second.frame > unusedFrames ? entries_.erase(it) : std::next(it);
    }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        FrameGeometry::Run run;
        int frame = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace dh
