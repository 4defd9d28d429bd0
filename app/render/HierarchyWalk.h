#pragma once
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace dh {

// What a pass over the scene's objects derives down the hierarchy (a world matrix, whether an
// object is active, the canvas it is on), kept for the ancestors of the object at hand. Objects
// come in scene order, where an object follows its parent and its parent's earlier children, so
// the parent's record is on the stack when the child comes: each object's record costs one step
// from its parent's instead of a walk up the whole chain. An object whose parent the stack does
// not hold (one moved under a later object at run time) gets nullptr, and the caller works its
// record out from the chain itself.
template <class Record>
class HierarchyWalk {
public:
    void Clear() { stack_.clear(); }
    // The record of the object's parent, if the stack holds it; drops the records of objects that
    // are no ancestor of this one.
    const Record* ParentOf(const GameObject& object) {
        const GameObject* parent = object.Parent();
        while (!stack_.empty() && stack_.back().first != parent) stack_.pop_back();
        return stack_.empty() ? nullptr : &stack_.back().second;
    }
    // Keeps the record of an object whose children may follow.
    void Push(const GameObject& object, Record record) {
        if (!object.transform.Children().empty()) stack_.emplace_back(&object, std::move(record));
    }

private:
    std::vector<std::pair<const GameObject*, Record>> stack_;
};

}  // namespace dh
