// Which renderers throw a shadow on the floor, decided headless: what stands, floats or leans
// above the floor does; the floor itself, flat decals, glowing unlit things, fading things and
// those told not to do not. And the round primitives' shadows are drawn from coarser stand-ins.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

struct CasterCase {
    const char* name;
    const char* mesh;
    Vector3 position;
    Vector3 scale;
    Vector3 eulerDegrees;
    bool unlit;
    bool castShadows;
    float alpha;
    bool casts;
};

class Shadows : public ::testing::TestWithParam<CasterCase> {
protected:
    Runtime runtime;
};

TEST_P(Shadows, CasterIsCollectedWhenItIsLitOpaqueAndReachesAboveTheFloor) {
    const CasterCase& c = GetParam();
    GameObject& o = GameObject::Create(c.name);
    o.GetTransform().SetPosition(c.position);
    o.GetTransform().SetLocalScale(c.scale);
    o.GetTransform().SetRotation(Math::Euler(c.eulerDegrees));
    auto& r = o.AddComponent<MeshRenderer>(c.mesh, Color{0.5f, 0.5f, 0.5f});
    r.SharedMaterial.Unlit = c.unlit;
    r.SharedMaterial.CastShadows = c.castShadows;
    r.SetFloat("_Alpha", c.alpha);

    RenderWorld& world = RenderWorld::Of(runtime);
    EXPECT_EQ(RenderWorld::CastsShadow(r, world.Shadows), c.casts);
    std::vector<const MeshRenderer*> casters;
    world.CollectShadowCasters(casters);
    EXPECT_EQ(casters.size(), c.casts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Room, Shadows,
    ::testing::Values(
        // A floor slab whose top is at y = 0, as the rooms' floors are.
        CasterCase{"FloorSlab", "box", {0, -0.5f, 0}, {30, 1, 30}, {0, 0, 0}, false, true, 1.0f, false},
        CasterCase{"FloorPlane", "plane", {0, 0, 0}, {30, 1, 30}, {0, 0, 0}, false, true, 1.0f, false},
        CasterCase{"Obstacle", "box", {2, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, {0, 30, 0}, false, true, 1.0f, true},
        CasterCase{"EnemyBody", "capsule", {0, 0.9f, 0}, {0.7f, 0.45f, 0.7f}, {0, 0, 0}, false, true, 1.0f, true},
        // Pickups bob above the floor and still shade it.
        CasterCase{"FloatingCoin", "cylinder", {0, 0.8f, 0}, {0.4f, 0.05f, 0.4f}, {90, 0, 0}, false, true, 1.0f, true},
        // A thin lit marker lying on the floor: its top stays within the floor's margin.
        CasterCase{"FloorDecal", "box", {0, 0.01f, 0}, {2, 0.02f, 2}, {0, 0, 0}, false, true, 1.0f, false},
        // Tipped over, a long crate still reaches up by its width.
        CasterCase{"FallenCrate", "box", {0, 0.2f, 0}, {3, 0.4f, 0.4f}, {0, 0, 80}, false, true, 1.0f, true},
        CasterCase{"UnlitBullet", "sphere", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, {0, 0, 0}, true, true, 1.0f, false},
        CasterCase{"TargetRing", "ring", {0, 0.02f, 0}, {1.6f, 1, 1.6f}, {0, 0, 0}, true, true, 1.0f, false},
        CasterCase{"OptedOut", "box", {0, 1, 0}, {1, 1, 1}, {0, 0, 0}, false, false, 1.0f, false},
        CasterCase{"Fading", "box", {0, 1, 0}, {1, 1, 1}, {0, 0, 0}, false, true, 0.5f, false}),
    [](const ::testing::TestParamInfo<CasterCase>& param) { return std::string(param.param.name); });

TEST(ShadowCasters, OnlyLiveRenderersWhileShadowsAreOnAndTheFloorHeightIsHonoured) {
    Runtime runtime;
    RenderWorld& world = RenderWorld::Of(runtime);
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 2.5f, 0});
    const auto& crateRenderer = crate.AddComponent<MeshRenderer>("box", Color::White());
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.GetTransform().SetPosition({3, 1, 0});
    hidden.AddComponent<MeshRenderer>("box", Color::White());
    hidden.SetActive(false);

    std::vector<const MeshRenderer*> casters;
    world.CollectShadowCasters(casters);
    EXPECT_EQ(casters, std::vector<const MeshRenderer*>{&crateRenderer});

    // A raised floor: the crate's top (3.0) is now within the margin.
    world.Shadows.GroundHeight = 2.98f;
    world.CollectShadowCasters(casters);
    EXPECT_TRUE(casters.empty());
    world.Shadows.GroundHeight = 0.0f;

    world.Shadows.Enabled = false;
    world.CollectShadowCasters(casters);
    EXPECT_TRUE(casters.empty());
}

TEST(ShadowProxy, RoundPrimitivesGetOneCoarserStandInOfTheSameSizeOthersAreTheirOwn) {
    for (const char* name : {"sphere", "capsule", "cylinder", "cone"}) {
        SCOPED_TRACE(name);
        const MeshHandle mesh = Primitives::ByName(name);
        const MeshHandle proxy = Primitives::ShadowProxy(mesh);
        ASSERT_TRUE(proxy);
        EXPECT_EQ(proxy, Primitives::ShadowProxy(mesh));
        EXPECT_LT(proxy->Vertices().size(), mesh->Vertices().size());
        // About the same outline, so the shadow is as large as the thing (fewer sides round it less).
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(proxy->BoundsMin()[axis], mesh->BoundsMin()[axis], 0.08f);
            EXPECT_NEAR(proxy->BoundsMax()[axis], mesh->BoundsMax()[axis], 0.08f);
        }
    }
    for (const char* name : {"box", "plane"}) {
        const MeshHandle mesh = Primitives::ByName(name);
        EXPECT_EQ(Primitives::ShadowProxy(mesh), mesh) << name;
    }
    MeshBuilder b;
    b.Triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    const MeshHandle custom = b.Build("sail");
    EXPECT_EQ(Primitives::ShadowProxy(custom), custom);
}

}  // namespace
}  // namespace Engine
