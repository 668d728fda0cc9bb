// Shadows in the shipped game: the game scene hands the content's shadow settings to the render
// world, and in a fight the character, the enemies, the obstacles and the pickups cast, while the
// floor, the bullets, the rings and every other glowing thing do not.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/core/GraphicsSettings.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/level/ItemDropBehaviour.h"

#include <algorithm>

namespace {

// Says what a renderer belongs to. These are independent flags, not one kind, because OwnerOf
// gathers them along the whole parent chain: a mesh with one ancestor on the Ground layer and
// another on Obstacle comes back as both. A renderer that matches nothing keeps every flag false.
struct Owner {
    bool player = false;
    bool enemy = false;
    bool obstacle = false;
    bool floor = false;
    bool bullet = false;
    bool pickup = false;
};

// Climbs from the renderer's own transform to the root, because the tag, layer or behaviour that
// identifies an object may sit on an ancestor of the mesh. Each flag is or-ed with its earlier
// value, so a match low in the chain is not lost further up.
Owner OwnerOf(const Engine::MeshRenderer& r) {
    Owner o;
    const int obstacle = Engine::LayerMask::NameToLayer("Obstacle");
    const int ground = Engine::LayerMask::NameToLayer("Ground");
    // May be null when no character exists; the player flag then stays false.
    const auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
    for (const Engine::Transform* t = &r.GetTransform(); t != nullptr; t = t->Parent()) {
        const Engine::GameObject& g = t->GetGameObject();
        o.player = o.player || (character != nullptr && &g == &character->GetGameObject());
        o.enemy = o.enemy || g.CompareTag("Enemy");
        o.obstacle = o.obstacle || g.Layer() == obstacle;
        o.floor = o.floor || g.Layer() == ground;
        o.bullet = o.bullet || g.GetComponent<Kelvarin::Strandfire::PlayerBulletBehavior>() != nullptr ||
                   g.GetComponent<Kelvarin::Strandfire::EnemyBulletBehavior>() != nullptr;
        o.pickup = o.pickup || g.GetComponent<Kelvarin::LevelSystem::ItemDropBehaviour>() != nullptr;
    }
    return o;
}

TEST(ShadowScenario, InAFightTheCharacterEnemiesObstaclesAndPickupsCastAndNothingThatGlowsDoes) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/true);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    Engine::RenderWorld& world = Engine::RenderWorld::Of(*game.runtime);
    const Kelvarin::GraphicsSettings shipped = Kelvarin::GraphicsSettings::Load(game.content);
    // Compared with settings loaded from the same content the game runs on, so the test follows
    // the content when its values are tuned.
    EXPECT_EQ(world.Shadows.Enabled, shipped.shadows);
    EXPECT_FLOAT_EQ(world.Shadows.Strength, shipped.shadowStrength);
    ASSERT_TRUE(world.Shadows.Enabled) << "the shipped content draws shadows";

    // Totals over all samples, so one renderer can count up to twelve times; only being above zero
    // matters.
    int player = 0, enemy = 0, obstacle = 0, bulletsSeen = 0;
    // Sampled through the fight: shots fly and coins drop as it goes.
    for (int sample = 0; sample < 12; ++sample) {
        // Twelve steps of half a second cover six seconds of the fight.
        game.RunSeconds(0.5f);
        // Collected anew after each step: the pointers are raw, and renderers can come and go
        // while the game runs.
        std::vector<const Engine::MeshRenderer*> casters;
        world.CollectShadowCasters(casters);
        for (const Engine::MeshRenderer* r : world.MeshRenderers()) {
            const Owner o = OwnerOf(*r);
            const bool casts = std::find(casters.begin(), casters.end(), r) != casters.end();
            const std::string name = r->GetGameObject().Name();
            if (o.bullet) ++bulletsSeen;
            // Glowing things are finished with here, before the counts, so an unlit mesh under the
            // character or an enemy cannot stand in for a body that casts.
            if (o.bullet || r->SharedMaterial.Unlit) {
                EXPECT_FALSE(casts) << name << " glows and casts";
                continue;
            }
            if (o.floor) {
                EXPECT_FALSE(casts) << name << " is the floor";
            }
            if (!casts) continue;
            player += o.player ? 1 : 0;
            enemy += o.enemy ? 1 : 0;
            obstacle += o.obstacle ? 1 : 0;
        }
    }
    EXPECT_GT(player, 0) << "the character casts";
    EXPECT_GT(enemy, 0) << "the enemies cast";
    EXPECT_GT(obstacle, 0) << "the obstacles cast";
    EXPECT_GT(bulletsSeen, 0) << "shots flew, so their exclusion was looked at";
    // Whatever the fight dropped, each pickup kind hovering over the floor casts.
    for (const char* kind : {"Pickup_Coin", "Pickup_Heal", "WeaponCard"}) {
        Engine::GameObject* pickup = game.content.Templates().Instantiate(kind, Engine::Vector3{1.0f, 0.6f, 2.0f}, Engine::Math::Identity());
        ASSERT_NE(pickup, nullptr) << kind;
        std::vector<const Engine::MeshRenderer*> casters;
        world.CollectShadowCasters(casters);
        // Both conditions are needed: the mesh must have a pickup behaviour on it or above it, and
        // must hang under this very instance, so a coin dropped in the fight cannot pass for the
        // one just made. One casting mesh is enough.
        const bool casts = std::any_of(casters.begin(), casters.end(), [&](const Engine::MeshRenderer* r) { return OwnerOf(*r).pickup && r->GetTransform().IsChildOf(pickup->GetTransform()); });
        EXPECT_TRUE(casts) << kind;
        game.runtime->Destroy(*pickup);
        game.RunSeconds(0.05f);
    }
}

}  // namespace
