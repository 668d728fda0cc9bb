/*
 * Keeps timers in a flat list and counts each one down by the game or real part of the step handed
 * to Advance. Callbacks run inside that pass, so nothing is erased or inserted while it lasts:
 * cancelling only sets a flag, and new timers wait in a second list. After the pass the flagged
 * entries are erased and the waiting ones join, to be counted down from the next Advance on.
 */
#include "engine/time/TimerService.h"

#include <algorithm>

namespace Engine {

TimerHandle TimerService::Add(float delay, float period, TimeBase base, std::function<void()> callback,
                              const Object* owner) {
    Timer t{};
    t.id = ++nextId;
    t.base = base;
    t.remaining = std::max(0.0f, delay);
    t.period = period;
    t.callback = std::move(callback);
    if (owner != nullptr) {
        t.hasOwner = true;
        t.owner = owner->GetAnchor();
    }
    (advancing ? added : timers).push_back(std::move(t));
    return {nextId};
}

TimerHandle TimerService::After(float delaySeconds, TimeBase base, std::function<void()> callback, const Object* owner) {
    return Add(delaySeconds, 0.0f, base, std::move(callback), owner);
}

TimerHandle TimerService::Repeat(float periodSeconds, TimeBase base, std::function<void()> callback,
                                 const Object* owner) {
    // A zero period would fire without end within one step.
    const float period = std::max(periodSeconds, 1e-4f);
    return Add(period, period, base, std::move(callback), owner);
}

// Searches the waiting list too, so a timer created inside a callback can be cancelled or paused
// before it joins.
TimerService::Timer* TimerService::FindTimer(TimerHandle handle) {
    for (auto* list : {&timers, &added}) {
        for (auto& t : *list) {
            if (t.id == handle.id && !t.cancelled) return &t;
        }
    }
    return nullptr;
}

const TimerService::Timer* TimerService::FindTimer(TimerHandle handle) const {
    return const_cast<TimerService*>(this)->FindTimer(handle);
}

void TimerService::Cancel(TimerHandle handle) {
    if (Timer* t = FindTimer(handle)) {
        t->cancelled = true;
        t->callback = nullptr;
    }
}

void TimerService::Pause(TimerHandle handle) {
    if (Timer* t = FindTimer(handle)) t->paused = true;
}

void TimerService::Resume(TimerHandle handle) {
    if (Timer* t = FindTimer(handle)) t->paused = false;
}

bool TimerService::IsActive(TimerHandle handle) const {
    const Timer* t = FindTimer(handle);
    // An owner may have died since the last pass flagged its timers, so it is checked here as
    // well.
    return t != nullptr && (!t->hasOwner || (t->owner && t->owner->alive));
}

bool TimerService::IsPaused(TimerHandle handle) const {
    const Timer* t = FindTimer(handle);
    return t != nullptr && t->paused;
}

std::optional<float> TimerService::Remaining(TimerHandle handle) const {
    const Timer* t = FindTimer(handle);
    if (t == nullptr) return std::nullopt;
    return t->remaining;
}

void TimerService::Advance(TimeStep step) {
    advancing = true;
    // Index loop: callbacks may cancel timers (flagged) or add new ones (to `added`).
    for (size_t i = 0; i < timers.size(); ++i) {
        Timer& t = timers[i];
        if (t.cancelled || t.paused) continue;
        if (t.hasOwner && !(t.owner && t.owner->alive)) {
            t.cancelled = true;
            continue;
        }
        const float dt = t.base == TimeBase::Game ? step.game : step.real;
        // A stopped clock holds timers with time left, but one already at zero goes on and fires,
        // so a zero delay works while game time stands still.
        if (dt <= 0.0f && t.remaining > 0.0f) continue;
        t.remaining -= dt;
        while (t.remaining <= 0.0f && !t.cancelled && !t.paused) {
            if (t.period <= 0.0f) {
                // Flagged before the call, so the handle already reads inactive inside its own
                // callback.
                t.cancelled = true;
                auto callback = std::move(timers[i].callback);
                if (callback) callback();
                break;
            }
            // Adding the period keeps the overshoot: with period 0.1 and a step of 0.25, remaining
            // goes to -0.15, -0.05, then 0.05, which makes two calls.
            t.remaining += t.period;
            // Copy: the callback may cancel its own timer, which clears the stored function.
            auto callback = t.callback;
            if (callback) callback();
            if (t.hasOwner && !(t.owner && t.owner->alive)) t.cancelled = true;
        }
    }
    advancing = false;
    std::erase_if(timers, [](const Timer& t) { return t.cancelled; });
    for (auto& t : added) {
        if (!t.cancelled) timers.push_back(std::move(t));
    }
    added.clear();
}

void TimerService::Clear() {
    // Called from a callback, the lists must keep their elements because the pass holds a
    // reference into them. Advance drops the flagged ones when it ends.
    if (advancing) {
        for (auto& t : timers) t.cancelled = true;
        for (auto& t : added) t.cancelled = true;
        return;
    }
    timers.clear();
    added.clear();
}

size_t TimerService::Count() const {
    size_t n = 0;
    for (const auto* list : {&timers, &added}) {
        for (const auto& t : *list) n += t.cancelled ? 0 : 1;
    }
    return n;
}

}  // namespace Engine
