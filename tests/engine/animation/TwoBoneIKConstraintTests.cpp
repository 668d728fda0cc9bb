// The two-bone hand rig: the tip reaches its target, the weight blends, and repeated solves
// start from the unconstrained pose instead of piling up.
#include "engine/animation/TwoBoneIKConstraint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TwoBoneIKTest : public ::testing::Test {
protected:
    TwoBoneIKTest() {
        // A one-unit upper arm and forearm pointing up, with a slight bend at the elbow.
        shoulder = &runtime.CreateObject("Shoulder").GetTransform();
        elbow = &runtime.CreateObject("Elbow", shoulder).GetTransform();
        hand = &runtime.CreateObject("Hand", elbow).GetTransform();
        elbow->SetLocalPosition({0, 1, 0});
        elbow->SetLocalEulerAngles({0, 0, 10});
        hand->SetLocalPosition({0, 1, 0});
        target = &runtime.CreateObject("Target").GetTransform();
        ik = &runtime.CreateObject("Rig").AddComponent<TwoBoneIKConstraint>();
        ik->Root = Ref<Transform>(shoulder);
        ik->Mid = Ref<Transform>(elbow);
        ik->Tip = Ref<Transform>(hand);
        ik->Target = Ref<Transform>(target);
        ik->TargetRotationWeight = 0.0f;
    }

    Runtime runtime;
    Transform* shoulder = nullptr;
    Transform* elbow = nullptr;
    Transform* hand = nullptr;
    Transform* target = nullptr;
    TwoBoneIKConstraint* ik = nullptr;
};

TEST_F(TwoBoneIKTest, TipReachesAReachableTargetEveryFrameWithoutDrift) {
    target->SetPosition({1.0f, 1.0f, 0.3f});
    for (int i = 0; i < 5; ++i) {
        runtime.Frame(1.0f / 60.0f);  // solved in LateUpdate
        ExpectNear(hand->Position(), {1.0f, 1.0f, 0.3f});
    }
    EXPECT_NEAR(Math::Distance(shoulder->Position(), elbow->Position()), 1.0f, 1e-4f);
    EXPECT_NEAR(Math::Distance(elbow->Position(), hand->Position()), 1.0f, 1e-4f);
}

TEST_F(TwoBoneIKTest, WeightBlendsFromTheUnconstrainedPoseAndZeroGivesItBack) {
    const Vector3 free = hand->Position();
    const Quaternion freeShoulder = shoulder->LocalRotation();
    target->SetPosition({0.0f, 0.0f, 1.5f});
    ik->Weight = 0.5f;
    for (int i = 0; i < 4; ++i) ik->Solve();  // the same result each time: no creeping towards the target
    ExpectNear(hand->Position(), Math::LerpUnclamped(free, Vector3{0.0f, 0.0f, 1.5f}, 0.5f));
    ik->Weight = 0.0f;
    ik->Solve();
    ExpectNear(hand->Position(), free);
    EXPECT_EQ(shoulder->LocalRotation(), freeShoulder);
}

TEST_F(TwoBoneIKTest, OutOfReachStretchesTowardsTheTargetAndTheTipCanTakeItsRotation) {
    target->SetPosition({0.0f, 0.0f, 10.0f});
    target->SetRotation(Math::Euler(0, 90, 0));
    ik->TargetRotationWeight = 1.0f;
    ik->Solve();
    ExpectNear(hand->Position(), {0.0f, 0.0f, 2.0f}, 2e-2f);
    EXPECT_NEAR(Math::Angle(hand->Forward(), target->Forward()), 0.0f, 0.1f);
}

}  // namespace
}  // namespace Engine
