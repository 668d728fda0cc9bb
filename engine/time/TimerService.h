#pragma once
// One-shot and repeating callbacks in game or real time. Advanced by the runtime once per frame
// (after LateUpdate) with the frame's TimeStep; tests advance it by hand.
#include "engine/core/Object.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

struct TimerHandle {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsValid() const { return id != 0; }
    friend bool operator==(TimerHandle, TimerHandle) = default;
};

class TimerService final {
public:
    TimerService() = default;
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Calls `callback` once after `delaySeconds`. With an owner, the timer is dropped (not
    // called) once the owner is destroyed.
    TimerHandle After(float delaySeconds, TimeBase base, std::function<void()> callback, const Object* owner = nullptr);
    // Calls `callback` every `periodSeconds` (first call one period from now) until cancelled.
    // A step longer than several periods calls it once per elapsed period.
    TimerHandle Repeat(float periodSeconds, TimeBase base, std::function<void()> callback, const Object* owner = nullptr);

    void Cancel(TimerHandle handle);
    void Pause(TimerHandle handle);
    void Resume(TimerHandle handle);
    [[nodiscard]] bool IsActive(TimerHandle handle) const;  // scheduled, paused or not
    [[nodiscard]] bool IsPaused(TimerHandle handle) const;
    // Seconds until the next call; none for an unknown or finished timer.
    [[nodiscard]] std::optional<float> Remaining(TimerHandle handle) const;

    void Advance(TimeStep step);
    void Clear();
    [[nodiscard]] size_t Count() const;

private:
    struct Timer {
        std::uint64_t id;
        TimeBase base;
        float remaining;
        float period;  // 0 for one-shot
        bool paused = false;
        bool cancelled = false;
        bool hasOwner = false;
        std::shared_ptr<detail::Anchor> owner;
        std::function<void()> callback;
    };
    Timer* FindTimer(TimerHandle handle);
    const Timer* FindTimer(TimerHandle handle) const;
    TimerHandle Add(float delay, float period, TimeBase base, std::function<void()> callback, const Object* owner);

    std::vector<Timer> timers;
    std::vector<Timer> added;  // scheduled during Advance; joins afterwards
    std::uint64_t nextId = 0;
    bool advancing = false;
};

}  // namespace Engine
