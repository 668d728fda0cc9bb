// Transform curves: clips move the parts of the animator's object; cross-fades, layers and
// override clips blend or replace what is applied.
#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/core/Log.h"

namespace Engine::AnimationTests {
namespace {

// Curves with a single key hold one value at all times, so the expected poses do not depend on how
// far a clip has played. "Arm/Missing" names a part that no test creates. No state uses "Minigun
// Shot"; it is there to replace "Shot", which has an event but no curves.
constexpr std::string_view PoseJson = R"({
  "clips": [
    { "name": "Low", "length": 1, "loop": true,
      "curves": [{ "path": "Arm", "property": "localPosition", "keys": [[0, 0, 0, 0]] }] },
    { "name": "High", "length": 1, "loop": true,
      "curves": [{ "path": "Arm", "property": "localPosition", "keys": [[0, 0, 10, 0]] },
                 { "path": "Arm", "property": "localEulerAngles", "keys": [[0, 0, 90, 0]] }] },
    { "name": "Wave", "length": 1, "loop": true,
      "curves": [{ "path": "Arm", "property": "localPosition", "keys": [[0, 4, 0, 0]] },
                 { "path": "Arm/Missing", "property": "localScale", "keys": [[0, 2, 2, 2]] }] },
    { "name": "Shot", "length": 1, "events": [{ "time": 0.5, "function": "Fire" }] },
    { "name": "Minigun Shot", "length": 0.2, "events": [{ "time": 0.1, "function": "Bang" }],
      "curves": [{ "path": "Arm", "property": "localScale", "keys": [[0, 1, 1, 1], [0.2, 3, 1, 1]] }] }
  ],
  "controllers": [{
    "name": "Pose",
    "parameters": [{ "name": "Up", "type": "Bool" }],
    "layers": [
      { "name": "Base", "defaultState": "Low",
        "states": [{ "name": "Low", "clip": "Low" }, { "name": "High", "clip": "High" }, { "name": "Rest" }],
        "transitions": [{ "from": "Low", "to": "High", "duration": 1.0, "conditions": [{ "parameter": "Up", "mode": "If" }] }] },
      { "name": "Upper", "weight": 0.25, "defaultState": "Wave",
        "states": [{ "name": "Wave", "clip": "Wave" }, { "name": "Shot", "clip": "Shot" }] }
    ]
  }]
})";

class AnimatorPoseTest : public AnimatorTest {
protected:
    void SetUp() override { Load(PoseJson); }

    // An object with a child "Arm" resting at (1, 1, 1), and its animator.
    Animator& MakeWithArm() {
        // The arm is added and placed after Make has returned, so these tests rely on the animator
        // picking up its parts and their rest pose later than that. The (1, 1, 1) is unlike any
        // position in the clips, which makes a return to rest recognisable.
        Animator& a = Make("Pose");
        arm = &runtime.CreateObject("Arm", &a.GetTransform()).GetTransform();
        arm->SetLocalPosition({1, 1, 1});
        return a;
    }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }

    Transform* arm = nullptr;
};

TEST(AnimationCurve, InterpolatesLinearlyAndHoldsBeyondItsKeys) {
    const AnimationCurve curve{"", AnimatedProperty::LocalPosition, {{0.5f, {0, 0, 0}}, {1.5f, {10, -2, 4}}}};
    EXPECT_EQ(curve.Sample(0.0f), Vector3(0, 0, 0));
    // 1.0 lies halfway between the keys at 0.5 and 1.5, so each axis is halfway too: 0 to 10 gives
    // 5, 0 to -2 gives -1, 0 to 4 gives 2. The samples at 0 and 9 lie outside the keys and take
    // the nearest one.
    EXPECT_EQ(curve.Sample(1.0f), Vector3(5, -1, 2));
    EXPECT_EQ(curve.Sample(9.0f), Vector3(10, -2, 4));
}

TEST_F(AnimatorTest, GateOpensByMovingItsDoorAndIdleReturnsItToRest) {
    ASSERT_TRUE(library.LoadDirectory(std::string(STRANDFIRE_DATA_DIR) + "/Animators").empty());
    Animator& gate = Make("Gate", "ExitGate");
    Transform& door = runtime.CreateObject("Door", &gate.GetTransform()).GetTransform();
    // These values are the rest pose that Idle must bring back at the end, so they are set before
    // the first update.
    door.SetLocalPosition({0, 1.5f, 0});
    door.SetLocalScale({3.6f, 3, 0.15f});
    gate.Play("Idle");
    runtime.RunFrames(6, 0.1f);
    EXPECT_FLOAT_EQ(door.LocalPosition().y, 1.5f);
    gate.Play("Open");
    gate.Update(0.575f);  // halfway between the keys at 0.15 (1.7) and 1.0 (-1.6)
    EXPECT_NEAR(door.LocalPosition().y, 0.05f, 1e-3f);
    // Another second takes the clip from 0.575 to 1.575, past its last key at 1.0.
    runtime.RunFrames(10, 0.1f);
    EXPECT_NEAR(door.LocalPosition().y, -1.6f, 1e-4f);  // holds the end
    EXPECT_NEAR(door.LocalScale().x, 3.4f, 1e-4f);
    gate.Play("Idle");
    gate.Update(0.1f);
    EXPECT_FLOAT_EQ(door.LocalPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(door.LocalScale().x, 3.6f);
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsTheOldPoseIntoTheNewOne) {
    Animator& a = MakeWithArm();
    // The upper layer's Wave also writes the arm's position. At weight 0 it adds nothing, and only
    // the base layer is measured.
    a.SetLayerWeight(1, 0.0f);
    a.Update(0.1f);
    ExpectNear(arm->LocalPosition(), {0, 0, 0});
    a.SetBool("Up", true);
    a.Update(0.1f);  // the fade starts
    // The fade has a duration of 1.0 and the update before only started it, so 0.5 is half way: y
    // is 5 between 0 and 10.
    a.Update(0.5f);
    ExpectNear(arm->LocalPosition(), {0, 5, 0});
    // Low does not animate the rotation: it blends from the rest rotation towards High's 90 degrees.
    EXPECT_NEAR(arm->LocalEulerAngles().y, 45.0f, 1e-2f);
    // 0.5 + 0.6 = 1.1 is past the fade's duration, so High alone is left.
    a.Update(0.6f);
    EXPECT_TRUE(a.IsInState("High"));
    ExpectNear(arm->LocalPosition(), {0, 10, 0});
    EXPECT_NEAR(arm->LocalEulerAngles().y, 90.0f, 1e-2f);
    a.Play("Rest");  // a state without curves puts the parts back to rest
    a.Update(0.1f);
    ExpectNear(arm->LocalPosition(), {1, 1, 1});
    // Compares directions instead of Euler angles, because 0 and 360 degrees are the same rotation
    // but not the same number.
    EXPECT_NEAR(Math::Angle(arm->LocalRotation() * Math::Forward, Math::Forward), 0.0f, 1e-2f);
}

TEST_F(AnimatorPoseTest, LayersApplyInOrderByWeightAndAMissingPartIsLoggedOnce) {
    Animator& a = MakeWithArm();
    LogCapture log;
    a.Update(0.1f);
    // Base sets (0, 0, 0); Upper blends (4, 0, 0) over it by a quarter.
    ExpectNear(arm->LocalPosition(), {1, 0, 0});
    a.SetLayerWeight(1, 1.0f);
    a.Update(0.1f);
    ExpectNear(arm->LocalPosition(), {4, 0, 0});
    // Rebind puts the layer weight back to the 0.25 of the data, undoing the 1.0 set above. The
    // log count spans all three updates, so looking for the parts again must not repeat the
    // message.
    a.Rebind();
    a.Update(0.1f);
    EXPECT_EQ(log.Count("[Animator]: object 'Thing': clip 'Wave' animates 'Arm/Missing', which is not below the object"), 1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.25f);
}

TEST_F(AnimatorPoseTest, OverrideClipPlaysWithItsOwnLengthEventsAndCurves) {
    Animator& a = MakeWithArm();
    a.SetOverrideClip("Shot", "Minigun Shot");
    a.Play("Shot", 1, 0.0f);
    EXPECT_FLOAT_EQ(a.GetCurrentClipLength(1), 0.2f);
    // 0.12 of a length of 0.2 is a normalised time of 0.6, and the event at 0.1 has been passed.
    a.Update(0.12f);
    EXPECT_EQ(recorder->Received, (std::vector<std::string>{"Bang"}));
    EXPECT_NEAR(a.GetNormalizedTime(1), 0.6f, 1e-5f);
    // The clip's own scale at 0.6 is 1 + 2 * 0.6 = 2.2. A quarter of the way there from the rest
    // scale 1 gives 1.3.
    EXPECT_NEAR(arm->LocalScale().x, 1.0f + 2.0f * 0.6f * 0.25f, 1e-4f);  // layer weight 0.25

    a.SetOverrideClip("Shot", "");  // back to the original: same normalised time, its own length
    EXPECT_NEAR(a.GetNormalizedTime(1), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(a.GetCurrentClipLength(1), 1.0f);
    a.Update(0.1f);
    // The original clip has no curves, so the scale that the override had changed goes back to
    // rest.
    EXPECT_FLOAT_EQ(arm->LocalScale().x, 1.0f);
    recorder->Received.clear();
    a.Play("Shot", 1, 0.0f);
    // Only the original's event at 0.5 may fire; "Bang" belongs to the replacement.
    a.Update(0.6f);
    EXPECT_EQ(recorder->Received, (std::vector<std::string>{"Fire"}));

    LogCapture log;
    a.SetOverrideClip("Shot", "No Such Clip");
    EXPECT_EQ(log.Count("[Animator]: object 'Thing': no clip named 'No Such Clip' to play instead of 'Shot'"), 1);
}

TEST_F(AnimatorPoseTest, RebindFindsAModelSwappedInUnderTheObject) {
    Animator& a = MakeWithArm();
    a.SetLayerWeight(1, 0.0f);
    a.Play("High");
    a.Update(0.1f);
    ExpectNear(arm->LocalPosition(), {0, 10, 0});
    // Outside a frame the object is gone at once, so arm must not be used from here on.
    runtime.Destroy(arm->GetGameObject());
    Transform& newArm = runtime.CreateObject("Arm", &a.GetTransform()).GetTransform();
    a.Update(0.1f);  // the old part is gone; nothing to write
    // The new arm still has its starting position: High would have written y = 10 had the animator
    // found it without a Rebind.
    ExpectNear(newArm.LocalPosition(), {0, 0, 0});
    a.Rebind();
    // Rebind has restored the weight 0.25. Left so, Wave would pull the arm from (0, 10, 0) to (1,
    // 7.5, 0).
    a.SetLayerWeight(1, 0.0f);
    a.Play("High");
    a.Update(0.1f);
    ExpectNear(newArm.LocalPosition(), {0, 10, 0});
}

}  // namespace
}  // namespace Engine::AnimationTests
