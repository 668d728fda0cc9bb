#pragma once
// Event<Args...>: a callback list called synchronously in subscription order.
// A handler may subscribe or unsubscribe anything (itself included) while the event is being
// raised: a handler removed during the call is not called afterwards, a handler added during the
// call is first called by the next Raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

using SubscriptionId = std::uint64_t;

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(SubscriptionId id) = 0;
};
}  // namespace detail

// Unsubscribes when destroyed or reset; safe when the event died first.
class Subscription final {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> eventCore, SubscriptionId subscriptionId)
        : core(std::move(eventCore)), id(subscriptionId) {}
    Subscription(Subscription&& other) noexcept : core(std::move(other.core)), id(std::exchange(other.id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core = std::move(other.core);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto c = core.lock(); c && id != 0) c->Remove(id);
        core.reset();
        id = 0;
    }
    // Keeps the handler subscribed for the event's whole life.
    void Release() {
        core.reset();
        id = 0;
    }
    [[nodiscard]] bool IsActive() const { return id != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::EventCore> core;
    SubscriptionId id = 0;
};

template <typename... Args>
class Event final {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Adds a handler; the id removes it again.
    SubscriptionId Add(Handler handler) {
        const SubscriptionId id = ++core->nextId;
        core->entries.push_back({id, std::move(handler)});
        return id;
    }
    void Remove(SubscriptionId id) { core->Remove(id); }
    // Adds a handler owned by the returned token.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const SubscriptionId id = Add(std::move(handler));
        return Subscription(core, id);
    }
    void Clear() {
        for (auto& e : core->entries) e.id = 0;
        core->dirty = true;
        core->Compact();
    }

    void Raise(Args... args) {
        // Hold the core: a handler may destroy the object that owns this event.
        std::shared_ptr<Core> keep = core;
        ++keep->depth;
        const size_t count = keep->entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (keep->entries[i].id == 0) continue;
            // Copy: the handler may add entries and move the vector.
            Handler h = keep->entries[i].handler;
            h(args...);
        }
        --keep->depth;
        keep->Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (const auto& e : core->entries) n += e.id != 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };
    struct Core final : detail::EventCore {
        std::vector<Entry> entries;
        SubscriptionId nextId = 0;
        int depth = 0;
        bool dirty = false;
        void Remove(SubscriptionId id) override {
            for (auto& e : entries) {
                if (e.id == id) {
                    e.id = 0;
                    dirty = true;
                    break;
                }
            }
            Compact();
        }
        void Compact() {
            if (depth > 0 || !dirty) return;
            std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
            dirty = false;
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace Engine
