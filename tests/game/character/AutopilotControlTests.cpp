#include "game/character/AutopilotControl.h"

#include "engine/navigation/NavigationWorld.h"
#include "tests/engine/navigation/NavTestRooms.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;
namespace M = Engine::Math;

// The character world with the autopilot as its control and a room the test fills by hand:
// the links read these lists.
struct PilotWorld {
    CharacterWorld world;
    AutopilotControl* pilot = nullptr;
    std::vector<Vector3> enemies;
    std::vector<Vector3> pickups;
    std::vector<Vector3> chestZones;
    std::optional<Vector3> exit;
    std::vector<AutopilotLinks::Threat> threats;

    explicit PilotWorld(Vector3 start, std::uint64_t seed = 7) {
        world.character->SetPosition(start);
        pilot = &world.runtime.CreateObject("[AUTOPILOT]").AddComponent<AutopilotControl>();
        pilot->SetSeed(seed);
        AutopilotLinks links;
        links.Enemies = [this](std::vector<Vector3>& out) { out.insert(out.end(), enemies.begin(), enemies.end()); };
        links.Pickups = [this](std::vector<Vector3>& out) { out.insert(out.end(), pickups.begin(), pickups.end()); };
        links.ChestZones = [this](std::vector<Vector3>& out) {
            out.insert(out.end(), chestZones.begin(), chestZones.end());
        };
        links.OpenExit = [this] { return exit; };
        links.Threats = [this](std::vector<AutopilotLinks::Threat>& out) {
            out.insert(out.end(), threats.begin(), threats.end());
        };
        pilot->SetLinks(std::move(links));
        Control::SetCurrentControl(pilot);
        world.StartPlay();
    }

    template <typename Fill>
    void InstallMesh(Fill fill) {
        Engine::NavTest::Install(world.runtime, fill);
    }

    [[nodiscard]] Vector3 Position() const { return world.character->GetTransform().Position(); }
    [[nodiscard]] float FlatDistance(Vector3 to) const { return M::Distance(M::Flat(Position()), M::Flat(to)); }
    void Frame() { world.Frames(1); }
};

constexpr float Range = 8.0f;  // the test character's default weapon range
constexpr int FramesPerSecond = 60;

void FortyByForty(Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 40.0f, 40.0f); }

TEST(AutopilotControl, WalksToAFarEnemyAndStopsClosingInOnceInRange) {
    for (const bool withMesh : {true, false}) {
        SCOPED_TRACE(withMesh ? "along the mesh" : "no mesh: straight line");
        PilotWorld w({0.0f, 0.0f, -8.0f});
        if (withMesh) w.InstallMesh(FortyByForty);
        const Vector3 enemy{2.0f, 0.0f, 9.0f};
        w.enemies = {enemy};
        float closest = w.FlatDistance(enemy);
        int framesToRange = -1;
        for (int i = 0; i < 6 * FramesPerSecond; ++i) {
            w.Frame();
            closest = std::min(closest, w.FlatDistance(enemy));
            if (framesToRange < 0 && w.FlatDistance(enemy) <= 0.85f * Range) framesToRange = i;
            if (framesToRange < 0) {
                EXPECT_EQ(w.pilot->CurrentMode(), AutopilotControl::Mode::Approach) << i;
            }
        }
        // About 10.3 units at 5 units per second: it walked straight there.
        ASSERT_GE(framesToRange, 0);
        EXPECT_LT(framesToRange, static_cast<int>(2.4f * FramesPerSecond));
        EXPECT_EQ(w.pilot->CurrentMode(), AutopilotControl::Mode::Strafe);
        // In range it fights from a distance instead of running into the enemy.
        EXPECT_GT(closest, 0.55f * Range - 0.3f);
        EXPECT_TRUE(w.world.character->IsMoving());
    }
}

TEST(AutopilotControl, CirclesInsideTheDistanceBandAndBacksOffWhenTooClose) {
    struct Case {
        const char* name;
        Vector3 start;
    };
    const Case cases[] = {
        {"starts in the band", {0.0f, 0.0f, -5.4f}},
        {"starts too close", {0.8f, 0.0f, 0.6f}},
        {"starts just in range", {0.0f, 0.0f, 6.6f}},
    };
    std::optional<Vector3> firstEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PilotWorld w(c.start);
        w.InstallMesh(FortyByForty);
        w.enemies = {Vector3{0.0f}};
        w.world.Frames(2 * FramesPerSecond);  // settle into the band
        float sweptRadians = 0.0f;
        float previousAngle = std::atan2(w.Position().x, w.Position().z);
        int orbitSwitches = 0;
        float previousSign = w.pilot->OrbitSign();
        for (int i = 0; i < 8 * FramesPerSecond; ++i) {
            w.Frame();
            const float d = w.FlatDistance(Vector3{0.0f});
            ASSERT_GT(d, 0.55f * Range - 0.25f) << "frame " << i;
            ASSERT_LT(d, 0.8f * Range + 0.25f) << "frame " << i;
            const float angle = std::atan2(w.Position().x, w.Position().z);
            sweptRadians += std::fabs(std::remainder(angle - previousAngle, 2.0f * M::Pi));
            previousAngle = angle;
            if (w.pilot->OrbitSign() != previousSign) ++orbitSwitches;
            previousSign = w.pilot->OrbitSign();
        }
        // It keeps moving round (about 4.8 radians at full speed) and turns round now and then.
        EXPECT_GT(sweptRadians, 3.0f);
        EXPECT_GE(orbitSwitches, 1);
        EXPECT_TRUE(w.world.character->IsMoving());
        if (!firstEnd) firstEnd = w.Position();
    }
    // The same seed and start play the same moves.
    PilotWorld again(cases[0].start);
    again.InstallMesh(FortyByForty);
    again.enemies = {Vector3{0.0f}};
    again.world.Frames(10 * FramesPerSecond);
    EXPECT_EQ(again.Position(), *firstEnd);
}

TEST(AutopilotControl, CirclingTurnsBackAtTheEdgeOfTheMesh) {
    // An enemy in a narrow corridor: circling either way runs into the corridor's sides.
    PilotWorld w({0.0f, 0.0f, -5.4f});
    w.InstallMesh([](Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 4.0f, 30.0f); });
    w.enemies = {Vector3{0.0f}};
    for (int i = 0; i < 6 * FramesPerSecond; ++i) {
        w.Frame();
        // The walkable strip is |x| < 1.5 (the floor less the agent radius).
        ASSERT_LT(std::fabs(w.Position().x), 1.9f) << "frame " << i;
    }
    EXPECT_GT(w.FlatDistance(Vector3{0.0f}), 0.55f * Range - 0.3f);
}

TEST(AutopilotControl, WorksItsWayOutFromBetweenTwoEnemies) {
    // Both enemies closer than the band's near edge; backing off from one alone walks into the
    // other.
    PilotWorld w({0.3f, 0.0f, 0.2f});
    w.InstallMesh(FortyByForty);
    const Vector3 left{-3.25f, 0.0f, 0.0f};
    const Vector3 right{3.25f, 0.0f, 0.0f};
    w.enemies = {left, right};
    w.world.Frames(3 * FramesPerSecond);
    for (int i = 0; i < 4 * FramesPerSecond; ++i) {
        w.Frame();
        ASSERT_GT(std::min(w.FlatDistance(left), w.FlatDistance(right)), 0.55f * Range - 0.5f) << "frame " << i;
    }
}

TEST(AutopilotControl, GoesRoundAWallToReachAnEnemyBehindIt) {
    // The 20 x 20 room split at z = 0 by a wall from x = -10 to 6, open beyond x = 6.
    PilotWorld w({-5.0f, 0.0f, -7.0f});
    w.InstallMesh(Engine::NavTest::AddWallRoom);
    const Vector3 enemy{-5.0f, 0.0f, 7.0f};
    w.enemies = {enemy};
    bool reached = false;
    float widestX = w.Position().x;
    for (int i = 0; i < 10 * FramesPerSecond && !reached; ++i) {
        w.Frame();
        const Vector3 p = w.Position();
        widestX = std::max(widestX, p.x);
        ASSERT_FALSE(p.x < 6.0f && std::fabs(p.z) < 0.5f) << "walked into the wall at " << p.x << ", " << p.z;
        reached = w.FlatDistance(enemy) <= 0.85f * Range;
    }
    EXPECT_TRUE(reached);
    EXPECT_GT(widestX, 6.0f);
    EXPECT_GT(w.Position().z, 0.5f);
}

TEST(AutopilotControl, ClearedRoomPicksUpNearestFirstThenStandsInChestZonesThenLeavesByTheExit) {
    PilotWorld w({0.0f, 0.0f, 0.0f});
    w.InstallMesh(FortyByForty);
    w.pickups = {{3.0f, 0.0f, 4.0f}, {-4.0f, 0.0f, 1.0f}};
    w.chestZones = {{5.0f, 0.0f, -3.0f}};
    const Vector3 exit{0.0f, 0.0f, 9.0f};
    w.exit = exit;
    std::vector<std::string> events;
    float secondsInChest = 0.0f;
    bool leftByExit = false;
    for (int i = 0; i < 12 * FramesPerSecond && !leftByExit; ++i) {
        w.Frame();
        for (size_t k = 0; k < w.pickups.size(); ++k) {
            if (w.FlatDistance(w.pickups[k]) < 0.5f) {
                events.push_back("pickup " + std::to_string(static_cast<int>(w.pickups[k].x)));
                w.pickups.erase(w.pickups.begin() + static_cast<long>(k));
                break;
            }
        }
        if (!w.chestZones.empty() && w.FlatDistance(w.chestZones[0]) < 1.0f) {
            secondsInChest += CharacterWorld::Frame;
            // Standing in the zone, not pacing through it.
            if (secondsInChest > 0.2f) {
                EXPECT_FALSE(w.pilot->IsMovementInputNonZero());
            }
            if (secondsInChest >= 0.5f) {
                events.emplace_back("chest");
                w.chestZones.clear();
            }
        }
        if (w.FlatDistance(exit) < 0.5f) {
            events.emplace_back("exit");
            leftByExit = true;
        }
    }
    const std::vector<std::string> expected{"pickup -4", "pickup 3", "chest", "exit"};
    EXPECT_EQ(events, expected);
    // At the gate it keeps walking, into the trigger.
    EXPECT_TRUE(w.pilot->IsMovementInputNonZero());
    EXPECT_EQ(w.pilot->CurrentMode(), AutopilotControl::Mode::Exit);
}

TEST(AutopilotControl, GivesUpAPickupItCannotReachAndLeavesByTheExit) {
    PilotWorld w({0.0f, 0.0f, 0.0f});
    w.InstallMesh(FortyByForty);
    // Lying far off the floor: no path leads there, the character only presses against the edge.
    w.pickups = {{0.0f, 0.0f, -60.0f}};
    const Vector3 exit{0.0f, 0.0f, 9.0f};
    w.exit = exit;
    float collectingSeconds = 0.0f;
    bool leftByExit = false;
    for (int i = 0; i < 20 * FramesPerSecond && !leftByExit; ++i) {
        w.Frame();
        if (w.pilot->CurrentMode() == AutopilotControl::Mode::Collect) collectingSeconds += CharacterWorld::Frame;
        leftByExit = w.FlatDistance(exit) < 0.5f;
    }
    EXPECT_TRUE(leftByExit);
    EXPECT_NEAR(collectingSeconds, w.pilot->settings.pickupGiveUpSeconds, 0.5f);
    // Given up: it does not turn back for it.
    EXPECT_EQ(w.pilot->CurrentMode(), AutopilotControl::Mode::Exit);
}

TEST(AutopilotControl, StepsAsideFromProjectilesThatWouldHitIt) {
    struct Case {
        const char* name;
        Vector3 start, velocity;
        bool dodges;
        Vector3 expectedSide;  // the way it steps when it dodges (zero: either way)
        bool nearWall = false;  // stands by the edge of a 4 wide corridor, its free side is the wall
    };
    const Case cases[] = {
        {"dead on", {-9.0f, 0.5f, 0.0f}, {12.0f, 0.0f, 0.0f}, true, {}},
        {"grazing on the left", {-9.0f, 0.5f, 0.7f}, {12.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, -1.0f}},
        {"grazing on the right", {-9.0f, 0.5f, -0.7f}, {12.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, 1.0f}},
        {"passing wide", {-9.0f, 0.5f, 3.0f}, {12.0f, 0.0f, 0.0f}, false, {}},
        {"flying away", {1.0f, 0.5f, 0.0f}, {12.0f, 0.0f, 0.0f}, false, {}},
        {"aimed but still over 0.6 s off", {-30.0f, 0.5f, 0.0f}, {12.0f, 0.0f, 0.0f}, false, {}},
        {"grazing with a wall behind", {-0.4f, 0.5f, -9.0f}, {0.0f, 0.0f, 12.0f}, true, {-1.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 start = c.nearWall ? Vector3{1.2f, 0.0f, 0.0f} : Vector3{0.0f};
        PilotWorld w(start);
        if (c.nearWall) {
            w.InstallMesh([](Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 4.0f, 40.0f); });
        } else {
            w.InstallMesh(FortyByForty);
        }
        w.threats = {{c.start + start, c.velocity}};
        float closest = std::numeric_limits<float>::infinity();
        bool dodged = false;
        for (int i = 0; i < 90; ++i) {
            w.Frame();
            dodged = dodged || w.pilot->IsDodging();
            AutopilotLinks::Threat& t = w.threats[0];
            t.position += t.velocity * CharacterWorld::Frame;
            closest = std::min(closest, w.FlatDistance(t.position));
        }
        EXPECT_EQ(dodged, c.dodges);
        if (c.dodges) {
            // Aimed at it, it would have been hit; it let the shot pass a body's width away.
            EXPECT_GT(closest, 0.9f);
            if (c.expectedSide != Vector3{0.0f}) {
                EXPECT_GT(glm::dot(w.Position() - start, c.expectedSide), 0.4f);
            }
        } else {
            EXPECT_LT(w.FlatDistance(start), 1e-4f);  // nothing to do: it stood still
        }
    }
}

TEST(AutopilotControl, DetoursSidewaysWhenItCannotGetAnywhere) {
    PilotWorld w({0.0f, 0.0f, 0.0f});
    const Vector3 enemy{0.0f, 0.0f, 20.0f};
    w.enemies = {enemy};
    // Something holds the character in place: every frame it is put back.
    for (int i = 0; i < 70; ++i) {
        w.Frame();
        w.world.character->GetTransform().SetPosition(Vector3{0.0f});
    }
    ASSERT_TRUE(w.pilot->IsDetouring());
    const Vector3 sideways = w.pilot->MovementInput();
    EXPECT_NEAR(std::fabs(sideways.x), 1.0f, 1e-3f);
    EXPECT_NEAR(sideways.z, 0.0f, 1e-3f);
    // Free again, it takes the detour for a short while and then heads for the enemy again.
    w.world.Frames(FramesPerSecond);
    EXPECT_FALSE(w.pilot->IsDetouring());
    EXPECT_GT(w.pilot->MovementInput().z, 0.9f);
    EXPECT_GT(std::fabs(w.Position().x), 1.0f);
}

TEST(AutopilotControl, GivesNoInputWithoutAnActiveCharacterOrWhileDisabled) {
    struct Case {
        const char* name;
        void (*spoil)(PilotWorld&);
    };
    const Case cases[] = {
        {"control disabled", [](PilotWorld& w) { w.pilot->DisableMovementControl(); }},
        {"character disabled", [](PilotWorld& w) { w.world.character->Disable(); }},
        {"character dead", [](PilotWorld&) { CharacterBehaviour::IsDead = true; }},
        {"no character", [](PilotWorld& w) {
             w.world.runtime.Destroy(w.world.character->GetGameObject());
             w.world.runtime.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PilotWorld w({0.0f, 0.0f, 0.0f});
        w.enemies = {Vector3{0.0f, 0.0f, 20.0f}};
        int activations = 0;
        auto subscription = w.pilot->OnMovementInputActivated.Subscribe([&] { ++activations; });
        w.world.Frames(5);
        ASSERT_TRUE(w.pilot->IsMovementInputNonZero());
        EXPECT_EQ(activations, 1);  // once when it starts, not every frame
        c.spoil(w);
        w.world.Frames(3);
        EXPECT_FALSE(w.pilot->IsMovementInputNonZero());
        EXPECT_EQ(w.pilot->MovementInput(), Vector3{0.0f});
        EXPECT_EQ(w.pilot->CurrentMode(), AutopilotControl::Mode::Idle);
    }
    // Enabled again after a rest it starts anew and says so.
    PilotWorld w({0.0f, 0.0f, 0.0f});
    w.enemies = {Vector3{0.0f, 0.0f, 20.0f}};
    int activations = 0;
    auto subscription = w.pilot->OnMovementInputActivated.Subscribe([&] { ++activations; });
    w.pilot->DisableMovementControl();
    w.world.Frames(3);
    EXPECT_EQ(activations, 0);
    w.pilot->EnableMovementControl();
    w.world.Frames(3);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(w.pilot->IsMovementInputNonZero());
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
