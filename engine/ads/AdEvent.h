#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"

namespace dh {

// The subscribers of one event of the advertising service. Each subscription names the component
// it belongs to, so that the component can drop all of its own at once when it goes, and so that
// a handler that throws is reported against that component like any other call into it.
// Subscribing the same handler twice makes two subscriptions: each is called.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Component* owner, std::string handlerName, Handler handler) {
        entries_.push_back({nextId_++, owner, owner ? LifeOf(owner) : std::weak_ptr<int>(), std::move(handlerName),
                            std::move(handler)});
    }

    // Removes every subscription of the owner.
    void Unsubscribe(const Component* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }

    std::size_t Count() const { return entries_.size(); }
    std::size_t CountOf(const Component* owner) const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; }));
    }

    // Calls the subscribers in the order they subscribed. A handler may subscribe or unsubscribe
    // others: those added now wait for the next raise, those removed are not called.
    void Raise(const Args&... args) {
        std::vector<Entry> snapshot = entries_;
        for (Entry& e : snapshot) {
            if (!StillSubscribed(e.id)) continue;
            // A component that is gone is never called, even if it forgot to unsubscribe.
            if (e.owner && e.life.expired()) {
                std::erase_if(entries_, [&](const Entry& x) { return x.id == e.id; });
                continue;
            }
            Guarded(e.owner, e.handlerName, [&] { e.handler(args...); });
        }
    }

private:
    struct Entry {
        long id;
        const Component* owner;
        std::weak_ptr<int> life;
        std::string handlerName;
        Handler handler;
    };
    bool StillSubscribed(long id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    long nextId_ = 1;
};

}  // namespace dh
