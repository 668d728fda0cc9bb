#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, LeftHandedYUpConventions) {
    // Yaw +90 turns forward into right; pitch +90 turns forward into down.
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, Math::Right);
    ExpectNear(Math::Euler(90, 0, 0) * Math::Forward, Math::Down);
    ExpectNear(Math::LookRotation(Math::Right) * Math::Forward, Math::Right);
    ExpectNear(Math::LookRotation(Math::Right) * Math::Up, Math::Up);
    EXPECT_NEAR(Math::SignedAngle(Math::Forward, Math::Right, Math::Up), 90.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(Math::Forward, Math::Back), 180.0f, 1e-3f);
    const Vector3 e = Math::EulerAngles(Math::Euler(30, 45, 10));
    ExpectNear(e, {30, 45, 10}, 1e-2f);
    ExpectNear(Math::LookRotation(Math::Zero) * Math::Forward, Math::Forward);  // zero forward: identity
}

TEST(Math, RotateTowardsAndBlends) {
    const Quaternion a = Math::Identity();
    const Quaternion b = Math::Euler(0, 90, 0);
    EXPECT_NEAR(Math::Angle(a, Math::RotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
    // A step of 500 degrees exceeds the 90 between a and b, so the result stops at b instead of
    // overshooting.
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(a, b, 500.0f), b), 0.0f, 1e-2f);
    // At t = 0.5 normalised interpolation lands on the true midpoint, so it can be compared with a
    // 45 degree yaw; for most other t the angle would deviate slightly.
    EXPECT_NEAR(Math::Angle(Math::Nlerp(a, b, 0.5f), Math::Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(Math::Angle(Math::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);  // t clamped
}

TEST(Math, RoundToIntHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, expected] : cases) EXPECT_EQ(Math::RoundToInt(v), expected) << v;
}

TEST(Transform, WorldAndLocalSpacesThroughAHierarchy) {
    Runtime runtime;
    Transform& parent = GameObject::Create("p").GetTransform();
    Transform& child = GameObject::Create("c", &parent).GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Math::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Scale, then rotate, then translate: (0,0,1) becomes (0,0,2), the yaw turns it to (2,0,0),
    // and the parent's position makes it (12,0,0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), Math::Right);
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetPosition({10, 4, 0});
    // The world offset from the parent is (0,4,0); the yaw leaves it alone and the scale of 2
    // halves it.
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    const auto version = child.ChangeVersion();
    parent.SetPosition({0, 0, 0});
    EXPECT_GT(child.ChangeVersion(), version);  // an ancestor's move reaches the child
    ExpectNear(child.Position(), {0, 4, 0});

    child.SetParent(nullptr, true);  // keeps the world pose
    ExpectNear(child.Position(), {0, 4, 0});
    // Without a parent the local scale has to take over the factor 2 that came from it.
    ExpectNear(child.LocalScale(), {2, 2, 2});
    child.LookAt({0, 4, -5});
    ExpectNear(child.Forward(), Math::Back);
}

// A set below an already dirty transform visits nothing; versions and world poses must still
// reach every descendant, whatever was read in between.
TEST(Transform, VersionsAndPosesReachDescendantsThroughDirtyAncestors) {
    Runtime runtime;
    Transform& root = GameObject::Create("root").GetTransform();
    Transform& mid = GameObject::Create("mid", &root).GetTransform();
    Transform& leaf = GameObject::Create("leaf", &mid).GetTransform();
    Transform& other = GameObject::Create("other").GetTransform();
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.Position(), {0, 0, 1});

    // Pose-style sets, parent first, nothing read until the end.
    auto seen = leaf.ChangeVersion();
    root.SetLocalPosition({1, 0, 0});
    root.SetLocalPosition({2, 0, 0});
    mid.SetLocalRotation(Math::Euler(0, 90, 0));
    EXPECT_GT(leaf.ChangeVersion(), seen);
    ExpectNear(leaf.Position(), {3, 0, 0});

    // Only the mid node read, then the root moves twice: the leaf, never read, follows.
    seen = leaf.ChangeVersion();
    const auto midSeen = mid.ChangeVersion();
    root.SetLocalPosition({5, 0, 0});
    EXPECT_GT(mid.ChangeVersion(), midSeen);
    root.SetLocalPosition({7, 0, 0});
    EXPECT_GT(leaf.ChangeVersion(), seen);
    ExpectNear(leaf.Position(), {8, 0, 0});

    // The leaf's own change while its ancestors are clean, and no change at all.
    seen = leaf.ChangeVersion();
    const auto midNow = mid.ChangeVersion();
    EXPECT_EQ(leaf.ChangeVersion(), seen);
    leaf.SetLocalPosition({0, 0, 2});
    EXPECT_GT(leaf.ChangeVersion(), seen);
    EXPECT_EQ(mid.ChangeVersion(), midNow);  // a child's change is not its parent's

    // Moving under a parent that has not changed for long still counts as a change.
    seen = leaf.ChangeVersion();
    leaf.SetParent(&other, false);
    EXPECT_GT(leaf.ChangeVersion(), seen);
    ExpectNear(leaf.Position(), {0, 0, 2});
    seen = leaf.ChangeVersion();
    other.SetPosition({0, 3, 0});
    EXPECT_GT(leaf.ChangeVersion(), seen);
    ExpectNear(leaf.Position(), {0, 3, 2});
    ExpectNear(mid.Position(), {7, 0, 0});  // the old branch keeps its pose
}

TEST(Transform, SiblingOrder) {
    Runtime runtime;
    Transform& root = GameObject::Create("root").GetTransform();
    Transform& a = GameObject::Create("a", &root).GetTransform();
    Transform& b = GameObject::Create("b", &root).GetTransform();
    Transform& c = GameObject::Create("c", &root).GetTransform();
    // The order goes from a, b, c to c, a, b here, and to c, b, a once a is moved last.
    c.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(&root.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
}

TEST(Random, RangesAndDeterminism) {
    Random r(42);
    Random same(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 5);
        // Both generators must be called in step, once each per pass, for the sequences to match.
        EXPECT_EQ(v, same.Range(0, 5));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));  // upper bound excluded, every value reached
    EXPECT_EQ(r.Range(3, 3), 3);                      // empty range
    EXPECT_EQ(r.Range(-2, -1), -2);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        // Unlike the int overload, the float range is allowed to return its upper bound.
        EXPECT_LE(f, 2.5f);
        EXPECT_LE(Math::SqrMagnitude(r.InsideUnitSphere()), 1.0f);
    }
}
