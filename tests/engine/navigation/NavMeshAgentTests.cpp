/*
 * Walks NavMeshAgent components over small generated meshes and checks what game code may expect
 * of them, from refused destinations and stopping to warps, mesh changes and crowds. A typical
 * test creates an agent, runs one frame so that it is placed on the mesh, sets a destination, and
 * then steps the runtime until the agent arrives or a frame limit is reached. Most measurements
 * are extremes gathered frame by frame on the way, such as the highest speed or the closest
 * approach, because the end state alone would not show a bad path.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/navigation/NavTestRooms.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Engine {
namespace {

// Every frame is a sixtieth of a second, so limits written as 60 * n mean n seconds of game time.
constexpr float Frame = 1.0f / 60.0f;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Creates the object and moves it before adding the component, so the agent is already at its
// start when it first looks for the mesh.
NavMeshAgent& MakeAgent(Vector3 at, const char* name = "Agent") {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    return go.AddComponent<NavMeshAgent>();
}

Vector3 PositionOf(const NavMeshAgent& a) { return a.GetTransform().Position(); }

// Runs frames until `done` holds (true) or `maxFrames` ran (false); `each` sees every frame.
bool RunUntil(Runtime& runtime, const std::function<bool()>& done, int maxFrames,
              const std::function<void()>& each = {}) {
    // The observer runs before the end check, so the frame that meets the condition is observed
    // too. The condition is not tested before the first frame, so at least one frame runs when
    // maxFrames is above zero.
    for (int i = 0; i < maxFrames; ++i) {
        runtime.Frame(Frame);
        if (each) each();
        if (done()) return true;
    }
    return false;
}

// Compares the flattened positions, so a small difference in height between the agent and the
// target does not count against arrival.
bool Arrived(const NavMeshAgent& a, Vector3 target, float within = 0.3f) {
    return Math::Distance(Math::Flat(PositionOf(a)), Math::Flat(target)) < within;
}

// One way of building the same room. The walk must come out right whether the mesh is one tile or
// several, and with either partition method.
struct WallRoomCase {
    const char* name;
    int tileSizeVoxels;
    NavMeshPartition partition;
};

class NavMeshAgentWallRoom : public testing::TestWithParam<WallRoomCase> {};

TEST_P(NavMeshAgentWallRoom, WalksAroundTheWallThroughTheGapAndNeverThroughIt) {
    Runtime runtime;
    NavMeshBuildSettings settings;
    settings.tileSizeVoxels = GetParam().tileSizeVoxels;
    settings.partition = GetParam().partition;
    NavTest::Install(runtime, NavTest::AddWallRoom, settings);
    // Start and target share x = -6 on opposite sides of the wall, so the straight line between
    // them runs through it. The only good path leads out past x = 6 and back.
    NavMeshAgent& agent = MakeAgent({-6.0f, 0.0f, -5.0f});
    runtime.Frame(Frame);
    ASSERT_TRUE(agent.IsOnNavMesh());
    const Vector3 target(-6.0f, 0.0f, 5.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    // Lower than any x in the room, so the first observed frame replaces it.
    float maxX = -100.0f;
    bool crossedWall = false;
    // The limit is 1200 frames, or 20 seconds. The observer checks each frame on the way, since an
    // agent that cut through the wall would also end up at the target.
    const bool arrived = RunUntil(
        runtime, [&] { return Arrived(agent, target); }, 60 * 20,
        [&] {
            const Vector3 p = PositionOf(agent);
            maxX = std::max(maxX, p.x);
            // The wall covers x -10..6, z -0.5..0.5; the agent's centre may never be inside it.
            if (p.x < 6.0f && std::fabs(p.z) < 0.5f) crossedWall = true;
        });
    EXPECT_TRUE(arrived) << "ended at " << PositionOf(agent).x << ", " << PositionOf(agent).z;
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(maxX, 6.0f);  // went through the gap
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.2f);
    EXPECT_LT(agent.RemainingDistance(), 0.3f);
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Layouts, NavMeshAgentWallRoom,
                         testing::Values(WallRoomCase{"OneTile", 0, NavMeshPartition::Monotone},
                                         WallRoomCase{"Tiles", 32, NavMeshPartition::Monotone},
                                         WallRoomCase{"Watershed", 0, NavMeshPartition::Watershed}),
                         [](const testing::TestParamInfo<WallRoomCase>& p) { return std::string(p.param.name); });

// Gives each test its own runtime with a plain, open floor, so that whatever an agent does is not
// caused by obstacles unless a test adds them.
class NavMeshAgentTest : public testing::Test {
protected:
    Runtime runtime;
    // Null until SetUp has installed the mesh. Tests use it to count agents or to swap the mesh.
    NavigationWorld* world = nullptr;
    void SetUp() override {
        world = &NavTest::Install(runtime, [](NavMeshBuildSources& s) { NavTest::AddFloor(s, 20.0f, 20.0f); });
    }
};

// Tells two kinds of refusal apart. A point that is merely out of reach is turned down silently,
// since game code may well ask for one, while a NaN is reported in the log.
TEST_F(NavMeshAgentTest, RefusesDestinationsItCannotReach) {
    NavMeshAgent& agent = MakeAgent({0.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({40.0f, 0.0f, 0.0f}));  // off the mesh
    EXPECT_FALSE(agent.SetDestination({0.0f, 20.0f, 0.0f}));  // far above it
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(agent.SetDestination({NaN, 0.0f, 0.0f}));
    // The first line of the test: the two unreachable points before it logged nothing, so this one
    // comes from the NaN.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(agent.Warp({NaN, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.Warp({40.0f, 0.0f, 0.0f}));
    // The two refused warps add one line between them.
    EXPECT_EQ(log.Lines().size(), 2u);
    // Ten more frames show that none of the refused calls left behind a target the agent would
    // start walking to.
    runtime.RunFrames(10);
    EXPECT_NEAR(Math::Magnitude(Math::Flat(PositionOf(agent))), 0.0f, 0.05f);
}

// The agent starts at x = 50, far off the floor. Asking twice must not fill the log, as game code
// may set a destination every frame.
TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesDestinationsAndLogsOnceUntilPlaced) {
    NavMeshAgent& agent = MakeAgent({50.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    EXPECT_FALSE(agent.IsOnNavMesh());
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
    // Game code moves it onto the mesh: it is placed there.
    agent.GetTransform().SetPosition({2.0f, 0.0f, 2.0f});
    // Placement happens during the frame, not in SetPosition, so the agent has to be given one
    // before it can accept a destination.
    runtime.Frame(Frame);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({-2.0f, 0.0f, 2.0f}));
}

// Game code often sends the same or a slightly moved target each frame. Planning anew each time
// would keep the path pending, so the three steps here, 0.001, 0.4 and a far target, check where a
// new plan begins.
TEST_F(NavMeshAgentTest, TheSameDestinationAgainKeepsThePathAndANewOnePlansAnew) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.PathPending());
    // Planning is not done inside SetDestination. Three frames are enough for this path to be
    // ready.
    runtime.RunFrames(3);
    ASSERT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.001f}));  // the same target
    EXPECT_FALSE(agent.PathPending());
    // The tiny change is ignored altogether: the stored destination is still the first one, not
    // the one just passed.
    EXPECT_EQ(agent.Destination(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.4f}));  // crept a little: the path's end slides
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.Destination(), Vector3(5.0f, 0.0f, 0.4f));
    EXPECT_TRUE(agent.SetDestination({0.0f, 0.0f, 8.0f}));  // somewhere else
    EXPECT_TRUE(agent.PathPending());
    const Vector3 target(0.0f, 0.0f, 8.0f);
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return Arrived(agent, target); }, 600));
}

TEST_F(NavMeshAgentTest, StoppedAgentsHaltAtOnceKeepTheirDestinationAndResume) {
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    const Vector3 target(8.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    runtime.RunFrames(60);
    // Makes sure that the agent is really moving before it is stopped. Otherwise the checks below
    // would pass for one that never set off.
    ASSERT_GT(Math::Magnitude(agent.Velocity()), 1.0f);
    agent.SetStopped(true);
    runtime.Frame(Frame);
    // Taken one frame after the stop, so the 30 frames that follow measure drift after the halt
    // and not the halt itself.
    const Vector3 stoppedAt = PositionOf(agent);
    runtime.RunFrames(30);
    EXPECT_LT(Math::Distance(PositionOf(agent), stoppedAt), 0.01f);
    EXPECT_LT(Math::Magnitude(agent.Velocity()), 1e-3f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_TRUE(agent.SetDestination({8.0f, 0.0f, 1.0f}));  // accepted while stopped, still stopped
    runtime.RunFrames(10);
    EXPECT_LT(Math::Distance(PositionOf(agent), stoppedAt), 0.01f);
    agent.SetStopped(false);
    // No new SetDestination is made here: the agent has to walk to the target it was given while
    // stopped.
    EXPECT_TRUE(RunUntil(
        runtime,
        [&] {
            return Arrived(agent, {8.0f, 0.0f, 1.0f});
        },
        600));
}

TEST_F(NavMeshAgentTest, SpeedAndStoppingDistanceShapeTheWalk) {
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    agent.SetSpeed(2.0f);
    agent.SetStoppingDistance(3.0f);
    runtime.Frame(Frame);
    const Vector3 target(8.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    float fastest = 0.0f;
    // The condition is never true, so this runs all 720 frames, or 12 seconds. That is ample,
    // since the agent covers about 13 units at 2 units per second, and it leaves time to see it
    // come to rest. The result is false by design and is not checked.
    RunUntil(
        runtime, [] { return false; }, 60 * 12,
        [&] { fastest = std::max(fastest, Math::Magnitude(agent.Velocity())); });
    // Together the two bounds let the agent rest between 2.4 and 3.3 units from the target, around
    // the stopping distance of 3.
    const float d = Math::Distance(Math::Flat(PositionOf(agent)), target);
    EXPECT_GT(d, 3.0f - 0.6f);  // braked into its stopping distance, without running on
    EXPECT_LE(d, 3.0f + 0.3f);
    EXPECT_LT(Math::Magnitude(agent.Velocity()), 0.05f);
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    EXPECT_GT(fastest, 1.9f);
    // The target walks away: the agent follows again and rests at the new distance.
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 8.0f}));
    // From about (5, 0) the new target is some 8.5 units away. Less the stopping distance that
    // leaves about 5.5 units, or under 3 seconds of walking at speed 2.
    runtime.RunGameSeconds(10.0f);
    EXPECT_LE(Math::Distance(Math::Flat(PositionOf(agent)), {8.0f, 0.0f, 8.0f}), 3.0f + 0.3f);
    agent.SetSpeed(NaN);  // refused, logged
    // The earlier value stays in force after a refused one.
    EXPECT_EQ(agent.Speed(), 2.0f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndForgetsThePath) {
    NavMeshAgent& agent = MakeAgent({-5.0f, 0.0f, -5.0f});
    runtime.Frame(Frame);
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, -5.0f}));
    runtime.RunFrames(5);
    ASSERT_TRUE(agent.Warp({3.0f, 1.0f, 4.0f}));  // above the floor: snapped onto it
    // Checked before any further frame, so the transform must have been moved by Warp itself.
    EXPECT_NEAR(PositionOf(agent).x, 3.0f, 0.05f);
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.15f);
    EXPECT_FALSE(agent.HasPath());
    // If the old path were still followed, half a second of walking would carry the agent well
    // away from the point it was warped to.
    runtime.RunFrames(30);
    EXPECT_LT(Math::Distance(Math::Flat(PositionOf(agent)), {3.0f, 0.0f, 4.0f}), 0.05f);
}

TEST_F(NavMeshAgentTest, DisabledAgentsKeepTheirTransformAndPickUpAgainWhenEnabled) {
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    const Vector3 target(8.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    runtime.RunFrames(30);
    agent.SetEnabled(false);
    // The agent leaves the world within the SetEnabled call, without waiting for a frame.
    EXPECT_EQ(world->AgentCount(), 0);
    const Vector3 at = PositionOf(agent);
    runtime.RunFrames(30);
    // An exact comparison: nothing may write to the transform while the agent is disabled, not
    // even a rounded copy of the same position.
    EXPECT_EQ(PositionOf(agent), at);
    EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
    EXPECT_FALSE(agent.IsOnNavMesh());
    agent.GetTransform().SetPosition({-3.0f, 0.0f, 3.0f});  // moved while disabled
    agent.SetEnabled(true);
    // Enabling places the agent at once, at the spot it was moved to in the meantime. No frame has
    // run since.
    EXPECT_TRUE(agent.IsOnNavMesh());
    // The destination set before the agent was disabled is still in force, as no new one is given
    // here.
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return Arrived(agent, target); }, 600));
}

TEST_F(NavMeshAgentTest, ZeroTimeScaleFreezesAgents) {
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, 0.0f}));
    runtime.RunFrames(30);
    runtime.SetTimeScale(0.0f);
    const Vector3 at = PositionOf(agent);
    // Frames still run at scale 0, only without game time passing, so the position must stay
    // exactly the same.
    runtime.RunFrames(30);
    EXPECT_EQ(PositionOf(agent), at);
    runtime.SetTimeScale(1.0f);
    // The agent picks up its old path by itself once time runs again.
    runtime.RunFrames(5);
    EXPECT_GT(PositionOf(agent).x, at.x);
}

TEST_F(NavMeshAgentTest, TurnsTowardItsVelocityNoFasterThanItsAngularSpeed) {
    NavMeshAgent& agent = MakeAgent({0.0f, 0.0f, 6.0f});
    agent.SetAngularSpeed(90.0f);
    runtime.Frame(Frame);
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f, -6.0f}));  // behind it: a half turn, 2 s at 90 deg/s
    Quaternion last = agent.GetTransform().Rotation();
    float worstStep = 0.0f;
    float worstLag = 0.0f;  // between facing and heading once the turn had time to finish
    int frame = 0;
    RunUntil(
        runtime, [&] { return frame >= 180; }, 180,
        [&] {
            // Counted in the observer, which runs before the end check, so the walk is watched for
            // exactly 180 frames, or 3 seconds.
            ++frame;
            const Quaternion now = agent.GetTransform().Rotation();
            worstStep = std::max(worstStep, Math::Angle(last, now));
            last = now;
            const Vector3 v = Math::Flat(agent.Velocity());
            // A half turn at 90 degrees per second takes 120 frames, and ten more are allowed for
            // starting up. Slow frames are left out because a velocity near zero has no useful
            // direction to compare with.
            if (frame > 130 && Math::Magnitude(v) > 1.0f) {
                worstLag = std::max(worstLag, Math::Angle(agent.GetTransform().Forward(), v));
            }
        });
    // At 60 frames per second the limit is 1.5 degrees a frame, plus a little for rounding. The
    // next check asks for at least 1.35, so an agent that hardly turned would fail.
    EXPECT_LE(worstStep, 90.0f * Frame + 0.01f);
    EXPECT_GT(worstStep, 90.0f * Frame * 0.9f);  // it did turn at full rate
    EXPECT_LT(worstLag, 5.0f);
}

TEST_F(NavMeshAgentTest, GameCodeMovingTheTransformMovesTheAgentButNotOffTheMesh) {
    NavMeshAgent& agent = MakeAgent({0.0f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    // A small push that stays on the mesh is taken over as it is, so the agent does not snap back
    // to where it was.
    agent.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    runtime.Frame(Frame);
    EXPECT_NEAR(PositionOf(agent).x, 0.5f, 0.01f);
    // Pushed past the floor's edge a little at a time: the agent stays on the mesh's edge.
    for (int i = 0; i < 40; ++i) {
        // Forty pushes of 0.5 add up to 20 units, about twice the way to the edge, so the agent is
        // pressed against the border for many frames.
        agent.GetTransform().Translate({0.5f, 0.0f, 0.0f}, true);
        runtime.Frame(Frame);
    }
    EXPECT_TRUE(agent.IsOnNavMesh());
    // The floor ends at x = 10 and the walkable mesh half a unit earlier, so the agent may get no
    // further than 9.5, with 0.05 to spare. The lower bound makes sure that it was not thrown back
    // inward.
    EXPECT_LT(PositionOf(agent).x, 10.0f - 0.5f + 0.05f);
    EXPECT_GT(PositionOf(agent).x, 8.5f);
}

TEST_F(NavMeshAgentTest, AgentsWaitForAMeshAndCarryTheirDestinationsOntoANewOne) {
    // Removes the mesh from SetUp before the agent exists, so the agent starts with nothing to
    // stand on.
    world->SetNavMeshData(nullptr);
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, -8.0f});
    runtime.Frame(Frame);
    EXPECT_FALSE(agent.IsOnNavMesh());
    NavMeshBuildSources s;
    NavTest::AddWallRoom(s);
    ASSERT_TRUE(world->SetNavMeshData(NavTest::Build(s)));
    // Setting the mesh places the waiting agent straight away, without a frame in between.
    EXPECT_TRUE(agent.IsOnNavMesh());
    const Vector3 target(-8.0f, 0.0f, 8.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    // One second on the first mesh, so that the agent is already following the path toward the gap
    // when the wall disappears.
    runtime.RunFrames(60);
    // The wall goes; the agent takes the short way on the new mesh.
    NavMeshBuildSources open;
    NavTest::AddFloor(open, 20.0f, 20.0f);
    ASSERT_TRUE(world->SetNavMeshData(NavTest::Build(open)));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    float maxX = -100.0f;
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return Arrived(agent, target); }, 60 * 8, [&] { maxX = std::max(maxX, PositionOf(agent).x); }));
    // Going round the wall would need x above 6. Staying below 0 shows that the path was planned
    // again and the old one dropped.
    EXPECT_LT(maxX, 0.0f);
}

TEST_F(NavMeshAgentTest, ANonFinitePositionIsPutBackWithOneLoggedError) {
    NavMeshAgent& agent = MakeAgent({1.0f, 0.0f, 1.0f});
    runtime.Frame(Frame);
    // The last good position, which the agent has to be returned to each time.
    const Vector3 at = PositionOf(agent);
    LogCapture log;
    // The bad position is written again before each frame, as faulty game code would do. It is
    // repaired every time, but reported only once.
    for (int i = 0; i < 3; ++i) {
        agent.GetTransform().SetPosition({NaN, 0.0f, 0.0f});
        runtime.Frame(Frame);
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(Math::Distance(PositionOf(agent), at), 1e-4f);
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, ChangingSizeAndSpeedMidWalkKeepsItWalking) {
    NavMeshAgent& agent = MakeAgent({-8.0f, 0.0f, -8.0f});
    runtime.Frame(Frame);
    const Vector3 target(8.0f, 0.0f, 8.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    runtime.RunFrames(30);
    agent.SetRadius(1.5f);  // wider than the crowd was made for: it is rebuilt around the agent
    agent.SetSpeed(6.0f);
    agent.SetAcceleration(20.0f);
    // The agent must still be on the mesh right after the three setters, before any frame could
    // have put it back.
    EXPECT_TRUE(agent.IsOnNavMesh());
    float fastest = 0.0f;
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return Arrived(agent, target, 0.5f); }, 600,
        [&] { fastest = std::max(fastest, Math::Magnitude(agent.Velocity())); }));
    // The speed set is 6. Passing 4 shows that the new limit took hold during the walk and was not
    // lost when the crowd was rebuilt.
    EXPECT_GT(fastest, 4.0f);
}

// The agents start 12 units apart and trade places along the same line, so neither can arrive
// unless one of them gives way.
TEST_F(NavMeshAgentTest, TwoAgentsMeetingHeadOnPassEachOther) {
    NavMeshAgent& a = MakeAgent({-6.0f, 0.0f, 0.0f}, "A");
    NavMeshAgent& b = MakeAgent({6.0f, 0.0f, 0.0f}, "B");
    runtime.Frame(Frame);
    ASSERT_TRUE(a.SetDestination({6.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(b.SetDestination({-6.0f, 0.0f, 0.0f}));
    float closest = 100.0f;
    EXPECT_TRUE(RunUntil(
        runtime,
        [&] {
            return Arrived(a, {6, 0, 0}) && Arrived(b, {-6, 0, 0});
        },
        60 * 10, [&] { closest = std::min(closest, Math::Distance(PositionOf(a), PositionOf(b))); }));
    // Distances are measured between centres, so anything under 1.0 already means that the two
    // overlap a little.
    EXPECT_GT(closest, 0.8f);  // radii sum 1.0; a little squeeze is fine, walking through is not
}

// Agents at rest skip the crowd's velocity sampling; one sent on from rest must steer again, and
// one standing still must still be an obstacle that others go round rather than shove.
TEST_F(NavMeshAgentTest, AnAgentSentOnFromRestSteersRoundOneStandingInItsWay) {
    NavMeshAgent& mover = MakeAgent({-6.0f, 0.0f, 0.0f}, "Mover");
    NavMeshAgent& standing = MakeAgent({0.0f, 0.0f, 0.0f}, "Standing");
    runtime.Frame(Frame);
    const Vector3 target(6.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mover.SetDestination(target));
    // Stopping right after the destination is set leaves the agent at rest but with somewhere to
    // go, which is the state it has to recover from.
    mover.SetStopped(true);
    runtime.RunFrames(30);
    // Read after the 30 frames of rest, so any settling right after placement is not counted as
    // shoving.
    const Vector3 standingAt = PositionOf(standing);
    mover.SetStopped(false);
    float shoved = 0.0f;
    float closest = 100.0f;
    EXPECT_TRUE(RunUntil(
        runtime, [&] { return Arrived(mover, target); }, 60 * 10,
        [&] {
            shoved = std::max(shoved, Math::Distance(PositionOf(standing), standingAt));
            closest = std::min(closest, Math::Distance(PositionOf(mover), PositionOf(standing)));
        }));
    // The standing agent may be nudged, but by less than half a unit. The next check rules out the
    // mover passing through it.
    EXPECT_LT(shoved, 0.5f);
    EXPECT_GT(closest, 0.8f);
}

TEST(NavMeshAgentCrowd, MoreAgentsThanTheCrowdFirstHoldsAreAllPlaced) {
    Runtime runtime;
    NavTest::Install(runtime, [](NavMeshBuildSources& s) { NavTest::AddFloor(s, 30.0f, 30.0f); });
    std::vector<NavMeshAgent*> agents;
    // A grid of 10 by 10, 2.5 units apart, running from -12 to 10.5 on both axes, so that all fit
    // on the 30 by 30 floor. For i = 37 the column is 7 and the row 3, which gives x = 5.5 and z =
    // -4.5.
    for (int i = 0; i < 100; ++i) {
        agents.push_back(
            &MakeAgent({-12.0f + static_cast<float>(i % 10) * 2.5f, 0.0f, -12.0f + static_cast<float>(i / 10) * 2.5f}));
    }
    runtime.Frame(Frame);
    // One frame has to be enough to place all hundred, including those added after the crowd had
    // to grow.
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->IsOnNavMesh());
        EXPECT_TRUE(a->SetDestination({0.0f, 0.0f, 0.0f}));
    }
    runtime.RunFrames(60);
    // The first agent starts at (-12, -12), about 17 units from the centre. Being under 16 after a
    // second shows that it walks, even with all the others heading for the same point.
    EXPECT_LT(Math::Distance(Math::Flat(PositionOf(*agents.front())), {0.0f, 0.0f, 0.0f}), 16.0f);
}

TEST(NavMeshAgentCrowd, AGroupSqueezesThroughAGapWithoutJamming) {
    Runtime runtime;
    NavTest::Install(runtime, NavTest::AddWallRoom);
    std::vector<NavMeshAgent*> agents;
    // Sixteen agents in rows of four, 1.5 units apart, with z from -8 to -3.5, so the whole group
    // starts on one side of the wall.
    for (int i = 0; i < 16; ++i) {
        agents.push_back(
            &MakeAgent({-6.0f + static_cast<float>(i % 4) * 1.5f, 0.0f, -8.0f + static_cast<float>(i / 4) * 1.5f}));
    }
    runtime.Frame(Frame);
    for (size_t i = 0; i < agents.size(); ++i) {
        // Each agent keeps its place in the formation, moved 12 units along z to the far side.
        // Every target is different, so they do not fight over one spot at the end.
        ASSERT_TRUE(agents[i]->SetDestination(
            {-6.0f + static_cast<float>(i % 4) * 1.5f, 0.0f, 4.0f + static_cast<float>(i / 4) * 1.5f}));
    }
    // True only when all agents are past z = 1 in the same frame. The wall's far face is at 0.5,
    // so they must be clear of it and not just inside the gap.
    auto through = [&] {
        for (NavMeshAgent* a : agents) {
            if (PositionOf(*a).z < 1.0f) return false;
        }
        return true;
    };
    // Allows 30 seconds, against 20 for a single agent in the same room, since the group has to
    // queue at the gap.
    EXPECT_TRUE(RunUntil(runtime, through, 60 * 30));
}

}  // namespace
}  // namespace Engine
