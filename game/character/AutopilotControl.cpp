/*
 * Works out one flat movement direction per tick and holds it for the character to read. Tick
 * checks that the pilot may act, Decide refills the lists from the links and picks a goal by
 * priority, and SteerTowards or Strafe turns that goal into a direction. Dodge can then override
 * the result, or WatchStuck can swap it for a detour, before SetInput publishes it. The path, the
 * orbit sign and the timers carry over from tick to tick. A zero vector stands for no movement
 * throughout.
 */
#include "game/character/AutopilotControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/Control.h"
#include "game/character/EnemyDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kelvarin::Strandfire {

using Engine::Vector3;
namespace M = Engine::Math;

namespace {

constexpr std::uint64_t DefaultSeed = 0xA5701107u;
// Below this a direction has no direction.
constexpr float TinyLength = 1e-4f;

// Gives a unit vector on the ground plane, or exactly zero when the input is too short to
// normalise. Callers read zero as no wish to move, so it must not turn into a tiny or NaN vector.
Vector3 FlatDirection(Vector3 v) {
    const Vector3 flat = M::Flat(v);
    const float length = M::Magnitude(flat);
    return length > TinyLength ? flat / length : Vector3{0.0f};
}

// A quarter turn to the left seen from above (y up, z forward, x right).
Vector3 Left(Vector3 direction) { return {-direction.z, 0.0f, direction.x}; }

float FlatSqrDistance(Vector3 a, Vector3 b) { return M::SqrMagnitude(M::Flat(a - b)); }

// The strict comparison keeps the earliest of equally near points. An empty list also yields 0, so
// callers check for emptiness before they index with the result.
size_t Nearest(const std::vector<Vector3>& points, Vector3 position) {
    size_t best = 0;
    float bestSqr = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = FlatSqrDistance(points[i], position);
        if (d < bestSqr) {
            bestSqr = d;
            best = i;
        }
    }
    return best;
}

// Clears even when the hook is empty, otherwise last tick's entries would be taken for present
// ones.
template <typename T, typename Hook>
void Fill(std::vector<T>& list, const Hook& hook) {
    list.clear();
    if (hook) hook(list);
}

}  // namespace

// Seeds before the first draw, because the sign and the first switch time both come from the
// generator. Later draws move the same sequence on, so adding or reordering draws changes the
// moves a given seed produces.
void AutopilotControl::SetSeed(std::uint64_t seed) {
    random.Seed(seed);
    orbitSign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    NextOrbitSwitch();
}

// Replaces a seed set before waking, so a caller's own SetSeed has to come afterwards.
void AutopilotControl::Awake() {
    SetSeed(DefaultSeed);
    if (becomeCurrentControl) Control::SetCurrentControl(this);
}

void AutopilotControl::OnDestroy() {
    // Clears the slot only while this pilot still holds it, so a control that has taken over since
    // stays in place.
    if (Control::CurrentControl() == this) Control::SetCurrentControl(nullptr);
}

void AutopilotControl::Update() {
    if (tickInUpdate) Tick(GetRuntime().GetTime().deltaTime);
}

void AutopilotControl::EnableMovementControl() { controlEnabled = true; }

void AutopilotControl::DisableMovementControl() {
    controlEnabled = false;
    // Resets at once, so the character reads zero input without waiting for the next Tick.
    ResetControl();
}

// Expects a freshly filled list and cuts it down to what is still worth chasing; an emptied list
// makes Decide go on to the chest zones or the exit. Two clocks work here, one for the current
// goal and one for the collecting as a whole.
void AutopilotControl::DropGivenUpPickups(float dt) {
    const float nearSqr = settings.pickupSameDistance * settings.pickupSameDistance;
    const auto isGivenUp = [&](Vector3 p) {
        return std::any_of(givenUpPickups.begin(), givenUpPickups.end(),
                           [&](Vector3 g) { return FlatSqrDistance(g, p) < nearSqr; });
    };
    pickups.erase(std::remove_if(pickups.begin(), pickups.end(), isGivenUp), pickups.end());
    if (pickups.empty() || collectAbandoned) {
        pickups.clear();
        pickupChaseSeconds = 0.0f;
        return;
    }
    // A list shorter than at the last pass counts as progress and restarts the overall clock.
    if (pickups.size() < collectCount) collectSeconds = 0.0f;
    collectCount = pickups.size();
    collectSeconds += dt;
    if (collectSeconds >= settings.collectGiveUpSeconds) {
        collectAbandoned = true;
        pickups.clear();
        return;
    }
    // One that lies where the character cannot get (on a wall, off the floor) is left to the
    // exit's auto-pick after a while.
    const Vector3 position = CharacterBehaviour::Instance()->GetTransform().Position();
    const Vector3 goal = pickups[Nearest(pickups, position)];
    // The goal is compared with where it was when the chase began, so small shifts keep the clock
    // running: with a same-distance of 0.5, a move of 0.3 does not restart it. Alternating between
    // two distant pickups does restart it, which is why the overall clock is needed as well.
    if (FlatSqrDistance(goal, pickupGoal) > nearSqr) {
        pickupGoal = goal;
        pickupChaseSeconds = 0.0f;
        return;
    }
    pickupChaseSeconds += dt;
    if (pickupChaseSeconds < settings.pickupGiveUpSeconds) return;
    givenUpPickups.push_back(goal);
    pickupChaseSeconds = 0.0f;
    // The lambda sees the entry just added, so this second pass drops the goal now and Decide can
    // choose another in the same tick.
    pickups.erase(std::remove_if(pickups.begin(), pickups.end(), isGivenUp), pickups.end());
}

void AutopilotControl::ResetControl() {
    givenUpPickups.clear();
    pickupChaseSeconds = 0.0f;
    collectSeconds = 0.0f;
    collectCount = 0;
    collectAbandoned = false;
    SetInput(Vector3{0.0f});
    mode = Mode::Idle;
    dodging = false;
    detourTimer = 0.0f;
    stuckWatching = false;
    lastExitDirection = Vector3{0.0f};
    ForgetPath();
}

// Clearing hasPath makes the next SteerTowards plan at once, whatever the timer says.
void AutopilotControl::ForgetPath() {
    corners.clear();
    hasPath = false;
    cornerIndex = 0;
    repathTimer = 0.0f;
}

void AutopilotControl::NextOrbitSwitch() {
    orbitTimer = random.Range(settings.orbitSwitchMinSeconds, settings.orbitSwitchMaxSeconds);
}

void AutopilotControl::SetInput(Vector3 value) {
    const bool wasResting = !held;
    input = value;
    held = M::SqrMagnitude(value) > 0.0f;
    // Raised only on the change from rest to movement, after input and held are set, so a listener
    // already reads the new values.
    if (held && wasResting) OnMovementInputActivated.Raise();
}

float AutopilotControl::RangeOf(const CharacterBehaviour& character) {
    const EnemyDetector* detector = character.Detector();
    const float radius = detector != nullptr ? detector->DetectorRadius() : 0.0f;
    return radius > 0.0f ? radius : character.defaultRange;
}

void AutopilotControl::Tick(float deltaSeconds) {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent(); runtime != nullptr && runtime->IsInFrame()) {
        const int frame = runtime->GetTime().frameCount;
        // The guard works only inside a runtime frame; calls made outside one are not limited. The
        // frame is marked before the checks below, so a tick that finds control disabled uses it
        // up too.
        if (frame == lastTickFrame) return;
        lastTickFrame = frame;
    }
    const CharacterBehaviour* character = CharacterBehaviour::Instance();
    if (!controlEnabled || character == nullptr || !character->IsActive() || CharacterBehaviour::IsDead) {
        if (held || mode != Mode::Idle) ResetControl();
        return;
    }
    const Vector3 position = character->GetTransform().Position();
    // A negative or NaN step becomes zero, so the timers cannot run backwards.
    const float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    SetInput(Decide(position, RangeOf(*character), dt));
}

// Priority is enemies, pickups, chest zones, then the exit; the last three are not even asked for
// while an enemy is listed. The repath timer runs down in each mode, so a walk resumed after a
// long fight plans afresh.
Vector3 AutopilotControl::Decide(Vector3 position, float range, float dt) {
    repathTimer -= dt;
    Vector3 desired{0.0f};
    Fill(enemies, links.Enemies);
    if (!enemies.empty()) {
        // A new fight: what it drops is worth walking for again.
        collectSeconds = 0.0f;
        collectAbandoned = false;
        const size_t nearest = Nearest(enemies, position);
        const float distance = std::sqrt(FlatSqrDistance(enemies[nearest], position));
        // With a range of 10 and the default fractions, the pilot approaches beyond 8.5 and
        // circles from there inwards, while the band itself ends at 8. The gap keeps small changes
        // of distance at the band's edge from flipping the mode.
        if (distance > settings.engageRangeFraction * range) {
            mode = Mode::Approach;
            desired = SteerTowards(position, enemies[nearest]);
        } else {
            mode = Mode::Strafe;
            desired = Strafe(position, nearest, range, dt);
        }
    } else {
        Fill(pickups, links.Pickups);
        Fill(chestZones, links.ChestZones);
        const std::optional<Vector3> exit = links.OpenExit ? links.OpenExit() : std::nullopt;
        DropGivenUpPickups(dt);
        if (!pickups.empty()) {
            mode = Mode::Collect;
            // Walk right onto it: it is picked on touch and then leaves the list.
            desired = SteerTowards(position, pickups[Nearest(pickups, position)]);
        } else if (!chestZones.empty()) {
            mode = Mode::Chest;
            const Vector3 zone = chestZones[Nearest(chestZones, position)];
            // Inside the zone: stand still until the chest opens and the zone leaves the list.
            desired = FlatSqrDistance(zone, position) > settings.arriveDistance * settings.arriveDistance
                          ? SteerTowards(position, zone)
                          : Vector3{0.0f};
        } else if (exit.has_value()) {
            mode = Mode::Exit;
            // At the gate itself keep walking the same way, through it (turning back on every
            // overshoot would dither on the spot).
            const bool atGate = FlatSqrDistance(*exit, position) <= settings.arriveDistance * settings.arriveDistance;
            // lastExitDirection is still zero when the exit opens with the character already at
            // the gate; steering towards it then supplies the first direction.
            if (atGate && M::SqrMagnitude(lastExitDirection) > 0.0f) {
                desired = lastExitDirection;
            } else {
                desired = SteerTowards(position, *exit);
                lastExitDirection = desired;
            }
        } else {
            mode = Mode::Idle;
        }
    }

    Fill(threats, links.Threats);
    const Vector3 dodge = Dodge(position);
    dodging = M::SqrMagnitude(dodge) > 0.0f;
    // A dodge outranks the goals, standing in a chest zone included. Returning before WatchStuck
    // leaves the stuck and detour timers paused meanwhile.
    if (dodging) return dodge;
    return WatchStuck(position, desired, dt);
}

// The cached path is shared by the modes that walk. A new goal close to the old one keeps
// following it until the timer runs out, while a farther one plans at once. After a failed plan
// hasPath stays false, so the next call tries again without waiting.
Vector3 AutopilotControl::SteerTowards(Vector3 position, Vector3 goal) {
    if (!hasPath || repathTimer <= 0.0f ||
        FlatSqrDistance(goal, pathGoal) > settings.repathGoalDistance * settings.repathGoalDistance) {
        // Without a mesh or a path the straight line is the best guess.
        hasPath = Engine::NavMesh::CalculatePath(position, goal, corners);
        pathGoal = goal;
        cornerIndex = 1;
        repathTimer = settings.repathSeconds;
    }
    Vector3 target = goal;
    if (hasPath) {
        const float reachSqr = settings.cornerReachDistance * settings.cornerReachDistance;
        // A loop rather than a single test, since several corners lying close together can be
        // within reach in one tick.
        while (cornerIndex < corners.size() && FlatSqrDistance(corners[cornerIndex], position) < reachSqr) {
            ++cornerIndex;
        }
        // Past the last corner of a partial path the goal itself is all that is left.
        if (cornerIndex < corners.size()) target = corners[cornerIndex];
    }
    return FlatDirection(target - position);
}

// Adds up a sideways circling term, a radial term that holds the band and a push away from the
// other enemies, then normalises the sum.
Vector3 AutopilotControl::Strafe(Vector3 position, size_t nearest, float range, float dt) {
    orbitTimer -= dt;
    if (orbitTimer <= 0.0f) {
        orbitSign = -orbitSign;
        NextOrbitSwitch();
    }
    const float minDistance = settings.bandMinRangeFraction * range;
    const float maxDistance = settings.bandMaxRangeFraction * range;
    const Vector3 enemy = enemies[nearest];
    const float distance = std::sqrt(FlatSqrDistance(position, enemy));
    // Standing on the enemy: any way out will do.
    const Vector3 away = distance > TinyLength ? FlatDirection(position - enemy) : Vector3{1.0f, 0.0f, 0.0f};

    float radial = 0.0f;
    if (distance < minDistance) {
        radial = 1.0f;
    } else if (distance > maxDistance) {
        radial = -1.0f;
    } else {
        // Inside the band drift gently to its middle: circling alone spirals outwards.
        const float middle = 0.5f * (minDistance + maxDistance);
        const float halfBand = 0.5f * (maxDistance - minDistance);
        // Positive is outwards. With a range of 10 the band is 5.5 to 8, its middle 6.75 and its
        // half width 1.25, so a distance of 6 gives 0.5 * 0.75 / 1.25 = 0.3. At the band's edges
        // the drift reaches 0.5, and outside it the full 1 applies.
        radial = halfBand > TinyLength ? 0.5f * (middle - distance) / halfBand : 0.0f;
    }
    Vector3 push{0.0f};
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (i == nearest) continue;
        const float d = std::sqrt(FlatSqrDistance(position, enemies[i]));
        if (d >= minDistance || d <= TinyLength) continue;
        // The push grows as the gap closes: at 2.2 units with a minimum of 5.5 it is 1 - 0.4 =
        // 0.6. The test above also keeps a minimum of zero out of the division.
        push += FlatDirection(position - enemies[i]) * (1.0f - d / minDistance);
    }

    auto direction = [&](float sign) {
        return FlatDirection(Left(away) * sign + away * radial + push * settings.crowdPushWeight);
    };
    Vector3 desired = direction(orbitSign);
    if (IsBlocked(position, desired)) {
        orbitSign = -orbitSign;
        // Draws a new switch time with the flip, so a regular switch already due cannot turn the
        // circling straight back.
        NextOrbitSwitch();
        desired = direction(orbitSign);
    }
    return desired;
}

// Looks for mesh around a single point ahead, so it expects a direction of unit length.
bool AutopilotControl::IsBlocked(Vector3 position, Vector3 direction) const {
    if (M::SqrMagnitude(direction) <= 0.0f) return false;
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    const Engine::NavigationWorld* world = runtime != nullptr ? Engine::NavigationWorld::Find(*runtime) : nullptr;
    if (world == nullptr || !world->HasNavMesh()) return false;  // nothing to tell walls by
    Engine::NavMeshHit hit;
    return !world->SamplePosition(position + direction * settings.blockedLookAhead, settings.blockedSampleDistance,
                                  hit);
}

// Answers only the projectile that passes soonest, and judges in the ground plane with heights
// ignored.
Vector3 AutopilotControl::Dodge(Vector3 position) const {
    float soonest = std::numeric_limits<float>::infinity();
    Vector3 best{0.0f};
    const float radiusSqr = settings.dodgeRadius * settings.dodgeRadius;
    for (const AutopilotLinks::Threat& threat : threats) {
        const Vector3 velocity = M::Flat(threat.velocity);
        const float speedSqr = M::SqrMagnitude(velocity);
        if (speedSqr <= TinyLength) continue;
        const Vector3 toMe = M::Flat(position - threat.position);
        const float along = glm::dot(toMe, velocity);
        if (along <= 0.0f) continue;  // flying away
        // Time until the closest pass. A projectile 4 units short of the character along its line
        // at speed 10 gives 40 / 100 = 0.4 s, inside the default horizon of 0.6; from 8 units away
        // it gives 0.8 and is ignored for now.
        const float t = along / speedSqr;
        if (t > settings.dodgeHorizonSeconds || t >= soonest) continue;
        const Vector3 closest = threat.position + velocity * t;
        const Vector3 offset = M::Flat(position - closest);
        if (M::SqrMagnitude(offset) >= radiusSqr) continue;
        // Widen the miss: step away from its line, or to a free side when it comes dead on.
        const Vector3 side = Left(velocity / std::sqrt(speedSqr));
        float sign = glm::dot(offset, side) >= 0.0f ? 1.0f : -1.0f;
        // Dead on, the sign of a near-zero offset could flip from tick to tick. The orbit sign is
        // steadier and, for a shot coming straight from the circled enemy, matches the present
        // circling direction.
        if (M::SqrMagnitude(offset) <= TinyLength) sign = orbitSign;
        if (IsBlocked(position, side * sign)) sign = -sign;
        soonest = t;
        best = side * sign;
    }
    return best;
}

Vector3 AutopilotControl::WatchStuck(Vector3 position, Vector3 desired, float dt) {
    // Standing still on purpose is not being stuck, so it ends both the watch and a detour in
    // progress.
    if (M::SqrMagnitude(desired) <= 0.0f) {
        stuckWatching = false;
        detourTimer = 0.0f;
        return desired;
    }
    if (detourTimer > 0.0f) {
        detourTimer -= dt;
        if (detourTimer <= 0.0f) ForgetPath();  // plan again from wherever the detour led
        return detourDirection;
    }
    if (!stuckWatching) {
        stuckWatching = true;
        stuckAnchor = position;
        stuckTimer = 0.0f;
    }
    stuckTimer += dt;
    if (stuckTimer >= settings.stuckSeconds) {
        // Net distance counts, so pacing to and fro on the spot is stuck too. With the defaults
        // 0.2 units in a second is stuck and 0.5 is not; the window restarts in both cases.
        const bool stuck = FlatSqrDistance(position, stuckAnchor) < settings.stuckDistance * settings.stuckDistance;
        stuckAnchor = position;
        stuckTimer = 0.0f;
        if (stuck) {
            const float sign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
            detourDirection = Left(desired) * sign;
            detourTimer = settings.detourSeconds;
            // Circling into the same wall again would only get stuck again.
            orbitSign = -orbitSign;
            return detourDirection;
        }
    }
    return desired;
}

}  // namespace Kelvarin::Strandfire
