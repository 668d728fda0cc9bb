// Rigid bodies: explosion pushes, falling onto static colliders, kinematic bodies, and shapes or
// transforms with bad values.
#include "PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace PhysicsTest;

namespace {

Rigidbody& Dynamic(Collider& c, float mass = 1.0f, bool gravity = true) {
    auto& body = c.GetGameObject().AddComponent<Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(gravity);
    return body;
}

}  // namespace

TEST(Rigidbody, ExplosionPushesAwayFromTheCentreWithLinearFalloff) {
    const struct {
        Vector3 offset;  // body centre relative to the explosion
        float mass;
        ForceMode mode;
        Vector3 expectedVelocity;
    } cases[] = {
        {{2.5f, 0, 0}, 1.0f, ForceMode::Impulse, {75, 0, 0}},     // 1 - 2.5 / 10
        {{0, 0, -5}, 1.0f, ForceMode::Impulse, {0, 0, -50}},
        {{0, 5, 0}, 2.0f, ForceMode::Impulse, {0, 25, 0}},        // mass halves the change
        {{3, 4, 0}, 1.0f, ForceMode::Impulse, {30, 40, 0}},       // distance 5, along (0.6, 0.8)
        {{9.9f, 0, 0}, 1.0f, ForceMode::Impulse, {1, 0, 0}},
        {{10, 0, 0}, 1.0f, ForceMode::Impulse, {0, 0, 0}},        // at the radius: nothing
        {{0, 0, 15}, 1.0f, ForceMode::Impulse, {0, 0, 0}},
        {{0, 0, 0}, 1.0f, ForceMode::Impulse, {0, 100, 0}},       // at the centre: straight up
        {{5, 0, 0}, 1.0f, ForceMode::Force, {50 * Step, 0, 0}},   // a force acts over one step
        {{5, 0, 0}, 4.0f, ForceMode::VelocityChange, {50, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        Runtime rt;
        const Vector3 explosion{100, 0, 100};
        auto& ball = Sphere(rt, "ball", explosion + c.offset, 0.5f);
        Rigidbody& body = Dynamic(ball, c.mass, false);
        body.AddExplosionForce(100.0f, explosion, 10.0f, 0.0f, c.mode);
        rt.Frame(Step);
        EXPECT_NEAR(body.Velocity().x, c.expectedVelocity.x, 1e-3f);
        EXPECT_NEAR(body.Velocity().y, c.expectedVelocity.y, 1e-3f);
        EXPECT_NEAR(body.Velocity().z, c.expectedVelocity.z, 1e-3f);
        // The pose the body reached is written back to the transform.
        const Vector3 moved = ball.GetTransform().Position() - (explosion + c.offset);
        EXPECT_NEAR(moved.x, c.expectedVelocity.x * Step, 1e-3f);
        EXPECT_NEAR(moved.z, c.expectedVelocity.z * Step, 1e-3f);
    }
}

TEST(Rigidbody, ExplosionUsesTheColliderCentreAndTheUpwardsModifier) {
    Runtime rt;
    auto& ball = Sphere(rt, "ball", {0, 0, 0}, 0.5f);
    ball.SetCenter({4, 0, 0});
    Rigidbody& body = Dynamic(ball, 1.0f, false);
    EXPECT_NEAR(body.WorldCenterOfMass().x, 4.0f, 1e-5f);
    // Explosion 4 units below the centre's height once the modifier moves it down: 45 degrees up.
    body.AddExplosionForce(100.0f, {0, 0, 0}, 8.0f, 4.0f, ForceMode::Impulse);
    rt.Frame(Step);
    const Vector3 v = body.Velocity();
    EXPECT_NEAR(Math::Magnitude(v), 50.0f, 1e-3f);  // falloff uses the true distance (4 of 8)
    EXPECT_NEAR(v.x, v.y, 1e-3f);
    // Kinematic bodies ignore pushes.
    body.SetKinematic(true);
    body.AddExplosionForce(100.0f, {0, 0, 0}, 8.0f);
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    const Vector3 before = ball.GetTransform().Position();
    rt.Frame(Step);
    EXPECT_EQ(ball.GetTransform().Position(), before);
}

TEST(Rigidbody, DynamicBodiesFallAndComeToRestOnStaticColliders) {
    Runtime rt;
    Box(rt, "floor", {0, -0.5f, 0}, {20, 1, 20}, 7);
    auto& ball = Sphere(rt, "grenade", {0, 5, 0}, 0.25f);
    Rigidbody& body = Dynamic(ball);
    auto& crate = Box(rt, "crate", {3, 2, 0}, {1, 1, 1});
    Dynamic(crate, 5.0f);
    auto& floating = Sphere(rt, "floating", {-3, 2, 0}, 0.25f);
    Dynamic(floating, 1.0f, false);
    EXPECT_EQ(PhysicsWorld::For(rt).GetStats().dynamicBodies, 3);
    rt.RunGameSeconds(3.0f, Step);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(floating.GetTransform().Position().y, 2.0f, 1e-4f);
    EXPECT_LT(Math::Magnitude(body.Velocity()), 0.1f);
    // The ball is found where it landed.
    const auto hit = Physics::Raycast({0, 3, 0}, Math::Down, 10.0f, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &ball);
}

TEST(Rigidbody, FastContinuousBodiesDoNotPassThroughThinFloors) {
    Runtime rt;
    Box(rt, "floor", {0, -0.05f, 0}, {20, 0.1f, 20}, 7);
    auto& ball = Sphere(rt, "grenade", {0, 3, 0}, 0.1f);
    Rigidbody& body = Dynamic(ball);
    body.SetContinuous(true);
    body.SetVelocity({0, -150, 0});  // 3 units per step
    rt.RunGameSeconds(1.0f, Step);
    EXPECT_GT(ball.GetTransform().Position().y, 0.0f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndPushNothing) {
    Runtime rt;
    Box(rt, "floor", {0, -0.5f, 0}, {20, 1, 20}, 7);
    auto& capsule = Capsule(rt, "enemy", {0, 1, 0}, 0.5f, 2.0f, 8);
    auto& kinematic = capsule.GetGameObject().AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    // A ragdoll part starting inside the enemy's solid capsule is not thrown out by it.
    auto& part = Sphere(rt, "part", {0, 1, 0}, 0.2f);
    Rigidbody& partBody = Dynamic(part, 1.0f, false);
    rt.RunFrames(10, Step);
    EXPECT_NEAR(Math::Magnitude(part.GetTransform().Position() - Vector3(0, 1, 0)), 0.0f, 1e-4f);
    // The enemy moves by its transform, through the part, and queries find it there.
    capsule.GetTransform().SetPosition({5, 1, 0});
    rt.Frame(Step);
    const auto hit = Physics::Raycast({5, 5, 0}, Math::Down, 10.0f, 1 << 8);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &capsule);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
    // Switched to dynamic with gravity, the part falls to the floor.
    partBody.SetUseGravity(true);
    rt.RunGameSeconds(2.0f, Step);
    EXPECT_NEAR(part.GetTransform().Position().y, 0.2f, 0.03f);
    // Switched to kinematic mid-air, a body stays where it is put.
    part.GetTransform().SetPosition({0, 4, 0});
    partBody.SetKinematic(true);
    rt.RunFrames(10, Step);
    EXPECT_NEAR(part.GetTransform().Position().y, 4.0f, 1e-5f);
    EXPECT_FALSE(partBody.IsSimulated());
}

TEST(Rigidbody, SettingTheTransformTeleportsADynamicBody) {
    Runtime rt;
    auto& ball = Sphere(rt, "ball", {0, 0, 0}, 0.5f);
    Rigidbody& body = Dynamic(ball, 1.0f, false);
    body.SetVelocity({1, 0, 0});
    rt.Frame(Step);
    ball.GetTransform().SetPosition({50, 0, 0});
    rt.Frame(Step);
    EXPECT_NEAR(ball.GetTransform().Position().x, 50.0f + Step, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(BadInput, DegenerateShapesAndValuesAreLoggedNeverFatal) {
    Runtime rt;
    LogCapture log;
    auto& zero = Sphere(rt, "zero", {0, 0, 0}, 0.0f);
    auto& negative = Box(rt, "negative", {5, 0, 0}, {-2, 1, 1});
    auto& nanCapsule = Capsule(rt, "nan", {10, 0, 0}, std::nanf(""), -3.0f);
    nanCapsule.SetDirection(7);
    EXPECT_EQ(nanCapsule.Direction(), 1);
    Rigidbody& body = negative.GetGameObject().AddComponent<Rigidbody>();
    body.SetMass(-1.0f);
    body.SetVelocity({std::nanf(""), 0, 0});
    body.AddForce({0, std::nanf(""), 0});
    EXPECT_EQ(body.Mass(), 1.0f);
    EXPECT_GE(log.Lines().size(), 7u);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_GT(zero.Radius(), 0.0f);
    EXPECT_EQ(negative.Size(), Vector3(2, 1, 1));
    rt.RunFrames(5, Step);
    EXPECT_TRUE(Math::IsFinite(negative.GetTransform().Position()));

    // A transform that turns non-finite keeps the collider where it was, logged once.
    log.Clear();
    auto& mover = Sphere(rt, "mover", {20, 0, 0}, 1.0f, 0, true);
    rt.Frame(Step);
    mover.GetTransform().SetPosition({std::nanf(""), 0, 0});
    rt.RunFrames(3, Step);
    EXPECT_EQ(log.Count("[Physics]: collider on 'mover' has a non-finite transform; it stays where it was"), 1);
    const auto hit = Physics::Raycast({20, 5, 0}, Math::Down, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &mover);
    EXPECT_EQ(mover.WorldBounds().extents, Vector3(0.0f));  // no bounds for a non-finite transform
    // Steps of zero, negative or NaN length do nothing.
    PhysicsWorld& world = PhysicsWorld::For(rt);
    const auto steps = world.GetStats().steps;
    world.Step(0.0f);
    world.Step(-1.0f);
    world.Step(std::nanf(""));
    EXPECT_EQ(world.GetStats().steps, steps);
}

TEST(Colliders, WorldBoundsFollowPositionRotationAndScale) {
    Runtime rt;
    auto& box = Box(rt, "box", {1, 2, 3}, {2, 4, 6});
    box.SetCenter({0, 1, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});
    Bounds b = box.WorldBounds();
    EXPECT_EQ(b.center, Vector3(1, 3, 3));
    EXPECT_EQ(b.extents, Vector3(2, 2, 3));
    box.GetTransform().SetEulerAngles({0, 90, 0});  // x and z swap
    b = box.WorldBounds();
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    auto& capsule = Capsule(rt, "capsule", {0, 0, 0}, 0.5f, 4.0f);
    capsule.GetTransform().SetLocalScale({2, 0.5f, 1});  // radius 1, height 2: a sphere
    b = capsule.WorldBounds();
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_TRUE(b.Contains({0.9f, 0, 0}));
    EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{2.1f, 0, 0}, {1, 1, 1}}));
}
