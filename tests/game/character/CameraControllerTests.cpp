// The gameplay camera driven by hand: frames of known length, a character transform turned by
// hand and enemies placed by hand.
#include "game/character/CameraController.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "game/character/CameraBrain.h"
#include "game/character/CameraNoise.h"
#include "game/character/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Kelvarin::Strandfire {
namespace {

using Engine::Vector3;

constexpr float Frame = 0.02f;  // exact in binary steps of the game clock, small enough to ease

// Checks each axis on its own, so a failure names the axis that is off. The failure is reported at
// a line in this helper and not at the caller, which is why the tests that loop over cases add a
// SCOPED_TRACE.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The x and z distances differ (1 and 2, 3 and 4), so swapping the axes fails a test, and the two
// lerp multipliers differ for the same reason. VirtualCameras stays at its default, which has to
// hold both a Menu and a Main camera for the tests that use these settings.
CameraSettings TestSettings() {
    CameraSettings settings;
    settings.FirstCamera = CameraType::Menu;
    settings.ForwardX = 1.0f;
    settings.ForwardZ = 2.0f;
    settings.ForwardLerpMultiplier = 2.0f;
    settings.EnemyShiftX = 3.0f;
    settings.EnemyShiftZ = 4.0f;
    settings.EnemyShiftLerpMultiplier = 1.5f;
    // With a linear ease the blend fraction is simply elapsed time over 0.5 s, so the blend test
    // can state its expected pose as a plain lerp.
    settings.Blend = {0.5f, Engine::Ease::Type::Linear};
    return settings;
}

class CameraControllerTest : public ::testing::Test {
protected:
    // The controller is reached through static functions, so its state outlives a single fixture.
    // Resetting on both sides keeps one test's controller out of the next. TearDown runs before
    // the runtime member is destroyed, so the reset happens while the scene objects still exist.
    void SetUp() override { CameraController::Reset(); }
    void TearDown() override { CameraController::Reset(); }

    // The main camera object as the game scene has it, then the controller on it.
    CameraController& Build(CameraSettings settings = TestSettings()) {
        Engine::GameObject& cameraObject = runtime.CreateObject("Main Camera");
        cameraObject.AddComponent<Engine::Camera>();
        // This pose is what the creation test expects to find unchanged after ten frames without a
        // target.
        cameraObject.GetTransform().SetPosition({0.0f, 22.0f, -9.0f});
        return cameraObject.AddComponent<CameraController>(std::move(settings));
    }
    // The default position is off the origin, so an expected point that should include the
    // character's position cannot pass by accident without it.
    Engine::Transform& Character(Vector3 position = {2.0f, 0.0f, 5.0f}) {
        Engine::Transform& t = runtime.CreateObject("[CHARACTER]").GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Yaw turns about y: 0 faces +z, 90 faces +x and 180 faces -z.
    void Face(Engine::Transform& t, float yawDegrees) { t.SetEulerAngles({0.0f, yawDegrees, 0.0f}); }
    void Run(int frames, float seconds = Frame) { runtime.RunFrames(frames, seconds); }
    // Internal and Rig dereference what the controller returns without a check, so call them only
    // after Build, and Rig only for a type the settings contain.
    [[nodiscard]] static Vector3 Internal() { return CameraController::InternalTarget()->Position(); }
    [[nodiscard]] static CameraRig& Rig(CameraType type) { return *CameraController::GetCamera(type)->VirtualCamera(); }

    Engine::Runtime runtime;
};

TEST_F(CameraControllerTest, CreationBuildsTheCamerasAndTheInternalTarget) {
    CameraController& controller = Build();
    EXPECT_EQ(CameraController::Instance(), &controller);
    EXPECT_EQ(CameraController::MainCamera(), controller.GetGameObject().GetComponent<Engine::Camera>());
    ASSERT_NE(CameraController::InternalTarget(), nullptr);
    EXPECT_EQ(CameraController::InternalTarget()->GetGameObject().Name(), "[Internal Camera Target]");
    // Until SetMainTarget is called, the main target is the internal target itself.
    EXPECT_EQ(CameraController::MainTarget(), CameraController::InternalTarget());
    EXPECT_TRUE(CameraController::IsCameraShiftEnabled());
    ASSERT_NE(CameraController::ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->GetCameraType(), CameraType::Menu);
    for (CameraType type : {CameraType::Menu, CameraType::Main}) {
        VirtualCameraCase* cameraCase = CameraController::GetCamera(type);
        ASSERT_NE(cameraCase, nullptr);
        EXPECT_EQ(cameraCase->GetCameraType(), type);
        EXPECT_NE(cameraCase->Noise(), nullptr);
    }
    EXPECT_EQ(Rig(CameraType::Menu).Priority(), CameraController::ACTIVE_CAMERA_PRIORITY);
    EXPECT_EQ(Rig(CameraType::Main).Priority(), CameraController::UNACTIVE_CAMERA_PRIORITY);

    // The brain waits for the character: until then the main camera keeps the scene's pose.
    Run(10);
    ExpectNear(controller.GetTransform().Position(), {0.0f, 22.0f, -9.0f});
}

// Each case starts a scene of its own, because the first-step check only holds when the look-ahead
// starts from zero. The same controller is then run until it settles, so both the rate and the
// goal are covered.
TEST_F(CameraControllerTest, LookAheadFollowsTheFacingPerAxis) {
    struct Case {
        float yaw;
        Vector3 goal;  // (sin yaw * forwardX, 0, cos yaw * forwardZ)
    };
    // Sine and cosine of 45 degrees, about 0.707. A yaw of -45 gives (-0.707 * 1, 0, 0.707 * 2),
    // so the goal is not simply the facing scaled by one length.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {{0.0f, {0, 0, 2}}, {90.0f, {1, 0, 0}}, {180.0f, {0, 0, -2}}, {-45.0f, {-s, 0, 2 * s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        // The fixture's SetUp runs once per test and not once per case, so the static state is
        // cleared here before the next controller is made.
        CameraController::Reset();
        Engine::Runtime fresh;
        Engine::GameObject& cameraObject = fresh.CreateObject("Main Camera");
        cameraObject.AddComponent<Engine::Camera>();
        CameraController& controller = cameraObject.AddComponent<CameraController>(TestSettings());
        Engine::Transform& character = fresh.CreateObject("[CHARACTER]").GetTransform();
        character.SetPosition({2.0f, 0.0f, 5.0f});
        Face(character, c.yaw);
        CameraController::SetMainTarget(character);

        fresh.Frame(Frame);  // one step: t = frame time x multiplier
        // From zero, one step covers 0.02 * 2 = 0.04 of the way: at yaw 0 the look-ahead is (0, 0,
        // 0.08).
        ExpectNear(controller.Forward(), c.goal * (Frame * 2.0f));
        fresh.RunFrames(400, Frame);  // 8 s at 2 per second: settled
        ExpectNear(controller.Forward(), c.goal, 1e-3f);
        ExpectNear(CameraController::EnemyDirection(), Vector3(0.0f));
        // With no enemy set, the internal target is the character's position plus the look-ahead
        // alone.
        ExpectNear(Internal(), character.Position() + controller.Forward());
    }
}

// Walks one controller through a first enemy, a change of enemy, a cleared enemy and a destroyed
// one. Each 600-frame run is 12 s, which leaves a negligible share of the gap (0.97 to the power
// 600), so every phase starts from a settled value.
TEST_F(CameraControllerTest, EnemyShiftEasesTowardsTheEnemyAndBackToZero) {
    Build();
    Engine::Transform& character = Character();
    CameraController::SetMainTarget(character);
    Engine::Transform& enemyA = runtime.CreateObject("EnemyA").GetTransform();
    // The offset is 5 long, so the goal is (0.6 * 3, 0, 0.8 * 4) = (1.8, 0, 3.2).
    enemyA.SetPosition(character.Position() + Vector3{3.0f, 0.0f, 4.0f});  // direction (0.6, 0, 0.8)
    Engine::Transform& enemyB = runtime.CreateObject("EnemyB").GetTransform();
    // Seven units away, yet the goal is 4 along -z: only the direction to the enemy counts, not
    // the distance.
    enemyB.SetPosition(character.Position() + Vector3{0.0f, 0.0f, -7.0f});
    const Vector3 goalA{0.6f * 3.0f, 0.0f, 0.8f * 4.0f};
    const Vector3 goalB{0.0f, 0.0f, -4.0f};
    // The share of the remaining gap closed in one frame, 0.03. The first step towards enemyA is
    // therefore (0.054, 0, 0.096).
    const float t = Frame * 1.5f;

    CameraController::SetEnemyTarget(&enemyA);
    Run(1);
    ExpectNear(CameraController::EnemyDirection(), goalA * t);
    Run(600);
    ExpectNear(CameraController::EnemyDirection(), goalA, 1e-3f);

    // A new target: the shift turns over at the same rate, from where it is.
    CameraController::SetEnemyTarget(&enemyB);
    const Vector3 before = CameraController::EnemyDirection();
    Run(1);
    // From about (1.8, 0, 3.2) towards (0, 0, -4), one step gives about (1.746, 0, 2.984). A shift
    // that restarted from zero would give (0, 0, -0.12).
    ExpectNear(CameraController::EnemyDirection(), before + (goalB - before) * t);
    Run(600);
    ExpectNear(CameraController::EnemyDirection(), goalB, 1e-3f);

    // Cleared (or the enemy destroyed): back to zero.
    CameraController::SetEnemyTarget(nullptr);
    Run(1);
    // Easing towards zero keeps 0.97 of the shift per frame, so z goes from -4 to about -3.88.
    ExpectNear(CameraController::EnemyDirection(), goalB * (1.0f - t));
    Run(600);
    ExpectNear(CameraController::EnemyDirection(), Vector3(0.0f), 1e-3f);

    // The shift is built up again first, since a return to zero proves nothing from zero. The
    // enemy is then destroyed without SetEnemyTarget(nullptr), so the controller has to notice the
    // loss itself. The enemyA reference must not be used after the Destroy call.
    CameraController::SetEnemyTarget(&enemyA);
    Run(600);
    runtime.Destroy(enemyA.GetGameObject());
    Run(600);
    ExpectNear(CameraController::EnemyDirection(), Vector3(0.0f), 1e-3f);
}

TEST_F(CameraControllerTest, EnemyShiftGoalKeepsTheVerticalDirectionAndIgnoresAnEnemyOnTheCharacter) {
    struct Case {
        Vector3 enemyOffset;
        Vector3 goal;
    };
    // The per-axis distances scale x and z only; the unit direction's y is taken as it is.
    const Case cases[] = {{{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
                          {{0.0f, 0.0f, 0.000001f}, {0.0f, 0.0f, 0.0f}},
                          {{-5.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}}};
    Build(TestSettings());
    Engine::Transform& character = Character();
    CameraController::SetMainTarget(character);
    Engine::Transform& enemy = runtime.CreateObject("Enemy").GetTransform();
    CameraController::SetEnemyTarget(&enemy);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemyOffset.x << "," << c.enemyOffset.y << "," << c.enemyOffset.z);
        enemy.SetPosition(character.Position() + c.enemyOffset);
        // The shift carries over from case to case, since the controller is shared. 1000 frames
        // (20 s) are enough to lose the previous goal whatever it was.
        Run(1000);
        ExpectNear(CameraController::EnemyDirection(), c.goal, 1e-3f);
    }
}

TEST_F(CameraControllerTest, ShiftOffSitsOnTheCharacterAndHoldsTheOffsets) {
    CameraController& controller = Build();
    Engine::Transform& character = Character();
    CameraController::SetMainTarget(character);
    Engine::Transform& enemy = runtime.CreateObject("Enemy").GetTransform();
    enemy.SetPosition(character.Position() + Vector3{5.0f, 0.0f, 0.0f});
    CameraController::SetEnemyTarget(&enemy);
    // After 30 frames neither offset has settled: the look-ahead is near 1.41 of its 2 and the
    // shift near 1.8 of its 3. Any easing that went on while the shift is off would therefore
    // show.
    Run(30);
    const Vector3 heldForward = controller.Forward();
    const Vector3 heldShift = CameraController::EnemyDirection();
    // Guards the test itself: with a held value near zero, holding the offset could not be told
    // from clearing it.
    ASSERT_GT(Engine::Math::Magnitude(heldForward), 0.1f);

    CameraController::SetCameraShiftState(false);
    // Turning and moving the character changes the goals of both offsets, so the held values are
    // compared while there is something to ease towards.
    Face(character, 90.0f);
    character.SetPosition({-3.0f, 0.0f, 11.0f});
    Run(60);
    ExpectNear(Internal(), character.Position());
    ExpectNear(controller.Forward(), heldForward);
    ExpectNear(CameraController::EnemyDirection(), heldShift);

    // On again: easing resumes from the held values.
    CameraController::SetCameraShiftState(true);
    Run(1);
    // The character now faces +x, so the goal is (1, 0, 0). One step adds 0.04 of the gap: x
    // reaches 0.04 and z drops from about 1.41 to 1.36.
    ExpectNear(controller.Forward(), heldForward + (Vector3{1, 0, 0} - heldForward) * (Frame * 2.0f));
}

TEST_F(CameraControllerTest, TimeScaleZeroFreezesTheOffsetsAndALongFrameSnapsThem) {
    CameraSettings settings = TestSettings();
    settings.ForwardLerpMultiplier = 4.0f;  // a longest frame (1/3 s) x 4 > 1
    settings.EnemyShiftLerpMultiplier = 4.0f;
    CameraController& controller = Build(settings);
    Engine::Transform& character = Character();
    CameraController::SetMainTarget(character);
    Engine::Transform& enemy = runtime.CreateObject("Enemy").GetTransform();
    enemy.SetPosition(character.Position() + Vector3{0.0f, 0.0f, 5.0f});
    CameraController::SetEnemyTarget(&enemy);
    // Three frames at t = 0.08 cover about 22 percent of the way, leaving both offsets between
    // zero and their goals, where a freeze and a snap are both visible.
    Run(3);
    const Vector3 forwardBefore = controller.Forward();
    const Vector3 shiftBefore = CameraController::EnemyDirection();

    runtime.SetTimeScale(0.0f);
    Face(character, 180.0f);
    Run(50);
    ExpectNear(controller.Forward(), forwardBefore);
    ExpectNear(CameraController::EnemyDirection(), shiftBefore);

    runtime.SetTimeScale(1.0f);
    Run(1, 1.0f);  // game time is capped at the longest frame; t clamps to 1
    // The capped frame gives 1/3 * 4 = 1.33. Without the clamp the look-ahead would overshoot from
    // about 0.44 to about -2.81 and miss -2.
    ExpectNear(controller.Forward(), {0.0f, 0.0f, -2.0f});
    ExpectNear(CameraController::EnemyDirection(), {0.0f, 0.0f, 4.0f});
    // Look-ahead -2 plus enemy shift 4 leaves the target 2 ahead of the character on z: the two
    // offsets add up.
    ExpectNear(Internal(), character.Position() + Vector3{0.0f, 0.0f, 2.0f});
}

TEST_F(CameraControllerTest, PrioritiesSwitchTheLiveCameraAndTheBrainBlendsInGameTime) {
    CameraController& controller = Build();
    Engine::Transform& character = Character({0.0f, 0.0f, 0.0f});
    CameraController::SetMainTarget(character);
    // With the shift off the followed point is the character itself, so each expected pose is just
    // its position plus a rig's FollowOffset.
    CameraController::SetCameraShiftState(false);
    Run(1);
    CameraBrain& brain = *controller.Brain();
    CameraRig& menu = Rig(CameraType::Menu);
    CameraRig& gameplay = Rig(CameraType::Main);
    // Setting the target cuts straight to the menu view.
    EXPECT_EQ(brain.LiveCamera(), &menu);
    EXPECT_FALSE(brain.IsBlending());
    const Vector3 menuPosition = character.Position() + menu.FollowOffset;
    ExpectNear(controller.GetTransform().Position(), menuPosition);
    ExpectNear(controller.GetTransform().Forward(), Engine::Math::Normalized(menu.LookAtOffset - menu.FollowOffset));

    CameraController::EnableCamera(CameraType::Main);
    EXPECT_EQ(menu.Priority(), CameraController::UNACTIVE_CAMERA_PRIORITY);
    EXPECT_EQ(gameplay.Priority(), CameraController::ACTIVE_CAMERA_PRIORITY);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->GetCameraType(), CameraType::Main);
    Run(1);  // the switch frame starts the blend at the menu pose
    EXPECT_EQ(brain.LiveCamera(), &gameplay);
    EXPECT_TRUE(brain.IsBlending());
    const Vector3 gameplayPosition = character.Position() + gameplay.FollowOffset;
    // The switch frame counts as zero blend time, so 12 further frames give 0.24 / 0.5 = 0.48, the
    // fraction used below.
    Run(12);  // 0.24 s of the 0.5 s linear blend
    ExpectNear(controller.GetTransform().Position(), Engine::Math::LerpUnclamped(menuPosition, gameplayPosition, 0.48f),
               1e-3f);

    runtime.SetTimeScale(0.0f);
    const Vector3 frozen = controller.GetTransform().Position();
    // 100 frames would be 2 s, far longer than the blend, if it ran on unscaled time.
    Run(100);
    ExpectNear(controller.GetTransform().Position(), frozen);
    runtime.SetTimeScale(1.0f);
    // 12 + 14 frames make 0.52 s, just past the 0.5 s blend. Had the pause restarted the blend, it
    // would still be running here.
    Run(14);
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(controller.GetTransform().Position(), gameplayPosition);
    EXPECT_FLOAT_EQ(controller.GetGameObject().GetComponent<Engine::Camera>()->FieldOfView, gameplay.FieldOfView);

    // The already active type touches no priority.
    gameplay.SetPriority(42);
    CameraController::EnableCamera(CameraType::Main);
    EXPECT_EQ(gameplay.Priority(), 42);
    EXPECT_EQ(menu.Priority(), CameraController::UNACTIVE_CAMERA_PRIORITY);
}

TEST_F(CameraControllerTest, TheGameplayViewFollowsTheCharacterWithTheLookAhead) {
    CameraController& controller = Build();
    Engine::Transform& character = Character({4.0f, 0.0f, 20.0f});
    CameraController::SetMainTarget(character);
    CameraController::EnableCamera(CameraType::Main);
    Run(200);
    const CameraRig& gameplay = Rig(CameraType::Main);
    const Vector3 point = character.Position() + controller.Forward();
    ExpectNear(controller.GetTransform().Position(), point + gameplay.FollowOffset, 1e-3f);
    // The expected direction leaves out LookAtOffset, so this holds as long as the default
    // gameplay camera looks at the followed point itself.
    ExpectNear(controller.GetTransform().Forward(), Engine::Math::Normalized(-gameplay.FollowOffset), 1e-3f);

    character.SetPosition({-4.0f, 0.0f, 31.0f});
    // A single frame after a jump of more than 13 units must put the camera in place. This fails
    // if the view is damped, or if it is computed from the previous frame's target point.
    Run(1);
    ExpectNear(controller.GetTransform().Position(),
               character.Position() + controller.Forward() + gameplay.FollowOffset, 1e-3f);
}

TEST_F(CameraControllerTest, AShakePeaksAtTwiceTheGainAndDecaysToRest) {
    CameraController& controller = Build();
    Engine::Transform& character = Character();
    CameraController::SetMainTarget(character);
    CameraController::SetCameraShiftState(false);  // a still camera point: only the shake moves
    CameraController::EnableCamera(CameraType::Main);
    // 2 s is well past the 0.5 s blend, so the rest position taken below is the settled gameplay
    // view.
    Run(100);
    VirtualCameraCase& cameraCase = *CameraController::GetCamera(CameraType::Main);
    CameraNoise& noise = *cameraCase.Noise();
    const Vector3 restPosition = controller.GetTransform().Position();

    // A fade of 0.04 s on either side of a 0.3 s hold, 0.38 s in all, with a gain of 1.4 that
    // peaks at 2.8.
    cameraCase.Shake(0.04f, 0.04f, 0.3f, 1.4f);  // a character hit
    EXPECT_TRUE(cameraCase.IsShaking());
    float highest = 0.0f;
    bool moved = false;
    for (int i = 0; i < 20; ++i) {  // 0.2 s: through the fade-in, into the hold
        Run(1, 0.01f);
        highest = std::max(highest, noise.AmplitudeGain);
        // The noise may pass through zero on a given frame, so movement on at least one frame is
        // enough.
        moved = moved || Engine::Math::Distance(controller.GetTransform().Position(), restPosition) > 1e-4f;
    }
    // The highest gain seen equals the gain in the hold, so the fade-in never overshoots its peak.
    EXPECT_FLOAT_EQ(highest, 2.8f);
    EXPECT_FLOAT_EQ(noise.AmplitudeGain, 2.8f);
    EXPECT_TRUE(moved);

    // Time scale 0 holds the shake where it is.
    runtime.SetTimeScale(0.0f);
    Run(100, 0.01f);
    EXPECT_FLOAT_EQ(noise.AmplitudeGain, 2.8f);
    runtime.SetTimeScale(1.0f);

    // 20 + 40 frames make 0.6 s of game time against a shake of 0.38 s. The return to the rest
    // position shows that the shake leaves nothing behind in the pose.
    Run(40, 0.01f);  // the rest of the hold and the fade-out, with a margin
    EXPECT_FALSE(cameraCase.IsShaking());
    EXPECT_FLOAT_EQ(noise.AmplitudeGain, 0.0f);
    ExpectNear(controller.GetTransform().Position(), restPosition);
}

TEST_F(CameraControllerTest, ASecondShakeCutsTheFirstAndStartsAgainFromZero) {
    Build();
    CameraController::SetMainTarget(Character());
    // The Main camera is never enabled here. Only its gain and shaking state are checked, so it
    // need not be the live camera.
    VirtualCameraCase& cameraCase = *CameraController::GetCamera(CameraType::Main);
    CameraNoise& noise = *cameraCase.Noise();
    // At 0.01 s a frame these stops fall at 0.02, 0.15 and 0.36 s. The first shake fades in until
    // 0.04 s, holds until 0.34 s and ends at 0.38 s.
    for (const int framesIntoFirst : {2, 15, 36}) {  // fade-in, hold, fade-out of the first shake
        SCOPED_TRACE(framesIntoFirst);
        cameraCase.Shake(0.04f, 0.04f, 0.3f, 1.4f);
        Run(framesIntoFirst, 0.01f);
        ASSERT_GT(noise.AmplitudeGain, 0.0f);
        cameraCase.Shake(0.1f, 0.1f, 0.2f, 0.5f);
        // The gain must drop to zero in the call itself, before a frame has run.
        EXPECT_FLOAT_EQ(noise.AmplitudeGain, 0.0f);
        Run(5, 0.01f);  // half the new fade-in: the old gain is gone for good
        // The peak is 2 * 0.5 = 1.0, and 0.05 s of the 0.1 s fade-in gives half of it. One frame
        // changes the gain by 0.1, so the tolerance of 0.11 allows the fade to start one frame
        // early or late.
        EXPECT_NEAR(noise.AmplitudeGain, 0.5f, 0.11f);
        Run(50, 0.01f);
        EXPECT_FLOAT_EQ(noise.AmplitudeGain, 0.0f);
        EXPECT_FALSE(cameraCase.IsShaking());
    }
}

TEST(CameraNoise, PerlinIsSmoothBoundedAndZeroOnTheLattice) {
    for (int channel = 0; channel < 6; ++channel) {
        float previous = CameraNoise::Perlin(0.0f, channel);
        EXPECT_FLOAT_EQ(previous, 0.0f);
        float largest = 0.0f;
        // 4000 steps of 0.005 cover x from 0 to 20. The limit on neighbouring values caps the
        // slope at about 10 per unit, which catches a jump where one lattice cell meets the next.
        for (int i = 1; i <= 4000; ++i) {
            const float x = static_cast<float>(i) * 0.005f;
            const float value = CameraNoise::Perlin(x, channel);
            EXPECT_LE(std::abs(value), 1.0f + 1e-5f);
            EXPECT_LT(std::abs(value - previous), 0.05f) << "a jump at " << x;
            largest = std::max(largest, std::abs(value));
            previous = value;
        }
        // A function that returned zero everywhere would pass the checks above, so each channel
        // also has to move noticeably.
        EXPECT_GT(largest, 0.2f) << "channel " << channel << " barely moves";
    }
}

TEST(CameraSettingsFile, TheShippedFileLoadsAndFramesAPortraitCorridor) {
    // The capture has to exist before Load runs, or messages from loading would be missed.
    Engine::LogCapture log;
    const Engine::ContentLibrary content(STRANDFIRE_DATA_DIR);
    const CameraSettings settings = CameraSettings::Load(content);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    ASSERT_EQ(settings.VirtualCameras.size(), 2u);
    const VirtualCameraSettings* gameplay = nullptr;
    for (const auto& camera : settings.VirtualCameras) {
        // Finds the gameplay camera by type, so the order of cameras in the file is free. The
        // pointer refers into settings.VirtualCameras, which must stay unchanged while it is used.
        if (camera.Type == CameraType::Main) gameplay = &camera;
    }
    ASSERT_NE(gameplay, nullptr);
    EXPECT_GT(settings.EnemyShiftLerpMultiplier, 0.0f);

    // A portrait screen (9:16) through the gameplay view: both walls of a 14-wide corridor at the
    // character's depth are on screen, with little to spare.
    Engine::Runtime runtime;
    Engine::RenderWorld::Of(runtime).SetViewportSize(720, 1280);
    Engine::GameObject& cameraObject = runtime.CreateObject("Main Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.FieldOfView = gameplay->FieldOfView;
    // The camera stands at the offset itself, which puts the character at the origin and the
    // corridor walls at x = -7 and x = 7.
    cameraObject.GetTransform().SetPosition(gameplay->FollowOffset);
    cameraObject.GetTransform().LookAt(gameplay->LookAtOffset);
    const float width = camera.ViewportSize().x;
    const float left = camera.WorldToScreenPoint({-7.0f, 0.0f, 0.0f}).x;
    const float right = camera.WorldToScreenPoint({7.0f, 0.0f, 0.0f}).x;
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, width);
    // On a 720 pixel wide view the walls must lie more than 612 pixels apart.
    EXPECT_GT(right - left, 0.85f * width);
    // The angle of the camera above the character, with z negated because the camera stands behind
    // on -z. An offset of (0, 2, -1) would give about 63 degrees.
    const float pitch = std::atan2(gameplay->FollowOffset.y, -gameplay->FollowOffset.z) * Engine::Math::Rad2Deg;
    EXPECT_GT(pitch, 45.0f);
    EXPECT_LT(pitch, 75.0f);
}

TEST(CameraSettingsFile, BadDataIsReportedWithItsPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Covers an unknown enum name, a number out of range, an unknown ease, an empty list, a
    // misspelt key and a missing required key. Array entries appear in the path by index, keys are
    // case-sensitive, and a missing key is reported under the path it should have had.
    const Case cases[] = {
        {R"({"virtualCameras": [{"cameraType": "Side"}]})", "/virtualCameras/0/cameraType"},
        {R"({"virtualCameras": [{"cameraType": "Main", "fieldOfView": 500}]})", "/virtualCameras/0/fieldOfView"},
        {R"({"blend": {"ease": "Wobbly"}, "virtualCameras": [{"cameraType": "Main"}]})", "/blend/ease"},
        {R"({"virtualCameras": []})", "/virtualCameras"},
        {R"({"forwardx": 1, "virtualCameras": [{"cameraType": "Main"}]})", "/forwardx"},
        {R"({"forwardX": 1})", "/virtualCameras"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = Engine::JsonFile::ParseAs<CameraSettings>(c.json, "Camera.json");
        ASSERT_FALSE(result.Ok());
        bool found = false;
        // Other errors may be reported alongside; it is enough that one carries the expected path.
        for (const auto& error : result.Errors()) found = found || error.Path == c.path;
        EXPECT_TRUE(found) << result.FirstError().Message();
    }
}

TEST(CameraSettingsFile, AMissingFileLogsAndFallsBackToTheDefaults) {
    Engine::LogCapture log;
    const Engine::ContentLibrary content(STRANDFIRE_DATA_DIR);
    const CameraSettings settings = CameraSettings::Load(content, "Settings/NoSuchCamera.json");
    EXPECT_TRUE(log.ContainsSubstring("[Camera Controller]"));
    // The fallback is a usable set-up with two cameras, not an empty one, so a controller can
    // still be built from it.
    EXPECT_EQ(settings.VirtualCameras.size(), 2u);
    EXPECT_EQ(settings.FirstCamera, CameraType::Menu);
}

TEST_F(CameraControllerTest, CallsWithoutAControllerLogAndDoNothing) {
    Engine::LogCapture log;
    Engine::Transform& character = Character();
    // Build has not been called yet, so these static calls find no controller. They must return
    // normally, and the getters give null.
    CameraController::EnableCamera(CameraType::Main);
    CameraController::SetMainTarget(character);
    EXPECT_EQ(CameraController::GetCamera(CameraType::Main), nullptr);
    EXPECT_EQ(CameraController::ActiveVirtualCamera(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("without a camera controller"));

    // A set-up without a menu camera: asking for it logs and gives none.
    CameraSettings settings = TestSettings();
    // FirstCamera moves to Main together with the list, since the Menu camera it named by default
    // is no longer there.
    settings.FirstCamera = CameraType::Main;
    settings.VirtualCameras = {CameraSettings::DefaultVirtualCameras()[1]};
    Build(settings);
    // Drops the messages from the first half, so the check below can only match what the next call
    // logs.
    log.Clear();
    EXPECT_EQ(CameraController::GetCamera(CameraType::Menu), nullptr);
    // The message prints the type as a number, so this check also depends on Menu being 0 in the
    // enum.
    EXPECT_TRUE(log.ContainsSubstring("no virtual camera of type 0"));
    CameraController::EnableCamera(CameraType::Menu);
    // Enabling a type that has no camera leaves the current one active.
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->GetCameraType(), CameraType::Main);
}

}  // namespace
}  // namespace Kelvarin::Strandfire
