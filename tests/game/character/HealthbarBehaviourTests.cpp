/*
 * Checks how a health bar turns health changes into two fills, a text, a fade and a place in the
 * world. A change reaches the bar as a call, either from the character's TakeDamage or from
 * OnHealthChanged after the test has edited the health source. Game time then runs in steps of
 * CharacterWorld::Frame, so an eased value can be read partway or once it has settled. One test
 * builds its own bar on an owner, and the others use the bar that CharacterWorld holds.
 */
#include "game/character/HealthbarBehaviour.h"

#include "engine/render/WorldSpaceUi.h"
#include "game/character/IHealth.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;

// A health source with plain fields and no change event, so a test must call OnHealthChanged
// itself after writing to current.
struct FixedHealth final : IHealth {
    float current = 100.0f;
    float maximum = 100.0f;
    [[nodiscard]] float CurrentHealth() const override { return current; }
    [[nodiscard]] float MaxHealth() const override { return maximum; }
};

TEST(HealthbarBehaviour, TheFillDropsAtOnceAndTheTrailingFillEasesAfterIt) {
    CharacterWorld world;
    world.StartPlay();
    world.character->TakeDamage(25.0f);
    EXPECT_FLOAT_EQ(world.bar->Fill(), 0.75f);
    EXPECT_FLOAT_EQ(world.bar->MaskFill(), 1.0f);
    EXPECT_EQ(world.bar->Text(), "75");
    EXPECT_FALSE(world.bar->IsBadgeShown());

    world.runtime.RunGameSeconds(0.1f, CharacterWorld::Frame);
    // A quint-in ease has barely left the start after a third of its time.
    EXPECT_GT(world.bar->MaskFill(), 0.99f);
    // With the 0.1 s above this makes 0.35 s, enough for the trailing fill to finish at 75 / 100.
    world.runtime.RunGameSeconds(0.25f, CharacterWorld::Frame);
    EXPECT_FLOAT_EQ(world.bar->MaskFill(), 0.75f);

    // The draw list carries both fills.
    auto* ui = world.bar->Root().GetComponent<Engine::WorldSpaceUi>();
    ASSERT_NE(ui, nullptr);
    ASSERT_GE(ui->Items.quads.size(), 3u);
    EXPECT_FLOAT_EQ(ui->Items.quads[1].fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(ui->Items.quads[2].fillAmount, 0.75f);
}

TEST(HealthbarBehaviour, AnEnemyBarFadesInWhenHurtAndOutWhenFullAgain) {
    CharacterWorld world;
    FixedHealth health;
    Engine::GameObject& owner = world.runtime.CreateObject("Enemy");
    owner.GetTransform().SetPosition({2.0f, 0.0f, 3.0f});
    Engine::GameObject& barObject = world.runtime.CreateObject("Bar", &owner.GetTransform());
    auto& bar = barObject.AddComponent<HealthbarBehaviour>();
    bar.Initialise(owner.GetTransform(), health, false, {0.0f, 2.0f, 0.0f}, 4, true);
    EXPECT_EQ(barObject.GetTransform().Parent(), nullptr);
    EXPECT_EQ(barObject.GetTransform().Position(), Vector3(2.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(bar.Alpha(), 0.0f);
    // The text comes from the 4 passed to Initialise, not from the health, which is 100 here.
    EXPECT_EQ(bar.Text(), "4");
    EXPECT_TRUE(bar.IsBadgeShown());

    health.current = 40.0f;
    bar.OnHealthChanged();
    world.runtime.RunGameSeconds(0.6f, CharacterWorld::Frame);
    EXPECT_FLOAT_EQ(bar.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(bar.Fill(), 0.4f);

    health.current = 100.0f;
    bar.OnHealthChanged();
    world.runtime.RunGameSeconds(0.6f, CharacterWorld::Frame);
    EXPECT_FLOAT_EQ(bar.Alpha(), 0.0f);

    owner.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    // The bar has no parent to carry it, so it needs this call to take the owner's new position
    // plus the (0, 2, 0) offset.
    bar.FollowUpdate();
    EXPECT_EQ(barObject.GetTransform().Position(), Vector3(-1.0f, 2.0f, 0.0f));
}

TEST(HealthbarBehaviour, DisableFadesThenHidesAndEnableBringsItBack) {
    CharacterWorld world;
    world.bar->DisableBar();
    world.bar->OnHealthChanged();  // ignored while disabled
    world.runtime.RunGameSeconds(0.35f, CharacterWorld::Frame);
    EXPECT_FALSE(world.bar->Root().ActiveSelf());
    world.bar->EnableBar();
    EXPECT_TRUE(world.bar->Root().ActiveSelf());
    world.runtime.RunGameSeconds(0.35f, CharacterWorld::Frame);
    EXPECT_FLOAT_EQ(world.bar->Alpha(), 1.0f);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
