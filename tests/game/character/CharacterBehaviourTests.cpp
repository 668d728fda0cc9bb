/*
 * Plays a CharacterBehaviour inside a CharacterWorld and checks how it moves, turns, takes damage,
 * dies, revives, marks its target and draws its aim ring. The tests build a fresh world, in most
 * cases call StartPlay, push a stick value or raise a detector event, run frames or game seconds,
 * and read the character back. Collaborators are replaced through the callbacks in
 * CharacterBehaviour::Links(), which belong to the class and not to one character, so a callback
 * has to be installed before the call that consults it. Checks made straight after a call, with no
 * frame in between, pin down effects that must be immediate.
 */
#include "game/character/CharacterBehaviour.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;
namespace M = Engine::Math;

TEST(CharacterBehaviour, WithATargetItStrafesFacingTheTargetNotTheStick) {
    CharacterWorld world;
    world.StartPlay();
    StandInEnemy& enemy = world.Enemy({6.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(enemy);
    ASSERT_EQ(world.character->ClosestEnemy(), &enemy);
    // Compares addresses, so it proves which settings object is in use even if both sets held
    // equal values.
    EXPECT_EQ(&world.character->ActiveMovementSettings(), &world.character->movementAimingSettings);

    world.control.Push({0.0f, 0.0f, 1.0f});  // stick forward, enemy to the right
    // The distance check below counts these 120 frames as two seconds, that is 60 frames a second.
    world.Frames(120);
    Engine::Transform& self = world.character->GetTransform();
    // The direction is taken after the walk, because the character has moved along z and the
    // bearing has changed with it. Both vectors have unit length, so the dot product is the cosine
    // of the angle between them, and 0.99 allows about 8 degrees.
    const Vector3 toEnemy = glm::normalize(M::Flat(enemy.GetTransform().Position() - self.Position()));
    EXPECT_GT(glm::dot(self.Forward(), toEnemy), 0.99f);
    // It walked along the stick at the aiming speed, not towards the enemy.
    EXPECT_NEAR(self.Position().z, world.character->movementAimingSettings.MoveSpeed * 2.0f, 0.2f);
    EXPECT_NEAR(self.Position().x, 0.0f, 1e-3f);
    // The stick seen from the facing: rotated by the bearing of the enemy (here behind and to
    // the right, so forward on the stick is a step back and to the left).
    const float bearing = std::atan2(toEnemy.x, toEnemy.z);
    // The world stick (0, 1) turned into the character's own axes. Had it walked 6 units, the
    // enemy at x = 6 would lie at a bearing of 135 degrees, and the expected input would be about
    // (-0.71, -0.71).
    EXPECT_NEAR(world.character->StrafeInput().x, -std::sin(bearing), 0.02f);
    EXPECT_NEAR(world.character->StrafeInput().y, std::cos(bearing), 0.02f);
    // Both components fall below -0.5 together only for bearings between 120 and 150 degrees, so
    // these two checks also tie the outcome to the enemy's distance and the walking speed.
    EXPECT_LT(world.character->StrafeInput().x, -0.5f);
    EXPECT_LT(world.character->StrafeInput().y, -0.5f);
    EXPECT_TRUE(world.character->IsMoving());
}

TEST(CharacterBehaviour, WithoutATargetItTurnsTowardsTheStick) {
    CharacterWorld world;
    world.StartPlay();
    world.control.Push({1.0f, 0.0f, 0.0f});
    world.Frames(90);
    Engine::Transform& self = world.character->GetTransform();
    // The stick points right and so must the model; the 90 frames count as 1.5 seconds in the
    // distance check that follows.
    EXPECT_GT(glm::dot(self.Forward(), M::Right), 0.99f);
    EXPECT_NEAR(self.Position().x, world.character->movementSettings.MoveSpeed * 1.5f, 0.2f);
    // The stick is (1, 0) in the world, yet the strafe input reads straight ahead: with no target
    // the facing follows the movement, so the character runs forwards from its own point of view.
    EXPECT_EQ(world.character->StrafeInput(), Engine::Vector2(0.0f, 1.0f));

    // Letting go stops it at once.
    world.control.ResetControl();
    // A single frame has to be enough. The comparisons with zero are exact, so a gradual slowdown
    // would fail here.
    world.Frames(1);
    EXPECT_FALSE(world.character->IsMoving());
    EXPECT_EQ(world.character->Speed(), 0.0f);
    EXPECT_EQ(world.character->MovementVelocity(), Vector3(0.0f));
}

TEST(CharacterBehaviour, TheSpeedFactorCountsOnlyWhileTheSpeedBuffRuns) {
    CharacterWorld world;
    world.StartPlay();
    world.character->SetSpeedBeiLv(2.0f);
    world.control.Push({0.0f, 0.0f, 1.0f});
    world.Frames(1);
    // The factor of 2 is already stored but has no effect while IsSpeedBoosted is not set. One
    // frame also reaches the full MoveSpeed, so there is no run-up to wait for.
    EXPECT_FLOAT_EQ(world.character->Speed(), world.character->movementSettings.MoveSpeed);
    CharacterBehaviour::Links().IsSpeedBoosted = [] { return true; };
    // The link is consulted again while frames run, so the stored factor takes effect without
    // another SetSpeedBeiLv call.
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.character->Speed(), world.character->movementSettings.MoveSpeed * 2.0f);
}

TEST(CharacterBehaviour, AnInactiveCharacterIgnoresInputAndTargets) {
    CharacterWorld world;
    StandInEnemy& enemy = world.Enemy({3.0f, 0.0f, 0.0f});
    // StartPlay is left out on purpose, which keeps the character inactive. The enemy is reported
    // directly to the character, so the refusal tested is the character's own and not the
    // detector's.
    world.character->OnCloseEnemyChanged(&enemy);
    EXPECT_EQ(world.character->ClosestEnemy(), nullptr);
    world.control.Push({0.0f, 0.0f, 1.0f});
    world.Frames(30);
    EXPECT_EQ(world.character->GetTransform().Position(), Vector3(0.0f));
}

TEST(CharacterBehaviour, SetHealthBeiLvScalesTheMaximumButNotTheCurrentHealth) {
    CharacterWorld world;
    world.character->SetHealthBeiLv(2.0f);
    // The base of 100 times 2 gives 200. Current health stays at 100, so the bar is filled to 100
    // / 200 = 0.5 while its text shows the current value, not the maximum.
    EXPECT_FLOAT_EQ(world.character->MaxHealth(), 200.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 100.0f);
    EXPECT_FALSE(world.character->FullHealth());
    EXPECT_FLOAT_EQ(world.bar->Fill(), 0.5f);
    EXPECT_EQ(world.bar->Text(), "100");

    // A room load sets it back to 1: the same health is full again.
    world.character->SetHealthBeiLv(1.0f);
    EXPECT_TRUE(world.character->FullHealth());
    EXPECT_FLOAT_EQ(world.bar->Fill(), 1.0f);
}

TEST(CharacterBehaviour, HealingNeverPassesTheMaximum) {
    CharacterWorld world;
    world.StartPlay();
    // Healing at full health must change nothing.
    world.character->Heal(50.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 100.0f);
    EXPECT_TRUE(world.character->FullHealth());

    // 100 - 30 + 10 = 80 shows an ordinary heal adding in full; the heal of 1000 after it is cut
    // off at 100.
    world.character->TakeDamage(30.0f);
    world.character->Heal(10.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 80.0f);
    world.character->Heal(1000.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 100.0f);
}

TEST(CharacterBehaviour, DamageIsIgnoredWhileInvincibleOrDeadAndHealthStaysInRange) {
    CharacterWorld world;
    world.StartPlay();
    CharacterBehaviour::Links().IsInvincible = [] { return true; };
    world.character->TakeDamage(40.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 100.0f);

    // Removing the callback ends the invincibility: an unset link counts as a plain no, as the hit
    // of 250 below shows by landing.
    CharacterBehaviour::Links().IsInvincible = nullptr;
    world.character->TakeDamage(-500.0f);  // a negative hit never lifts health past the maximum
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 100.0f);
    // 250 against 100 health must stop at 0 and not run on to -150.
    world.character->TakeDamage(250.0f);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 0.0f);
    int deaths = 0;
    // Subscribed after the killing hit, so the counter sees just what a further hit on a dead
    // character raises, which must be nothing.
    auto sub = CharacterBehaviour::OnDied.Subscribe([&] { ++deaths; });
    world.character->TakeDamage(10.0f);
    EXPECT_EQ(deaths, 0);
    EXPECT_FLOAT_EQ(world.character->CurrentHealth(), 0.0f);
}

TEST(CharacterBehaviour, AHitFlashesTheModelWhiteAndFadesAndShowsTheDamageAboveIt) {
    CharacterWorld world;
    world.StartPlay();
    float shownDamage = 0.0f;
    Vector3 shownAt{0.0f};
    CharacterBehaviour::Links().ShowHitText = [&](float damage, Vector3 at) {
        shownDamage = damage;
        shownAt = at;
    };
    world.character->TakeDamage(12.0f);
    // No frame has run since the hit, so the white flash has to be set inside TakeDamage itself
    // and not by the fade.
    EXPECT_EQ(world.torsoRenderer->GetColor("_EmissionColor"), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(shownDamage, 12.0f);
    EXPECT_NEAR(shownAt.y, 3.75f, 1e-5f);
    // The sideways position is checked as a range and not as a point, while the height above is
    // fixed at 3.75.
    EXPECT_LE(std::fabs(shownAt.x), 0.3f);
    EXPECT_LE(std::fabs(shownAt.z), 0.1f);

    // Somewhere in the middle of the fade. The loose bounds ask only that the colour has left
    // white and not yet reached black, so the shape of the fade stays free; at 0.36 seconds in
    // total it must be exactly black.
    world.runtime.RunGameSeconds(0.16f, CharacterWorld::Frame);
    const Engine::Color half = world.torsoRenderer->GetColor("_EmissionColor");
    EXPECT_GT(half.r, 0.05f);
    EXPECT_LT(half.r, 0.95f);
    world.runtime.RunGameSeconds(0.2f, CharacterWorld::Frame);
    EXPECT_EQ(world.torsoRenderer->GetColor("_EmissionColor"), Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(CharacterBehaviour, ARealDeathRagdollsAndReportsHalfASecondLater) {
    CharacterWorld world;
    world.StartPlay();
    int died = 0;
    int reported = 0;
    bool strongBuzz = false;
    auto sub = CharacterBehaviour::OnDied.Subscribe([&] { ++died; });
    CharacterBehaviour::Links().OnPlayerDied = [&] { ++reported; };
    // The flag latches, so a weak vibration after the strong one cannot wipe it out.
    CharacterBehaviour::Links().Vibrate = [&](bool strong) { strongBuzz = strongBuzz || strong; };

    // Exactly the full health, so reaching 0 already counts as death. Everything up to the zero in
    // `reported` is checked before time moves: the event, the ragdoll and the shutdown are
    // immediate, and the report alone waits.
    world.character->TakeDamage(100.0f);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(CharacterBehaviour::IsDead);
    EXPECT_TRUE(world.ragdoll->IsRagdollActive());
    EXPECT_FALSE(world.torso->IsKinematic());
    EXPECT_FALSE(world.character->IsActive());
    EXPECT_FALSE(world.character->IsEnabled());
    EXPECT_TRUE(strongBuzz);
    EXPECT_EQ(reported, 0);
    world.runtime.RunGameSeconds(0.55f, CharacterWorld::Frame);
    EXPECT_EQ(reported, 1);

    // The revive: a fresh room start stands it up again with full health.
    world.character->Reload(true);
    // Reload and Activate are checked as a pair, the order a room start uses. IsDead is a
    // class-wide flag, so it has to be cleared here or it would outlast this death.
    world.character->Activate(false);
    EXPECT_FALSE(CharacterBehaviour::IsDead);
    EXPECT_FALSE(world.ragdoll->IsRagdollActive());
    EXPECT_TRUE(world.torso->IsKinematic());
    EXPECT_TRUE(world.character->FullHealth());
    EXPECT_TRUE(world.character->IsActive());
}

TEST(CharacterBehaviour, TheFirstEndlessDeathKeepsTheCharacterStanding) {
    CharacterWorld world;
    world.StartPlay();
    LevelSystem::LevelController::SetWuJinLevel(true);
    int firstDeaths = 0;
    int died = 0;
    auto sub = CharacterBehaviour::OnDied.Subscribe([&] { ++died; });
    // The endless flag and this link are both in place before the hit, because the choice between
    // a first death and a real one is made while the damage is applied.
    CharacterBehaviour::Links().IsWuJinFirstDeathPending = [] { return true; };
    CharacterBehaviour::Links().OnPlayerFirstDiedInWuJin = [&] { ++firstDeaths; };
    StandInEnemy& enemy = world.Enemy({2.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(enemy);
    ASSERT_EQ(world.character->ClosestEnemy(), &enemy);

    world.character->TakeDamage(world.character->CurrentHealth());
    EXPECT_EQ(firstDeaths, 1);
    EXPECT_EQ(died, 0);
    EXPECT_FALSE(CharacterBehaviour::IsDead);
    EXPECT_FALSE(world.ragdoll->IsRagdollActive());
    EXPECT_TRUE(world.character->IsActive());
    // The character stays active, but it lets go of its target and its detector goes off, so it
    // waits without aiming until ReceiveWuJin is called.
    EXPECT_EQ(world.character->ClosestEnemy(), nullptr);
    EXPECT_FALSE(world.detector->IsEnabled());

    world.character->ReceiveWuJin();
    EXPECT_TRUE(world.character->FullHealth());
    EXPECT_TRUE(world.detector->IsEnabled());
    // The detector starts from an empty list: the enemy met before the death is still in the world
    // but is no longer counted.
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 0);

    // Once the first death is spent, the next one is real.
    CharacterBehaviour::Links().IsWuJinFirstDeathPending = [] { return false; };
    world.character->TakeDamage(1000.0f);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(world.ragdoll->IsRagdollActive());
}

TEST(CharacterBehaviour, TheTargetRingSitsUnderTheTargetAndTakesTheTiersColour) {
    CharacterWorld world;
    world.StartPlay();
    StandInEnemy& elite = world.Enemy({2.0f, 0.0f, 0.0f});
    elite.elite = true;
    world.detector->OnEnemyEntered(elite);
    Engine::GameObject* ring = world.character->TargetRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveSelf());
    // The ring is a child of the target, so it moves along with it.
    EXPECT_EQ(ring->GetTransform().Parent(), &elite.GetTransform());
    auto* renderer = ring->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetColor("_Color"), world.character->targetRingSpecialColor);
    world.character->SetTargetUnreachable();
    EXPECT_EQ(renderer->GetColor("_Color"), world.character->targetRingDisabledColor);

    elite.Kill();
    EXPECT_FALSE(ring->ActiveSelf());
    // On the enemy's death the ring is hidden and detached rather than left under the dead enemy,
    // and the same object can still be read here.
    EXPECT_EQ(ring->GetTransform().Parent(), nullptr);
}

TEST(CharacterBehaviour, PositionDisableAndTheWalkThroughTheExit) {
    CharacterWorld world;
    world.character->SetPosition({3.0f, 0.0f, 4.0f});
    EXPECT_EQ(world.character->GetTransform().Position(), Vector3(3.0f, 0.0f, 4.0f));
    // The target point lies 10 units further along z than the character: 4 + 10 = 14.
    EXPECT_EQ(world.character->PlayerTarget()->Position(), Vector3(3.0f, 0.0f, 14.0f));

    world.StartPlay();
    world.character->MoveForwardAndDisable(0.3f);
    // Runs 0.1 seconds longer than the walk. The expected distance still uses 0.3 seconds, so any
    // step after the walk has ended would show up.
    world.runtime.RunGameSeconds(0.4f, CharacterWorld::Frame);
    const float walked = world.character->movementSettings.MoveSpeed * 0.3f;
    EXPECT_NEAR(world.character->GetTransform().Position().z, 4.0f + walked, 1e-3f);
    EXPECT_FALSE(world.character->IsActive());
}

TEST(CharacterBehaviour, AZeroAimRadiusIsLoggedAndTreatedAsOne) {
    CharacterWorld world;
    // The capture has to exist before SetRange, or the message would be missed.
    Engine::LogCapture log;
    world.character->SetRange(0.0f);
    EXPECT_TRUE(log.Contains("Aiming radius can't be 0!"));
    EXPECT_FLOAT_EQ(world.character->AimRing()->Radius(), 1.0f);
    ASSERT_NE(world.character->AimRing()->GeneratedMesh(), nullptr);
    EXPECT_EQ(world.character->AimRing()->GeneratedMesh()->Name(), "Generated Mesh");
}

TEST(AimRingBehavior, StripesAndGapsFollowTheirLengthsAlongTheCircle) {
    CharacterWorld world;
    AimRingBehavior& ring = *world.character->AimRing();
    ring.detalisation = 360;
    ring.stripeLength = 1.0f;
    ring.gapLength = 0.5f;
    // The lengths are set first because SetRadius is what turns them into segment counts. At this
    // radius the circle is 360 units long, so with 360 segments the stripe of 1 gives one segment
    // and the gap of 0.5 truncates to none.
    ring.SetRadius(180.0f / M::Pi);  // one unit of arc per degree
    EXPECT_EQ(ring.StripeSegments(), 1);
    EXPECT_EQ(ring.GapSegments(), 0);
    ring.SetRadius(2.0f * 180.0f / M::Pi);  // half a degree per unit: the stripe truncates to nothing
    EXPECT_EQ(ring.StripeSegments(), 0);
    ring.SetRadius(10.0f);
    // 1 unit at radius 10 spans 5.73 degrees: 5 whole segments; the gap 2.86 degrees: 2.
    EXPECT_EQ(ring.StripeSegments(), 5);
    EXPECT_EQ(ring.GapSegments(), 2);
    // 360 segments in runs of 5 stripe + 2 gap: 51 full runs and a 3-segment stripe; 6 indices a quad.
    const size_t quads = ring.GeneratedMesh()->Indices().size() / 6;
    // 51 runs of 7 use up 357 segments. The 3 left over begin a new run, and a run begins with its
    // stripe, so all three are drawn: 258 quads.
    EXPECT_EQ(quads, 51u * 5u + 3u);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
