/*
 * Checks the life cycle of a singleton component: created on first use, adopted when one is
 * already placed, unique, kept across scene loads, and gone with its runtime. Each test owns a
 * Runtime, so instance state must not carry over from one to the next.
 */
#include "game/core/MonoSingleton.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The counter tells a kept instance from a fresh one, which starts at 0.
class ShakeService final : public Kelvarin::MonoSingleton<ShakeService> {
public:
    int shakes = 0;
};

}  // namespace

TEST(MonoSingleton, InstanceCreatesOneObjectAndKeepsIt) {
    Runtime runtime;
    // TryInstance just looks and must not create the object, unlike Instance below.
    EXPECT_EQ(ShakeService::TryInstance(), nullptr);
    ShakeService& service = ShakeService::Instance();
    EXPECT_EQ(service.GetGameObject().Name(), "Game_MonoSingleton");
    EXPECT_EQ(&ShakeService::Instance(), &service);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
    EXPECT_EQ(&service.GetGameObject().GetScene(), &runtime.PersistentScene());
}

TEST(MonoSingleton, InstanceAdoptsAServiceAlreadyInTheScene) {
    Runtime runtime;
    GameObject& placed = runtime.CreateObject("Ad Manager");
    ShakeService& own = placed.AddComponent<ShakeService>();
    EXPECT_EQ(&ShakeService::Instance(), &own);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(MonoSingleton, SecondInstanceDestroysItsOwnObject) {
    Runtime runtime;
    ShakeService& first = ShakeService::Instance();
    GameObject& extra = runtime.CreateObject("Extra");
    extra.AddComponent<ShakeService>();
    // The duplicate is only marked at this point; the next frame removes it, leaving the first
    // instance alone.
    EXPECT_TRUE(extra.IsDestroyPending());
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
    EXPECT_EQ(&ShakeService::Instance(), &first);
}

TEST(MonoSingleton, SurvivesSceneLoads) {
    Runtime runtime;
    runtime.RegisterScene("Game", [](Scene&) {});
    ShakeService::Instance().shakes = 3;
    runtime.LoadScene("Game");
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(ShakeService::Instance().shakes, 3);
    EXPECT_EQ(runtime.ObjectCount(), 1u);
}

TEST(MonoSingleton, DestroyInstanceAndANewRuntimeStartClean) {
    {
        Runtime runtime;
        ShakeService::Instance().shakes = 5;
        ShakeService::DestroyInstance();
        EXPECT_EQ(ShakeService::TryInstance(), nullptr);
        EXPECT_EQ(runtime.ObjectCount(), 0u);
        ShakeService::Instance().shakes = 6;
    }
    // The runtime has ended without a DestroyInstance call, and the instance must be gone all the
    // same.
    EXPECT_EQ(ShakeService::TryInstance(), nullptr);
    Runtime fresh;
    EXPECT_EQ(ShakeService::Instance().shakes, 0);
}
