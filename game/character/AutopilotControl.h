#pragma once
// A movement control that plays by itself: it moves the thumb, nothing else. Like a player it
// walks to the nearest enemy along the navigation mesh, and once that enemy is in weapon range
// it circles it inside a band of distances (the character faces and shoots its target on its
// own), steps aside from enemy projectiles about to hit, and with the room cleared picks up what
// lies on the floor, stands in the chest zones and walks out through the open exit.
//
// It reads the character through CharacterBehaviour::Instance() (position, weapon range = the
// detector's radius) and the room through AutopilotLinks. Control::SetCurrentControl(&pilot)
// makes the character follow it; the character reads MovementInput in its own Update.
//
// Ticking: by default it ticks itself from its Update with the frame's game time (so the input
// the character reads is at most one frame old and a time scale of 0 freezes it). A caller that
// drives it by hand sets `tickInUpdate` false and calls Tick(dt) once per frame; a second Tick
// in the same frame is ignored either way.
//
// The same seed and the same world give the same moves. The steady state allocates nothing: the
// lists handed to the links and the path corners are kept between frames.
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "game/character/AutopilotLinks.h"
#include "game/character/IControlBehavior.h"

#include <cstdint>
#include <vector>

namespace Kelvarin::Strandfire {

class CharacterBehaviour;

// Tuning of the autopilot's play. Distances in world units, times in game seconds, fractions of
// the weapon range where the name says so.
struct AutopilotSettings {
    // The nearest enemy closer than this share of the range is fought, farther ones approached.
    float engageRangeFraction = 0.85f;
    // While fighting the distance to the nearest enemy is kept inside this band.
    float bandMinRangeFraction = 0.55f;
    float bandMaxRangeFraction = 0.8f;
    // Other enemies closer than bandMin push the character away, the closer the harder.
    float crowdPushWeight = 1.5f;
    // Seconds between changes of the circling direction (uniform in the range).
    float orbitSwitchMinSeconds = 2.0f;
    float orbitSwitchMaxSeconds = 4.5f;
    // A step this far ahead that leaves the mesh counts as blocked (the circling turns back).
    float blockedLookAhead = 0.8f;
    float blockedSampleDistance = 0.3f;
    // A projectile that will pass closer than this within the horizon is dodged.
    float dodgeRadius = 1.2f;
    float dodgeHorizonSeconds = 0.6f;
    // Commanded to move but moved less than stuckDistance over stuckSeconds: a sideways detour.
    float stuckSeconds = 1.0f;
    float stuckDistance = 0.3f;
    float detourSeconds = 0.6f;
    // Paths are planned again this often, or when the goal moved farther than repathGoalDistance.
    float repathSeconds = 0.4f;
    float repathGoalDistance = 1.0f;
    // A path corner this close counts as reached.
    float cornerReachDistance = 0.35f;
    // Pickups and chest zones this close are reached (a chest zone is then stood in).
    float arriveDistance = 0.25f;
    // A pickup chased this long without being taken is given up (the exit picks it anyway).
    float pickupGiveUpSeconds = 6.0f;
    // Collecting this long without taking anything (a pickup that keeps moving, or a few that lie
    // out of reach by turns) leaves the room's pickups to the exit's auto-pick.
    float collectGiveUpSeconds = 15.0f;
    // Pickups this close together count as the same one.
    float pickupSameDistance = 0.5f;
};

class AutopilotControl final : public Engine::Behaviour, public IControlBehavior {
public:
    // What it is doing this frame (read-out for tests and the debug overlay).
    enum class Mode { Idle, Approach, Strafe, Collect, Chest, Exit };

    AutopilotSettings settings;
    // False: the owner calls Tick(dt) itself once per frame.
    bool tickInUpdate = true;
    // Makes itself the current control when it wakes.
    bool becomeCurrentControl = false;

    void SetLinks(AutopilotLinks value) { links = std::move(value); }
    [[nodiscard]] AutopilotLinks& Links() { return links; }
    // Restarts the random choices (circling direction and its changes, detour sides).
    void SetSeed(std::uint64_t seed);

    // One decision of `deltaSeconds` game time; sets MovementInput for the character's next read.
    void Tick(float deltaSeconds);

    // --- IControlBehavior
    [[nodiscard]] Engine::Vector3 MovementInput() const override { return input; }
    [[nodiscard]] bool IsMovementInputNonZero() const override { return held; }
    void EnableMovementControl() override;
    void DisableMovementControl() override;
    // Zero input, forgets the path, the detour and the stuck watch.
    void ResetControl() override;

    // --- read-outs
    [[nodiscard]] bool IsControlEnabled() const { return controlEnabled; }
    [[nodiscard]] Mode CurrentMode() const { return mode; }
    [[nodiscard]] bool IsDodging() const { return dodging; }
    [[nodiscard]] bool IsDetouring() const { return detourTimer > 0.0f; }
    // +1 counter-clockwise seen from above, -1 clockwise.
    [[nodiscard]] float OrbitSign() const { return orbitSign; }
    [[nodiscard]] const std::vector<Engine::Vector3>& PathCorners() const { return corners; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] static float RangeOf(const CharacterBehaviour& character);
    [[nodiscard]] Engine::Vector3 Decide(Engine::Vector3 position, float range, float dt);
    [[nodiscard]] Engine::Vector3 SteerTowards(Engine::Vector3 position, Engine::Vector3 goal);
    [[nodiscard]] Engine::Vector3 Strafe(Engine::Vector3 position, size_t nearest, float range, float dt);
    // Sideways step away from the most urgent projectile; zero when none threatens.
    [[nodiscard]] Engine::Vector3 Dodge(Engine::Vector3 position) const;
    [[nodiscard]] bool IsBlocked(Engine::Vector3 position, Engine::Vector3 direction) const;
    [[nodiscard]] Engine::Vector3 WatchStuck(Engine::Vector3 position, Engine::Vector3 desired, float dt);
    // Leaves out of `pickups` the ones given up, and gives up the nearest one when it has been
    // chased too long.
    void DropGivenUpPickups(float dt);
    void SetInput(Engine::Vector3 value);
    void NextOrbitSwitch();
    void ForgetPath();

    AutopilotLinks links;
    Engine::Random random;
    std::vector<Engine::Vector3> enemies;
    std::vector<Engine::Vector3> pickups;
    std::vector<Engine::Vector3> chestZones;
    std::vector<AutopilotLinks::Threat> threats;
    std::vector<Engine::Vector3> corners;
    Engine::Vector3 input{0.0f};
    Engine::Vector3 pathGoal{0.0f};
    Engine::Vector3 stuckAnchor{0.0f};
    Engine::Vector3 detourDirection{0.0f};
    Engine::Vector3 lastExitDirection{0.0f};
    size_t cornerIndex = 0;
    float repathTimer = 0.0f;
    float orbitSign = 1.0f;
    float orbitTimer = 0.0f;
    float stuckTimer = 0.0f;
    float detourTimer = 0.0f;
    int lastTickFrame = -1;
    Mode mode = Mode::Idle;
    std::vector<Engine::Vector3> givenUpPickups;  // until the control rests (room change, death)
    Engine::Vector3 pickupGoal{0.0f};
    float pickupChaseSeconds = 0.0f;
    float collectSeconds = 0.0f;      // in the collect mode since something was last taken
    size_t collectCount = 0;          // pickups in view at the last take
    bool collectAbandoned = false;    // until the control rests
    bool hasPath = false;
    bool held = false;
    bool dodging = false;
    bool controlEnabled = true;
    bool stuckWatching = false;
};

}  // namespace Kelvarin::Strandfire
