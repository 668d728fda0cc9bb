// The particle looks through the shipped start-up: the game controller finds its particles
// controller, which loads the looks before anything plays them.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "game/core/ParticlesController.h"

namespace {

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

}  // namespace
