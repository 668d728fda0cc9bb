// Components of the render module work headless: cameras project against the default
// viewport, renderers register while live, overrides stay per renderer, trails record.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldSpaceUi.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The runtime is a member, so each test gets a new one, and it exists before the test body creates
// any game object.
class RenderComponents : public ::testing::Test {
protected:
    Runtime runtime;
    Camera& MakeCamera(Vector3 position, Vector3 lookAt) {
        GameObject& o = GameObject::Create("Camera");
        // The position has to be set before LookAt, because the direction to the target depends on
        // where the camera stands.
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(lookAt);
        return o.AddComponent<Camera>();
    }
};

TEST_F(RenderComponents, CameraProjectsWithTheDefaultViewportAndRaysGoBackThroughThePoint) {
    Camera& camera = MakeCamera({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera.ViewportSize(), Vector2(1280.0f, 720.0f));
    // The camera looks straight at the origin, which therefore lands in the middle of the
    // viewport, at half of 1280 and half of 720. The z of a screen point is its depth in front of
    // the camera, here sqrt(10 * 10 + 10 * 10) = sqrt(200).
    const Vector3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f);
    // Left-handed, y down on screen: +x is to the right, farther along +z is higher up.
    EXPECT_GT(camera.WorldToScreenPoint({2.0f, 0.0f, 0.0f}).x, 650.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 0.0f, 3.0f}).y, 350.0f);
    // Seen from the camera this point is offset by (0, 0, -10). Along the view direction of about
    // (0, -0.71, 0.71) that is a depth of about -7.1.
    EXPECT_LT(camera.WorldToScreenPoint({0.0f, 10.0f, -20.0f}).z, 0.0f) << "behind the camera";

    const Vector3 points[] = {{3.0f, 0.0f, 2.0f}, {-4.0f, 1.0f, 5.0f}, {0.5f, 0.0f, -3.0f}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera.WorldToScreenPoint(p);
        const CameraRay ray = camera.ScreenPointToRay({screen.x, screen.y});
        // The dot product gives the distance along the ray to the spot nearest p, which is right
        // only for a Direction of length 1. If the ray passes through p, GetPoint at that distance
        // gives p back.
        const float along = glm::dot(p - ray.Origin, ray.Direction);
        EXPECT_LT(Math::Distance(ray.GetPoint(along), p), 1e-3f);
        // The z from WorldToScreenPoint has to be passed on here, since the depth picks one point
        // out of all those on the ray.
        EXPECT_LT(Math::Distance(camera.ScreenToWorldPoint(screen), p), 1e-3f);
    }
    // The new size reaches the camera without any call on it, and the centre moves from 640 to
    // 400.
    RenderWorld::Of(runtime).SetViewportSize(800, 800);
    EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x, 400.0f, 0.01f);
}

TEST_F(RenderComponents, MainCameraPrefersTheTagThenTheDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 1});
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 1});
    // Neither camera has the tag yet, so the greater Depth decides.
    b.Depth = 5;
    EXPECT_EQ(Camera::Main(), &b);
    // The tag outranks Depth: a wins although b still has the greater one.
    a.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &a);
    // A disabled camera is left out even when it has the tag, so the choice falls back to b.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
}

TEST_F(RenderComponents, RenderersAreListedOnlyWhileLive) {
    GameObject& o = GameObject::Create("Thing");
    MeshRenderer& r = o.AddComponent<MeshRenderer>("box", Color::White());
    // Counts how often r is in the list. A result of 1 after enabling it again also shows that it
    // was not added twice.
    auto listed = [&] {
        const auto& list = RenderWorld::Of(runtime).MeshRenderers();
        return std::count(list.begin(), list.end(), &r);
    };
    EXPECT_EQ(listed(), 1);
    o.SetActive(false);
    EXPECT_EQ(listed(), 0);
    o.SetActive(true);
    // The object is active again at this point, so only the component's own switch takes it off
    // the list. Either switch alone is enough.
    r.SetEnabled(false);
    EXPECT_EQ(listed(), 0);
    r.SetEnabled(true);
    EXPECT_EQ(listed(), 1);
    runtime.Destroy(o);
    // The reference r must not be used from here on, so the last check looks at the whole list.
    runtime.FlushDestroyed();
    EXPECT_TRUE(RenderWorld::Of(runtime).MeshRenderers().empty());
}

TEST_F(RenderComponents, PropertyOverridesChangeOneRendererAndClearBack) {
    auto& a = GameObject::Create("A").AddComponent<MeshRenderer>("capsule", Color{0.2f, 0.4f, 0.6f});
    // Both renderers start out equal, so any later difference comes from the overrides on a alone.
    auto& b = GameObject::Create("B").AddComponent<MeshRenderer>("capsule", Color{0.2f, 0.4f, 0.6f});
    a.SetColor("_EmissionColor", Color{1, 1, 1});
    a.SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(a.EffectiveEmission(), Color(1, 1, 1));
    EXPECT_FLOAT_EQ(a.EffectiveColor().a, 0.5f);
    EXPECT_EQ(b.EffectiveEmission(), Color::Black());
    EXPECT_FLOAT_EQ(b.EffectiveColor().a, 1.0f);
    // _Color and _BaseColor lead to the same property: what is set under one name is read back
    // under the other.
    a.SetColor("_Color", Color{1, 0, 0});
    EXPECT_EQ(a.GetColor("_BaseColor"), Color(1, 0, 0));
    EXPECT_EQ(a.SharedMaterial.BaseColor, Color(0.2f, 0.4f, 0.6f)) << "the material itself is untouched";
    a.ClearOverrides();
    EXPECT_EQ(a.EffectiveColor(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(a.EffectiveEmission(), Color::Black());
    LogCapture log;
    a.SetColor("_Glow", Color{});
    EXPECT_TRUE(log.Contains("[Render]: MeshRenderer has no property '_Glow'"));
}

TEST_F(RenderComponents, TrailRecordsMovementForgetsOldPointsAndClears) {
    GameObject& bullet = GameObject::Create("Bullet");
    TrailRenderer& trail = bullet.AddComponent<TrailRenderer>();
    trail.Time = 0.1f;
    trail.MinVertexDistance = 0.05f;
    for (int i = 0; i < 5; ++i) {
        // The trail records during Frame, so the position is set first. Steps of 1 are far above
        // MinVertexDistance and each adds a point; after five frames the first is about 0.08 s
        // old, still under Time, so all five remain.
        bullet.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        runtime.Frame(0.02f);
    }
    ASSERT_EQ(trail.Points().size(), 5u);
    EXPECT_EQ(trail.Points().back().Position, Vector3(4, 0, 0));
    EXPECT_EQ(trail.Points().front().Position, Vector3(0, 0, 0)) << "oldest first";
    // Standing still adds nothing; after Time seconds every point has gone but the head.
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02f);
    // Ten frames of 0.02 s make 0.2 s, twice the Time of 0.1 s.
    EXPECT_LE(trail.Points().size(), 1u);
    bullet.GetTransform().SetPosition({10, 0, 0});
    runtime.Frame(0.02f);
    EXPECT_FALSE(trail.Points().empty());
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
    // Moving less than MinVertexDistance slides the head instead of adding points.
    for (int i = 0; i < 4; ++i) {
        // The offsets run from 0 to 0.03, so even the whole way stays below the minimum distance
        // of 0.05.
        bullet.GetTransform().SetPosition({10.0f + 0.01f * i, 0.0f, 0.0f});
        runtime.Frame(0.02f);
    }
    EXPECT_EQ(trail.Points().size(), 1u);
}

TEST_F(RenderComponents, LineRendererPointsInLocalSpaceFollowTheTransform) {
    GameObject& o = GameObject::Create("Aim");
    o.GetTransform().SetPosition({1, 0, 0});
    LineRenderer& line = o.AddComponent<LineRenderer>();
    // The points now count from the object: (0, 0, 2) with the transform at (1, 0, 0) gives (1, 0,
    // 2).
    line.UseWorldSpace = false;
    const Vector3 points[] = {{0, 0, 0}, {0, 0, 2}};
    line.SetPositions(points);
    EXPECT_EQ(line.WorldPosition(1), Vector3(1, 0, 2));
    LogCapture log;
    // An index past the end is logged and ignored; it does not make the line longer.
    line.SetPosition(5, {});
    EXPECT_TRUE(log.ContainsSubstring("has no point 5"));
    EXPECT_EQ(line.PositionCount(), 2);
}

TEST_F(RenderComponents, WorldSpaceUiAnchorsAboveItsObject) {
    GameObject& o = GameObject::Create("Enemy");
    o.GetTransform().SetPosition({2, 0, 3});
    WorldSpaceUi& bar = o.AddComponent<WorldSpaceUi>();
    // The anchor is the object's position plus this offset: (2, 0, 3) + (0, 2.5, 0) = (2, 2.5, 3).
    bar.WorldOffset = {0, 2.5f, 0};
    EXPECT_EQ(bar.AnchorWorldPosition(), Vector3(2, 2.5f, 3));
    // Adding the component to a live object is enough to list it in the RenderWorld.
    EXPECT_EQ(RenderWorld::Of(runtime).WorldUis().size(), 1u);
}

}  // namespace
}  // namespace Engine
