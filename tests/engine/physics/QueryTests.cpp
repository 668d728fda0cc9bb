// Raycasts, sphere casts and sphere overlaps: which collider comes first, where and with what
// normal, and what masks, triggers and disabled colliders do.
#include "PhysicsTestScene.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace PhysicsTest;

namespace {

constexpr int Obstacle = 3;
constexpr int Player = 6;
constexpr int Enemy = 8;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Three unit boxes in a row along +z, at z = 0, 5 and 10, on three layers.
class RowOfBoxes : public ::testing::Test {
protected:
    Runtime rt;
    BoxCollider& near = Box(rt, "near", {0, 1, 0}, Vector3(1.0f), Obstacle);
    BoxCollider& middle = Box(rt, "middle", {0, 1, 5}, Vector3(1.0f), Enemy);
    BoxCollider& far = Box(rt, "far", {0, 1, 10}, Vector3(1.0f), Player);
    const Vector3 origin{0, 1, -10};
};

}  // namespace

TEST_F(RowOfBoxes, RaycastReturnsTheNearestColliderInTheMask) {
    const struct {
        int mask;
        const char* expected;  // null: no hit
        float distance;
    } cases[] = {
        {Physics::AllLayers, "near", 9.5f},
        {(1 << Enemy) | (1 << Player), "middle", 14.5f},
        {1 << Player, "far", 19.5f},
        {328, "near", 9.5f},
        {1 << 7, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        const auto hit = Physics::Raycast(origin, Math::Forward, 100.0f, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.mask;
        EXPECT_EQ(hit->collider->GetGameObject().Name(), c.expected) << c.mask;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.mask;
        ExpectNear(hit->point, origin + Math::Forward * c.distance);
        ExpectNear(hit->normal, Math::Back);
    }
}

TEST_F(RowOfBoxes, MaxDistanceAndUnnormalisedDirectionsAreMeasuredInWorldUnits) {
    EXPECT_FALSE(Physics::Raycast(origin, Math::Forward, 9.4f).has_value());
    const auto hit = Physics::Raycast(origin, Math::Forward * 7.0f, 9.6f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(origin, Vector3(0.0f), 100.0f).has_value());
    EXPECT_FALSE(Physics::Raycast(origin, Math::Back, 100.0f).has_value());
}

TEST_F(RowOfBoxes, RaycastAllListsEveryHitNearestFirst) {
    // Built in reverse order of distance, so creation order cannot give the answer.
    const auto hits = Physics::RaycastAll({0, 1, 20}, Math::Back, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &far);
    EXPECT_EQ(hits[1].collider, &middle);
    EXPECT_EQ(hits[2].collider, &near);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    EXPECT_EQ(Physics::RaycastAll({0, 1, 20}, Math::Back, 100.0f, 1 << Enemy).size(), 1u);
}

TEST_F(RowOfBoxes, DisabledCollidersInactiveObjectsAndIgnoreRaycastAreNotHit) {
    near.SetEnabled(false);
    middle.GetGameObject().SetActive(false);
    auto hit = Physics::Raycast(origin, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &far);
    far.GetGameObject().SetLayer(Physics::IgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast(origin, Math::Forward).has_value());
    EXPECT_TRUE(Physics::Raycast(origin, Math::Forward, Physics::Infinity, Physics::AllLayers).has_value());
    near.SetEnabled(true);
    hit = Physics::Raycast(origin, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &near);
}

TEST_F(RowOfBoxes, TriggersCountUnlessTheQueryIgnoresThem) {
    near.SetTrigger(true);
    auto hit = Physics::Raycast(origin, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &near);
    hit = Physics::Raycast(origin, Math::Forward, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &middle);
    PhysicsWorld::For(rt).SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::Raycast(origin, Math::Forward)->collider, &middle);
    EXPECT_EQ(Physics::Raycast(origin, Math::Forward, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide)->collider,
              &near);
}

TEST_F(RowOfBoxes, MovedScaledAndRotatedCollidersAreHitWhereTheyAreNow) {
    near.GetTransform().SetPosition({0, 1, 3});
    near.GetTransform().SetLocalScale({1, 1, 4});  // now spans z 1..5 and touches middle
    auto hit = Physics::Raycast(origin, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &near);
    EXPECT_NEAR(hit->distance, 11.0f, 1e-4f);
    // Turned 45 degrees about y, the 1 x 1 box shows its edge at half the diagonal.
    middle.GetTransform().SetPosition({0, 1, -3});
    middle.GetTransform().SetEulerAngles({0, 45, 0});
    hit = Physics::Raycast(origin, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &middle);
    EXPECT_NEAR(hit->distance, 7.0f - std::sqrt(0.5f), 1e-3f);
}

// Queries bring in line only the colliders whose transform or layer changed since the last sync;
// changes that reach a collider through its ancestors, after its pose was read, or through its
// layer alone must all be seen, and so must changes after a second collider on it has gone.
TEST_F(RowOfBoxes, QueriesSeeChangesThroughAncestorsReadsLayersAndSharedObjects) {
    GameObject& rig = rt.CreateObject("rig");
    GameObject& arm = rt.CreateObject("arm", &rig.GetTransform());
    GameObject& hand = rt.CreateObject("hand", &arm.GetTransform());
    hand.SetLayer(Enemy);
    hand.GetTransform().SetLocalPosition({0, 1, 0});
    auto& palm = hand.AddComponent<SphereCollider>();
    palm.SetRadius(0.5f);
    auto& fist = hand.AddComponent<BoxCollider>();
    fist.SetSize(Vector3(0.2f));
    const auto first = [&] { return Physics::Raycast(origin, Math::Forward); };

    rig.GetTransform().SetPosition({0, 0, -8});
    rig.GetTransform().SetPosition({0, 0, -7});  // twice while dirty, nothing read between
    ASSERT_TRUE(first().has_value());
    EXPECT_EQ(first()->collider, &palm);
    EXPECT_NEAR(first()->distance, 2.5f, 1e-4f);

    // Read by game code before any query: the next query still moves the colliders.
    arm.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(hand.GetTransform().Position(), {0, 1, -6});
    EXPECT_NEAR(first()->distance, 3.5f, 1e-4f);
    ExpectNear(hand.GetTransform().Position(), {0, 1, -6});
    rig.GetTransform().SetPosition({0, 0, -5});
    EXPECT_NEAR(first()->distance, 5.5f, 1e-4f);

    // A layer change alone, then back: the mask decides at once.
    hand.SetLayer(Player);
    EXPECT_EQ(first()->collider, &palm);
    EXPECT_EQ(Physics::Raycast(origin, Math::Forward, Physics::Infinity, LayerMask(1 << Enemy))->collider, &middle);
    hand.SetLayer(Enemy);
    EXPECT_EQ(Physics::Raycast(origin, Math::Forward, Physics::Infinity, LayerMask(1 << Enemy))->collider, &palm);

    // One collider of the pair leaves the world, the other still follows; back in, both do.
    palm.SetEnabled(false);
    rig.GetTransform().SetPosition({0, 0, -6});
    EXPECT_EQ(first()->collider, &fist);
    EXPECT_NEAR(first()->distance, 4.9f, 1e-4f);
    fist.SetEnabled(false);
    palm.SetEnabled(true);
    rig.GetTransform().SetPosition({0, 0, -4});
    EXPECT_EQ(first()->collider, &palm);
    EXPECT_NEAR(first()->distance, 6.5f, 1e-4f);
}

TEST_F(RowOfBoxes, ARayStartingInsideAColliderDoesNotHitIt) {
    const auto hit = Physics::Raycast({0, 1, 0}, Math::Forward);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &middle);
}

TEST(Raycast, NormalsFaceTheRayOnEveryShape) {
    Runtime rt;
    Box(rt, "box", {0, 0, 0}, {2, 2, 2});
    Sphere(rt, "sphere", {10, 0, 0}, 1.0f);
    auto& capsule = Capsule(rt, "capsule", {20, 0, 0}, 0.5f, 3.0f);  // y axis, core y -1..1
    auto& lying = Capsule(rt, "lying", {30, 0, 0}, 0.5f, 3.0f);
    lying.SetDirection(2);
    const struct {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        Vector3 point;
        Vector3 normal;
    } cases[] = {
        {"box from -x", {-5, 0.5f, 0.2f}, Math::Right, {-1, 0.5f, 0.2f}, Math::Left},
        {"box from +y", {0.3f, 5, 0}, Math::Down, {0.3f, 1, 0}, Math::Up},
        {"box from -z", {0, -0.5f, -5}, Math::Forward, {0, -0.5f, -1}, Math::Back},
        {"sphere from above", {10, 5, 0}, Math::Down, {10, 1, 0}, Math::Up},
        {"sphere from -z", {10, 0, -5}, Math::Forward, {10, 0, -1}, Math::Back},
        {"capsule side", {15, 0.5f, 0}, Math::Right, {19.5f, 0.5f, 0}, Math::Left},
        {"capsule top cap", {20, 5, 0}, Math::Down, {20, 1.5f, 0}, Math::Up},
        {"capsule bottom cap", {20, -5, 0}, Math::Up, {20, -1.5f, 0}, Math::Down},
        {"lying capsule end", {30, 0, 5}, Math::Back, {30, 0, 1.5f}, Math::Forward},
        {"lying capsule top", {30, 5, 0.8f}, Math::Down, {30, 0.5f, 0.8f}, Math::Up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = Physics::Raycast(c.origin, c.direction, 100.0f);
        ASSERT_TRUE(hit.has_value());
        ExpectNear(hit->point, c.point);
        ExpectNear(hit->normal, c.normal);
        EXPECT_NEAR(hit->distance, Math::Distance(c.origin, c.point), 1e-3f);
    }
    // A capsule shorter than its diameter is a sphere.
    capsule.SetHeight(0.2f);
    const auto hit = Physics::Raycast({20, 5, 0}, Math::Down, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

TEST(Raycast, EnemyRayAgainstMask328SeesThePlayerOnlyWithoutAWallBetween) {
    Runtime rt;
    auto& enemy = Capsule(rt, "enemy", {0, 1, 0}, 0.5f, 2.0f, Enemy, true);
    auto& player = Capsule(rt, "player", {0, 1, 10}, 0.5f, 2.0f, Player);
    Box(rt, "floor", {0, -0.5f, 0}, {100, 1, 100}, 7);
    // The enemy's own trigger capsule holds the ray's origin, so it is not the first hit.
    auto hit = Physics::Raycast({0, 1, 0}, Math::Forward, 20.0f, 328);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &player);
    auto& wall = Box(rt, "wall", {0, 1, 5}, {4, 2, 0.2f}, Obstacle);
    hit = Physics::Raycast({0, 1, 0}, Math::Forward, 20.0f, 328);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &wall);
    // From outside, the enemy's trigger capsule is hit like any other.
    hit = Physics::Raycast({0, 1, -10}, Math::Forward, 20.0f, 328);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &enemy);
}

TEST(SphereCast, HitsWhatTheMovingSphereTouchesFirst) {
    Runtime rt;
    Box(rt, "wall", {0, 0, 10}, {1, 1, 1});
    // Face on: the sphere stops half its radius before the face.
    auto hit = Physics::SphereCast({0.3f, 0, 0}, 0.5f, Math::Forward, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    ExpectNear(hit->normal, Math::Back);
    ExpectNear(hit->point, {0.3f, 0, 9.5f});
    // A plain ray beside the wall misses it; the sphere on the same line grazes its edge at
    // (0.5, 0, 9.5), from the centre (0.9, 0, 9.2).
    EXPECT_FALSE(Physics::Raycast({0.9f, 0, 0}, Math::Forward, 20.0f).has_value());
    hit = Physics::SphereCast({0.9f, 0, 0}, 0.5f, Math::Forward, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.2f, 1e-3f);
    ExpectNear(hit->normal, {0.8f, 0, -0.6f});
    ExpectNear(hit->point, {0.5f, 0, 9.5f});
    EXPECT_FALSE(Physics::SphereCast({1.1f, 0, 0}, 0.5f, Math::Forward, 20.0f).has_value());
    // Already touching at the start: not hit.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 9.0f}, 0.6f, Math::Forward, 20.0f).has_value());
}

TEST(OverlapSphere, FindsTouchingShapesOfTheMaskInCreationOrder) {
    Runtime rt;
    auto& wall = Box(rt, "wall", {2, 0, 0}, {1, 4, 4}, Obstacle);        // face at x = 1.5
    auto& enemy = Capsule(rt, "enemy", {0, 0, 2.5f}, 0.5f, 2.0f, Enemy, true);  // surface at z = 2
    auto& pickup = Sphere(rt, "pickup", {-1.5f, 0, 0}, 0.1f, 9);         // surface at x = -1.4
    Sphere(rt, "far", {10, 0, 0}, 1.0f, Enemy);
    auto& rotated = Box(rt, "rotated", {0, -2.5f, 0}, {1, 1, 1}, Obstacle);
    rotated.GetTransform().SetEulerAngles({0, 0, 45});  // lowest corner... highest corner at y = -2.5 + 0.707

    const struct {
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> expected;
    } cases[] = {
        {1.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {}},
        {1.45f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {&pickup}},
        {1.55f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {&wall, &pickup}},
        {1.85f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {&wall, &pickup, &rotated}},
        {2.05f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, {&wall, &enemy, &pickup, &rotated}},
        {2.05f, 1 << Enemy, QueryTriggerInteraction::UseGlobal, {&enemy}},
        {2.05f, 1 << Enemy, QueryTriggerInteraction::Ignore, {}},
        {2.05f, (1 << Obstacle) | (1 << 9), QueryTriggerInteraction::UseGlobal, {&wall, &pickup, &rotated}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, c.radius, c.mask, c.triggers), c.expected) << c.radius << " " << c.mask;
    }
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1.45f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.0f));
    enemy.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.05f, 1 << Enemy).size(), 0u);
}

TEST(Queries, BadInputIsLoggedAndFindsNothing) {
    Runtime rt;
    Box(rt, "box", {0, 0, 0}, {1, 1, 1});
    const float nan = std::nanf("");
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({nan, 0, -5}, Math::Forward).has_value());
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, nan, 1}).has_value());
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Math::Forward, -1.0f).has_value());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, nan, 0}, 1.0f).empty());
    EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, nan, Math::Forward).has_value());
    EXPECT_EQ(log.Lines().size(), 6u);
    // An infinite ray is fine.
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Math::Forward, Physics::Infinity).has_value());
}
