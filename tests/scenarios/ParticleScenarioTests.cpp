// The particle looks through the shipped start-up: the game controller finds its particles
// controller, which loads the looks before anything plays them, and a heal picked up in play
// plays the character's healing burst where it stands.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "game/character/CharacterBehaviour.h"
#include "game/core/ParticlesController.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/LevelController.h"

using Kelvarin::LevelSystem::LevelController;

namespace {

// Rooms without their enemies: nothing hurts the character or drops anything but the test.
void EmptyRooms(Engine::Runtime&) {
    Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(
        [](const Kelvarin::LevelSystem::EnemyEntityData&, Engine::Transform&) -> Engine::GameObject* { return nullptr; });
}

TEST(ParticleScenario, TheGameControllerLoadsTheLooksThroughItsParticlesController) {
    Engine::LogCapture log;
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/true);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    game.RunSeconds(5.0f);  // the pilot fights: hits, muzzle flashes

    EXPECT_FALSE(log.ContainsSubstring("Scripts Holder doesn't have ParticlesController"));
    ASSERT_NE(Kelvarin::ParticlesController::Instance(), nullptr);
    Engine::ParticleSystem& particles = Engine::RenderWorld::Of(*game.runtime).Particles();
    Engine::ParticleLibrary shipped;
    ASSERT_TRUE(shipped.LoadDirectory(game.content.PathOf("Particles").string()));
    EXPECT_EQ(particles.Library().Count(), shipped.Count());
    // Everything played so far found its look: nothing played before the looks were in.
    EXPECT_FALSE(log.ContainsSubstring("[Particles]: no particle burst named"));
    int played = 0;
    for (int id = 0; id < particles.Library().Count(); ++id) played += particles.PlayCount(id);
    EXPECT_GT(played, 0) << "the fight played its bursts";
    // A named burst plays by name and by its resolved id alike.
    const int upgrade = Kelvarin::ParticlesController::GetHash(*game.runtime, "Gun Upgrade");
    ASSERT_GE(upgrade, 0);
    const int before = particles.PlayCount(upgrade);
    EXPECT_GT(Kelvarin::ParticlesController::PlayParticle(*game.runtime, "Gun Upgrade", {0.0f, 1.0f, 0.0f}), 0);
    EXPECT_GT(Kelvarin::ParticlesController::PlayParticle(*game.runtime, upgrade, {0.0f, 1.0f, 0.0f}), 0);
    EXPECT_EQ(particles.PlayCount(upgrade), before + 2);
}

TEST(ParticleScenario, AHealPickedUpInPlayRestoresHealthAndPlaysTheGreenHealingBurst) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/false, EmptyRooms);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    ASSERT_TRUE(game.RunUntil([] { return LevelController::IsGameplayActive(); }, 5.0f));
    auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
    ASSERT_NE(character, nullptr);
    Engine::ParticleSystem& particles = Engine::RenderWorld::Of(*game.runtime).Particles();
    const int heal = particles.Library().IdOf(character->healingParticle.Name());
    ASSERT_GE(heal, 0) << "the player template names a shipped look: " << character->healingParticle.Name();

    character->TakeDamage(40.0f);
    const float hurt = character->CurrentHealth();
    ASSERT_LT(hurt, character->MaxHealth());
    const Engine::Vector3 standing = character->GetTransform().Position();
    Engine::GameObject* pickup = Kelvarin::LevelSystem::Drop::DropItem(
        Kelvarin::LevelSystem::DropData(Kelvarin::LevelSystem::DropableItemType::Heal, Kelvarin::LevelSystem::CurrencyType::Coin,
                                        Kelvarin::Strandfire::WeaponType::Dummy, 25),
        standing + Engine::Vector3(0.0f, 0.0f, 3.0f), {0.0f, 0.0f, 0.0f}, Kelvarin::LevelSystem::DropFallingStyle::Coin, 0.3f,
        -1.0f, false);
    ASSERT_NE(pickup, nullptr);
    game.RunSeconds(1.5f);  // it lands and becomes pickable
    EXPECT_EQ(particles.PlayCount(heal), 0);
    EXPECT_FLOAT_EQ(character->CurrentHealth(), hurt);

    // The player walks onto it.
    const Engine::Vector3 at = pickup->GetTransform().Position();
    character->SetPosition({at.x, standing.y, at.z});
    ASSERT_TRUE(game.RunUntil([&] { return character->CurrentHealth() > hurt; }, 2.0f));
    EXPECT_FLOAT_EQ(character->CurrentHealth(), std::min(hurt + 25.0f, character->MaxHealth()));
    EXPECT_EQ(particles.PlayCount(heal), 1);
    // Green sparks rise around the character.
    const Engine::Vector3 feet = character->GetTransform().Position();
    int green = 0;
    for (const Engine::Particle& p : particles.Pool()) {
        if (p.Life <= 0.0f || glm::distance(p.Position, feet) > 2.5f) continue;
        if (p.Tint.g > p.Tint.r && p.Velocity.y > 0.0f) ++green;
    }
    EXPECT_GT(green, 10);
}

}  // namespace
