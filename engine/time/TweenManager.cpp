/*
 * Runs tweens out of pooled slots that handles address by index and generation. Creation fills a
 * slot and lists its index; Advance steps each running slot through its delay, the reading of its
 * start value, and easing into the target or setter. Callbacks may start, kill or complete tweens
 * during that pass, so a state change only marks the slot, and new tweens wait in a second list.
 * When the pass ends, finished slots are released, which raises their generation and so turns old
 * handles inactive. The TweenCase methods at the end look their slot up again on each call.
 */
#include "engine/time/TweenManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/time/EaseCurve.h"

#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr std::uint32_t ChunkBits = 8;
constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

Vector4 FromQuat(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// The constructor takes w first, while the vector stores it last; FromQuat and this must stay a
// matching pair.
Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }
Vector4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
Vector4 FromVector3(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }

}  // namespace

// Hot fields first: Advance reads the first few dozen bytes of every running slot.
struct TweenManager::Slot {
    State state = State::Free;
    Kind kind = Kind::Call;
    TimeBase base = TimeBase::Game;
    Ease::Type ease = Ease::Type::Linear;
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool moving = false;  // delay over, start value read
    bool lastCompleted = false;
    // Starts above lastGeneration, so a slot that has not held a tween yet has no earlier one to
    // report. Release raises it by one each time the slot is freed.
    std::uint32_t generation = 1;
    std::uint32_t lastGeneration = 0;  // the tween this slot held before, for IsCompleted
    std::int32_t loops = 1;            // -1: endless
    float duration = 0.0f;
    float delay = 0.0f;  // left to wait
    float elapsed = 0.0f;
    // One layout serves the value kinds: a float uses x, a vector xyz, a colour rgba and a
    // quaternion xyzw. The unused parts stay 0.
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    void* target = nullptr;  // float*, Vector3*, Color* or Transform*, by kind
    std::shared_ptr<detail::Anchor> targetLife;  // transform tweens: the transform's
    std::shared_ptr<detail::Anchor> owner;
    std::shared_ptr<const EaseCurve> curve;
    std::function<void(const Vector4&)> setter;
    std::function<Vector4()> getter;
    std::function<bool()> isDone;
    std::function<void()> onComplete;
};

// Handles share this anchor. It outlives the manager as long as a handle holds it, so a handle can
// find out that its manager pointer is no longer usable.
TweenManager::TweenManager() : life(std::make_shared<detail::Anchor>()) {}

TweenManager::~TweenManager() {
    life->alive = false;
    // Callbacks die with the slots; nothing is called.
}

// The high bits pick the chunk and the low 8 bits the slot: index 600 is chunk 2, slot 88. Chunks
// are separate arrays, so growing the pool does not move existing slots, and a Slot reference held
// across a callback stays valid.
TweenManager::Slot& TweenManager::SlotAt(std::uint32_t index) const {
    return chunks[index >> ChunkBits][index & (ChunkSize - 1)];
}

// Returns null once the slot was released, since its generation has moved on. A slot that is
// finished or killed but not yet released is still found, so callers that need a running tween
// must check the state as well.
TweenManager::Slot* TweenManager::Lookup(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slotCount) return nullptr;
    Slot& s = SlotAt(index);
    return s.generation == generation && s.state != State::Free ? &s : nullptr;
}

void TweenManager::AddChunk() {
    // Indices are 32 bits wide, and the check keeps slotCount + ChunkSize from wrapping around.
    ENGINE_ASSERT(slotCount <= std::numeric_limits<std::uint32_t>::max() - ChunkSize, "tween slots exhausted");
    chunks.push_back(std::make_unique<Slot[]>(ChunkSize));
    // Pushed in reverse so a chunk's slots are handed out in ascending order (locality).
    for (std::uint32_t i = 0; i < ChunkSize; ++i) freeSlots.push_back(slotCount + ChunkSize - 1 - i);
    slotCount += ChunkSize;
}

void TweenManager::Reserve(size_t count) {
    while (freeSlots.size() < count) AddChunk();
    running.reserve(running.size() + count);
}

// Takes a free slot and resets the plain fields. Owner, curve and callables are not reset here,
// because Release emptied them when the slot was last freed. The kind-specific target and end
// value are filled in by the caller before any step can see the slot.
TweenCase TweenManager::Create(Kind kind, float durationSeconds, const Object* owner) {
    if (freeSlots.empty()) AddChunk();
    const std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    Slot& s = SlotAt(index);
    s.state = State::Running;
    s.kind = kind;
    s.base = TimeBase::Game;
    s.ease = Ease::Type::Linear;
    s.loopType = LoopType::Restart;
    s.paused = false;
    s.moving = false;
    s.loops = 1;
    // NaN or negative durations finish at once rather than never.
    s.duration = durationSeconds > 0.0f ? durationSeconds : 0.0f;
    s.delay = 0.0f;
    s.elapsed = 0.0f;
    s.target = nullptr;
    if (owner != nullptr) s.owner = owner->GetAnchor();
    (advancing ? started : running).push_back(index);
    // The handle carries the slot's present generation, which ties it to this tween and not to
    // later users of the slot.
    return TweenCase(*this, life, index, s.generation);
}

// A getter, if there is one, overwrites `from` when movement starts; without one the given `from`
// stands.
TweenCase TweenManager::CreateSetter(Vector4 from, Vector4 to, float durationSeconds, std::function<Vector4()> getter,
                                     std::function<void(const Vector4&)> setter, const Object* owner) {
    TweenCase c = Create(Kind::Setter, durationSeconds, owner);
    Slot& s = SlotAt(c.index);
    s.from = from;
    s.to = to;
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    return c;
}

// The target is a raw pointer, so the transform's anchor is kept beside it and checked before each
// step. The owner stays free for SetOwner.
TweenCase TweenManager::CreateTransform(Kind kind, Transform& transform, Vector4 to, float durationSeconds) {
    TweenCase c = Create(kind, durationSeconds, nullptr);
    Slot& s = SlotAt(c.index);
    s.target = &transform;
    s.targetLife = transform.GetAnchor();
    s.to = to;
    return c;
}

// ---------------------------------------------------------------- creation

TweenCase TweenManager::To(float& value, float to, float durationSeconds, const Object* owner) {
    TweenCase c = Create(Kind::FloatRef, durationSeconds, owner);
    Slot& s = SlotAt(c.index);
    s.target = &value;
    s.to = Vector4(to, 0.0f, 0.0f, 0.0f);
    return c;
}

TweenCase TweenManager::To(Vector3& value, Vector3 to, float durationSeconds, const Object* owner) {
    TweenCase c = Create(Kind::Vector3Ref, durationSeconds, owner);
    Slot& s = SlotAt(c.index);
    s.target = &value;
    s.to = FromVector3(to);
    return c;
}

TweenCase TweenManager::To(Color& value, Color to, float durationSeconds, const Object* owner) {
    TweenCase c = Create(Kind::ColorRef, durationSeconds, owner);
    Slot& s = SlotAt(c.index);
    s.target = &value;
    s.to = FromColor(to);
    return c;
}

TweenCase TweenManager::Float(float from, float to, float durationSeconds, std::function<void(float)> setter,
                              const Object* owner) {
    return CreateSetter(Vector4(from, 0, 0, 0), Vector4(to, 0, 0, 0), durationSeconds, nullptr,
                        [set = std::move(setter)](const Vector4& v) { if (set) set(v.x); }, owner);
}

TweenCase TweenManager::Float(std::function<float()> getter, float to, float durationSeconds,
                              std::function<void(float)> setter, const Object* owner) {
    std::function<Vector4()> read;
    if (getter) read = [get = std::move(getter)] { return Vector4(get(), 0, 0, 0); };
    // `from` is preset to the end value, so with an empty getter the setter receives `to`
    // throughout and not a value left behind by the slot's previous tween.
    return CreateSetter(Vector4(to, 0, 0, 0), Vector4(to, 0, 0, 0), durationSeconds, std::move(read),
                        [set = std::move(setter)](const Vector4& v) { if (set) set(v.x); }, owner);
}

TweenCase TweenManager::Vector(Vector3 from, Vector3 to, float durationSeconds, std::function<void(Vector3)> setter,
                               const Object* owner) {
    return CreateSetter(FromVector3(from), FromVector3(to), durationSeconds, nullptr,
                        [set = std::move(setter)](const Vector4& v) { if (set) set(ToVector3(v)); }, owner);
}

TweenCase TweenManager::Vector(std::function<Vector3()> getter, Vector3 to, float durationSeconds,
                               std::function<void(Vector3)> setter, const Object* owner) {
    std::function<Vector4()> read;
    if (getter) read = [get = std::move(getter)] { return FromVector3(get()); };
    return CreateSetter(FromVector3(to), FromVector3(to), durationSeconds, std::move(read),
                        [set = std::move(setter)](const Vector4& v) { if (set) set(ToVector3(v)); }, owner);
}

TweenCase TweenManager::ColorTo(Color from, Color to, float durationSeconds, std::function<void(const Color&)> setter,
                                const Object* owner) {
    return CreateSetter(FromColor(from), FromColor(to), durationSeconds, nullptr,
                        [set = std::move(setter)](const Vector4& v) { if (set) set(ToColor(v)); }, owner);
}

TweenCase TweenManager::ColorTo(std::function<Color()> getter, Color to, float durationSeconds,
                                std::function<void(const Color&)> setter, const Object* owner) {
    std::function<Vector4()> read;
    if (getter) read = [get = std::move(getter)] { return FromColor(get()); };
    return CreateSetter(FromColor(to), FromColor(to), durationSeconds, std::move(read),
                        [set = std::move(setter)](const Vector4& v) { if (set) set(ToColor(v)); }, owner);
}

TweenCase TweenManager::Position(Transform& transform, Vector3 to, float durationSeconds) {
    return CreateTransform(Kind::Position, transform, FromVector3(to), durationSeconds);
}

TweenCase TweenManager::LocalPosition(Transform& transform, Vector3 to, float durationSeconds) {
    return CreateTransform(Kind::LocalPosition, transform, FromVector3(to), durationSeconds);
}

TweenCase TweenManager::Scale(Transform& transform, Vector3 to, float durationSeconds) {
    return CreateTransform(Kind::LocalScale, transform, FromVector3(to), durationSeconds);
}

TweenCase TweenManager::Rotation(Transform& transform, Quaternion to, float durationSeconds) {
    // Normalized once here because Apply hands the end rotation to slerp, which expects unit
    // quaternions.
    return CreateTransform(Kind::Rotation, transform, FromQuat(glm::normalize(to)), durationSeconds);
}

TweenCase TweenManager::LocalRotation(Transform& transform, Quaternion to, float durationSeconds) {
    return CreateTransform(Kind::LocalRotation, transform, FromQuat(glm::normalize(to)), durationSeconds);
}

TweenCase TweenManager::DelayedCall(float delaySeconds, std::function<void()> call, TimeBase base, const Object* owner) {
    // The wait is stored as the duration, not as the delay, so SetDelay adds to it: 0.5 s with a
    // delay of 1 s calls after 1.5 s.
    TweenCase c = Create(Kind::Call, delaySeconds, owner);
    Slot& s = SlotAt(c.index);
    s.base = base;
    // The call itself occupies the on-complete field, so Finish runs it, and a later OnComplete on
    // the handle replaces it.
    s.onComplete = std::move(call);
    return c;
}

TweenCase TweenManager::WaitUntil(std::function<bool()> isDone, TimeBase base, const Object* owner) {
    // The duration is only a filler: Step polls the predicate for this kind and returns before it
    // touches the elapsed time.
    TweenCase c = Create(Kind::Until, std::numeric_limits<float>::max(), owner);
    Slot& s = SlotAt(c.index);
    s.base = base;
    s.isDone = std::move(isDone);
    return c;
}

// ---------------------------------------------------------------- running

bool TweenManager::TargetsAlive(const Slot& s) {
    // A missing anchor counts as alive. A tween on a plain reference without an owner therefore
    // has no lifetime check at all.
    if (s.owner && !s.owner->alive) return false;
    if (s.targetLife && !s.targetLife->alive) return false;
    return true;
}

float TweenManager::FinalProgress(const Slot& s) {
    // A yoyo with an even number of rounds ends on its way back, at the start.
    return s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0 ? 0.0f : 1.0f;
}

// Reads the start value at the first moving step, not at creation. A tween that waited out a delay
// thus begins from where its target is by then, without a jump.
void TweenManager::CaptureStart(Slot& s) {
    switch (s.kind) {
        case Kind::FloatRef:
            s.from = Vector4(*static_cast<float*>(s.target), 0, 0, 0);
            break;
        case Kind::Vector3Ref:
            s.from = FromVector3(*static_cast<Vector3*>(s.target));
            break;
        case Kind::ColorRef:
            s.from = FromColor(*static_cast<Color*>(s.target));
            break;
        case Kind::Setter:
            // User code runs here and may kill this tween, which is why both callers check the
            // state again afterwards.
            if (s.getter) s.from = s.getter();
            break;
        case Kind::Position:
            s.from = FromVector3(static_cast<Transform*>(s.target)->Position());
            break;
        case Kind::LocalPosition:
            s.from = FromVector3(static_cast<Transform*>(s.target)->LocalPosition());
            break;
        case Kind::LocalScale:
            s.from = FromVector3(static_cast<Transform*>(s.target)->LocalScale());
            break;
        case Kind::Rotation:
            s.from = FromQuat(static_cast<Transform*>(s.target)->Rotation());
            break;
        case Kind::LocalRotation:
            s.from = FromQuat(static_cast<Transform*>(s.target)->LocalRotation());
            break;
        case Kind::Call:
        case Kind::Until:
            break;
    }
}

// Writes the blend for eased progress `e`: from 2 to 10, 0.25 gives 4 and 1.1 gives 10.8. Callers
// must have checked the lifetimes and captured the start first.
void TweenManager::Apply(Slot& s, float e) {
    // Unclamped blends: back eases overshoot past both ends on purpose.
    const Vector4 v = s.from + (s.to - s.from) * e;
    switch (s.kind) {
        case Kind::FloatRef:
            *static_cast<float*>(s.target) = v.x;
            break;
        case Kind::Vector3Ref:
            *static_cast<Vector3*>(s.target) = ToVector3(v);
            break;
        case Kind::ColorRef:
            *static_cast<Color*>(s.target) = ToColor(v);
            break;
        case Kind::Setter:
            s.setter(v);
            break;
        case Kind::Position:
            static_cast<Transform*>(s.target)->SetPosition(ToVector3(v));
            break;
        case Kind::LocalPosition:
            static_cast<Transform*>(s.target)->SetLocalPosition(ToVector3(v));
            break;
        case Kind::LocalScale:
            static_cast<Transform*>(s.target)->SetLocalScale(ToVector3(v));
            break;
        // Rotations leave the componentwise blend unused and slerp between the two quaternions,
        // which turns along the shorter arc. The result is normalized again to remove rounding
        // drift.
        case Kind::Rotation:
            static_cast<Transform*>(s.target)->SetRotation(
                glm::normalize(glm::slerp(ToQuat(s.from), ToQuat(s.to), e)));
            break;
        case Kind::LocalRotation:
            static_cast<Transform*>(s.target)->SetLocalRotation(
                glm::normalize(glm::slerp(ToQuat(s.from), ToQuat(s.to), e)));
            break;
        case Kind::Call:
        case Kind::Until:
            break;
    }
}

void TweenManager::Finish(Slot& s) {
    // Set before the callback runs, so inside it the handle already reads completed, and a Kill or
    // Complete there does nothing.
    s.state = State::Completed;
    // Moved out: the callback may start tweens, kill this one's handle or clear the manager.
    std::function<void()> callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    if (callback) callback();
}

// Order matters here: lifetimes come before anything touches the target, then the delay uses up
// its share of the time, then the start value is read, and only then does the tween move.
void TweenManager::Step(Slot& s, TimeStep step) {
    if (!TargetsAlive(s)) {
        s.state = State::Killed;
        return;
    }
    float dt = s.base == TimeBase::Game ? step.game : step.real;
    // Written as a negation so that a NaN step is treated like a stopped clock.
    if (!(dt > 0.0f)) {
        // A stopped clock holds every tween with time left; one with none finishes anyway
        // (a zero-second delayed call still runs on the next frame).
        const bool timeLeft = s.delay > 0.0f || s.kind == Kind::Until || s.loops < 0 ||
                              s.elapsed < s.duration * static_cast<float>(s.loops);
        if (timeLeft) return;
        dt = 0.0f;
    }
    if (s.delay > 0.0f) {
        s.delay -= dt;
        if (s.delay > 0.0f) return;
        // Time beyond the delay goes into the movement: with 0.1 s left to wait and a step of 0.25
        // s, the tween moves by 0.15 s in this same step.
        dt = -s.delay;
        s.delay = 0.0f;
    }
    if (!s.moving) {
        // Set before the start value is read, so it is read only once, and from here on SetDelay
        // has no effect.
        s.moving = true;
        CaptureStart(s);
        if (s.state != State::Running) return;  // the getter killed it
    }
    if (s.kind == Kind::Until) {
        // An empty predicate counts as done. The predicate may also kill its own tween, and then
        // the on-complete must not run.
        if (!s.isDone || s.isDone()) {
            if (s.state == State::Running) Finish(s);
        }
        return;
    }
    if (s.kind == Kind::Call) {
        s.elapsed += dt;
        if (s.elapsed >= s.duration) Finish(s);
        return;
    }

    s.elapsed += dt;
    bool finished = false;
    float t = 1.0f;
    // Handled first because the branches below divide by the duration. Such a tween ends in one
    // step whatever its loop count, even an endless one.
    if (s.duration <= 0.0f) {
        finished = true;
        t = FinalProgress(s);
    } else if (s.loops == 1) {
        // At the end t keeps its initial 1, so the tween lands on its end and does not overshoot
        // with the frame time.
        if (s.elapsed >= s.duration) {
            finished = true;
        } else {
            t = s.elapsed / s.duration;
        }
    } else {
        // Splits elapsed time into whole rounds and a fraction. With a duration of 2 and 2.5
        // elapsed, round is 1 and t is 0.25; a yoyo runs odd rounds backwards and gets 0.75.
        float round = std::floor(s.elapsed / s.duration);
        if (s.loops > 0 && round >= static_cast<float>(s.loops)) {
            finished = true;
            t = FinalProgress(s);
        } else {
            // Rounds are removed in pairs so that odd stays odd. With a duration of 2 and 11
            // elapsed, round is 5; two pairs take off 8 s, leaving 3 s in round 1 and t at 0.5.
            if (s.loops < 0 && round >= 2.0f) {
                // Endless: keep the clock small (and the yoyo direction) so precision holds.
                const float pairs = std::floor(round * 0.5f);
                s.elapsed -= pairs * 2.0f * s.duration;
                round -= pairs * 2.0f;
            }
            t = (s.elapsed - round * s.duration) / s.duration;
            if (s.loopType == LoopType::Yoyo && static_cast<int>(round) % 2 == 1) t = 1.0f - t;
        }
    }
    // A curve wins over the ease. On the last step this writes the final value before Finish, so
    // the on-complete sees the target at its end.
    Apply(s, s.curve ? s.curve->Evaluate(t) : Ease::Evaluate(s.ease, t));
    // The setter may have killed or completed the tween, and its on-complete must not run after
    // that.
    if (finished && s.state == State::Running) Finish(s);
}

// Ends the tween at once, even if it is paused or still waiting for its delay. Calls and waits
// have no value to write and go straight to Finish.
void TweenManager::CompleteNow(Slot& s) {
    if (s.state != State::Running) return;
    if (!TargetsAlive(s)) {
        s.state = State::Killed;
        return;
    }
    if (s.kind != Kind::Call && s.kind != Kind::Until) {
        // The start is needed even for a jump to the end, because a yoyo with an even round count
        // finishes on it.
        if (!s.moving) {
            s.moving = true;
            CaptureStart(s);
            if (s.state != State::Running) return;
        }
        const float t = FinalProgress(s);
        Apply(s, s.curve ? s.curve->Evaluate(t) : Ease::Evaluate(s.ease, t));
        if (s.state != State::Running) return;
    }
    Finish(s);
}

// First steps the tweens, then sorts them out. No slot is freed during the first part, so indices
// and references stay good while callbacks run. Tweens started in the pass get their first step in
// the next one.
void TweenManager::Advance(TimeStep step) {
    ENGINE_ASSERT(!advancing, "TweenManager::Advance called from inside a tween callback");
    advancing = true;
    // Index loop over a fixed count: tweens started meanwhile wait in `started`.
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = SlotAt(running[i]);
        if (s.state == State::Running && !s.paused) Step(s, step);
    }
    advancing = false;

    // Compacts in place: running indices slide forward in their old order and the others are
    // released. This also collects tweens killed or completed through a handle since the last
    // pass.
    size_t kept = 0;
    for (size_t i = 0; i < running.size(); ++i) {
        const std::uint32_t index = running[i];
        if (SlotAt(index).state == State::Running) {
            running[kept++] = index;
        } else {
            Release(index);
        }
    }
    running.resize(kept);
    // A tween may have been killed or completed in the same pass that started it, so it is
    // released here without ever joining the running list.
    for (const std::uint32_t index : started) {
        if (SlotAt(index).state == State::Running) {
            running.push_back(index);
        } else {
            Release(index);
        }
    }
    started.clear();
}

// Records how the tween ended, then raises the generation so that existing handles stop matching.
// The slot must already be out of the lists, or about to be dropped from them, since its index can
// be handed out again at once.
void TweenManager::Release(std::uint32_t index) {
    Slot& s = SlotAt(index);
    s.lastGeneration = s.generation;
    s.lastCompleted = s.state == State::Completed;
    ++s.generation;
    s.state = State::Free;
    // Anchors and callables are let go now and not at reuse, so captured objects do not linger in
    // an idle slot.
    s.target = nullptr;
    s.targetLife.reset();
    s.owner.reset();
    s.curve.reset();
    s.setter = nullptr;
    s.getter = nullptr;
    s.isDone = nullptr;
    s.onComplete = nullptr;
    freeSlots.push_back(index);
}

void TweenManager::Clear() {
    for (auto* list : {&running, &started}) {
        for (const std::uint32_t index : *list) {
            Slot& s = SlotAt(index);
            // Only running tweens are marked killed; one that has already completed keeps that
            // result for IsCompleted. No on-complete is called.
            if (s.state == State::Running) s.state = State::Killed;
        }
    }
    if (advancing) return;  // the pass in progress frees them when it ends
    for (auto* list : {&running, &started}) {
        for (const std::uint32_t index : *list) Release(index);
        list->clear();
    }
}

// Counts paused and delayed tweens too, but not those that ended and still wait for release.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&running, &started}) {
        for (const std::uint32_t index : *list) n += SlotAt(index).state == State::Running ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------- the handle

bool TweenCase::IsActive() const {
    const TweenManager* m = Manager();
    const TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr;
    return s != nullptr && s->state == TweenManager::State::Running;
}

bool TweenCase::IsCompleted() const {
    const TweenManager* m = Manager();
    if (m == nullptr || index >= m->slotCount) return false;
    const TweenManager::Slot& s = m->SlotAt(index);
    // Until release the answer is in the slot's state; afterwards it is in the record of the last
    // tween. That record covers one generation, so it is lost when the slot's next tween is
    // released.
    if (s.generation == generation) return s.state == TweenManager::State::Completed;
    return s.lastGeneration == generation && s.lastCompleted;
}

bool TweenCase::IsPaused() const {
    const TweenManager* m = Manager();
    const TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr;
    return s != nullptr && s->state == TweenManager::State::Running && s->paused;
}

void TweenCase::Kill(bool complete) {
    TweenManager* m = Manager();
    TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr;
    if (s == nullptr || s->state != TweenManager::State::Running) return;
    if (complete) {
        m->CompleteNow(*s);
    } else {
        // Only marks the slot. The next clean-up in Advance frees it, so this can be called from
        // the tween's own callbacks.
        s->state = TweenManager::State::Killed;
    }
}

void TweenCase::Complete() { Kill(true); }

void TweenCase::Pause() {
    TweenManager* m = Manager();
    // A paused slot is not stepped at all, so its delay stands still too.
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) s->paused = true;
}

void TweenCase::Resume() {
    TweenManager* m = Manager();
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) s->paused = false;
}

TweenCase& TweenCase::SetEase(Ease::Type ease) {
    TweenManager* m = Manager();
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) {
        s->ease = ease;
        // A curve would take precedence over the ease in Step, so it is dropped for the new ease
        // to show.
        s->curve.reset();
    }
    return *this;
}

TweenCase& TweenCase::SetCurve(const EaseCurve& curve) { return SetCurve(std::make_shared<const EaseCurve>(curve)); }

TweenCase& TweenCase::SetCurve(std::shared_ptr<const EaseCurve> curve) {
    TweenManager* m = Manager();
    // A null pointer removes the curve and brings the stored ease back into use.
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) s->curve = std::move(curve);
    return *this;
}

TweenCase& TweenCase::SetDelay(float seconds) {
    TweenManager* m = Manager();
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr; s && !s->moving) {
        // Replaces what is left of an earlier delay and does not add to it. Negative and NaN
        // values become 0.
        s->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

TweenCase& TweenCase::SetTimeBase(TimeBase base) {
    TweenManager* m = Manager();
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) s->base = base;
    return *this;
}

TweenCase& TweenCase::SetLoops(int loops, LoopType type) {
    TweenManager* m = Manager();
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) {
        // Any negative count becomes -1 and 0 becomes one round. Elapsed time is kept, so a change
        // made while running is measured from the original start.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

TweenCase& TweenCase::OnComplete(std::function<void()> callback) {
    TweenManager* m = Manager();
    TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr;
    // Holds one callback, so a second call replaces the first. After the tween has ended the
    // callback is dropped without being called.
    if (s != nullptr && s->state == TweenManager::State::Running) {
        s->onComplete = std::move(callback);
    }
    return *this;
}

TweenCase& TweenCase::SetOwner(const Object& owner) {
    TweenManager* m = Manager();
    // Replaces an owner given at creation; a transform's own anchor is kept separately and still
    // counts.
    if (TweenManager::Slot* s = m ? m->Lookup(index, generation) : nullptr) s->owner = owner.GetAnchor();
    return *this;
}

}  // namespace Engine
