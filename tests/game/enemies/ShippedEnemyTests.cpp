// The shipped enemy templates and animator controllers: every type is built by the room's enemy
// factory with its behaviour and machine, looks elite when the slot says so, and, left alone with
// the player, goes through its clips' events to hurt the player with its own attack.
#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/startup/GameContent.h"
#include "game/enemies/CowboyEnemyBehavior.h"
#include "game/enemies/CowboyStateMachine.h"
#include "game/enemies/DemoEnemyBehavior.h"
#include "game/enemies/DemoStateMachine.h"
#include "game/enemies/EnemyContent.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyEnumName.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/GrenaderEnemyBehavior.h"
#include "game/enemies/GrenaderStateMachine.h"
#include "game/enemies/MeleeEnemyBehaviour.h"
#include "game/enemies/MeleeStateMachine.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "game/enemies/RifleEnemyBehavior.h"
#include "game/enemies/RifleStateMachine.h"
#include "game/enemies/ShotgunerEnemyBehavior.h"
#include "game/enemies/ShotgunnerStateMachine.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/SniperStateMachine.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "tests/engine/navigation/NavTestRooms.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace Kelvarin::Strandfire::Testing {
namespace {

using namespace Kelvarin::Enemy;
using Engine::Vector3;

// Stands up the loaded game content, a flat floor, the player and a running room, so that enemies
// come out of ActiveRoom::SpawnEnemy through the installed factory instead of being put together
// by hand. Each test spawns from the table of types below, steps the runtime and reads the enemy's
// parts or the health the player has lost. The room, the gameplay flag, the enemy statics and the
// current libraries are shared by the whole process, so the constructor sets them up afresh and
// the destructor clears them for the next world.
struct ShippedWorld {
    CharacterWorld chars;
    // Members initialise in the order they are declared: this reference needs `chars`, and
    // `report` fills `content`, so the loading is over before the constructor's body starts.
    Engine::Runtime& runtime = chars.runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    GameContentReport report = LoadGameContent(content);
    Engine::GameObject* level = nullptr;
    EnemyController* controller = nullptr;

    ShippedWorld() {
        content.MakeCurrent();
        Engine::NavTest::Install(runtime, [](Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 60.0f, 60.0f); });
        Engine::GameObject& floor = runtime.CreateObject("Floor");
        floor.SetLayer(Engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the tests
        // spawn at.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
        Engine::GameObject& player = chars.character->GetGameObject();
        player.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        auto* capsule = player.GetComponent<Engine::CapsuleCollider>();
        // Half the height, so the capsule reaches from the floor at 0 up to 1.9.
        capsule->SetCenter({0.0f, 0.95f, 0.0f});
        capsule->SetRadius(0.45f);
        capsule->SetHeight(1.9f);
        chars.character->SetStats(100000);
        controller = &runtime.CreateObject("Enemies").AddComponent<EnemyController>();
        controller->Initialise();
        BaseEnemyBehavior::ResetStatics();
        LevelSystem::LevelController::SetGameplayActive(true);
        // Whatever an earlier room left behind goes first; only then is the new level object
        // handed over.
        LevelSystem::ActiveRoom::Reset();
        level = &runtime.CreateObject("[LEVEL]");
        LevelSystem::ActiveRoom::Initialise(*level);
        EnemyFactory::Install();
    }
    ~ShippedWorld() {
        // This body runs before the members are destroyed, so the room is reset while the runtime
        // and its level object still exist.
        LevelSystem::ActiveRoom::Reset();
        LevelSystem::LevelController::SetGameplayActive(false);
        BaseEnemyBehavior::ResetStatics();
        EnemyController::ResetAll();
        Engine::ContentLibrary::ClearCurrent();
        Engine::AnimatorControllerLibrary::ClearCurrent();
    }

    BaseEnemyBehavior* Spawn(EnemyType type, Vector3 at, bool elite = false) {
        // The player stands at the origin, so -at points to it: from (0, 0, 6) the enemy looks
        // along (0, 0, -6). `at` must not lie on the origin itself, which would leave no direction
        // to face.
        const LevelSystem::EnemyEntityData slot(type, at, Engine::Math::LookRotation(Engine::Math::Flat(-at)), Vector3{1.0f},
                                                elite, {}, LevelSystem::EnemyUsage::Config);
        LevelSystem::ILevelEnemy* spawned = LevelSystem::ActiveRoom::SpawnEnemy(slot, true, false, 1);
        // Gives null both when nothing was spawned and when the result is some other kind of level
        // enemy, so callers check the pointer before using it.
        auto* enemy = dynamic_cast<BaseEnemyBehavior*>(spawned);
        // The mesh was installed before this enemy existed, so the notice is given by hand.
        if (enemy != nullptr) enemy->OnNavMeshUpdated();
        return enemy;
    }
    // Health missing now, not a running total: healing between two hits would lower it.
    [[nodiscard]] float PlayerDamage() const { return chars.character->MaxHealth() - chars.character->CurrentHealth(); }
};

// The predicate hides the concrete classes, so one loop can check types that share only their
// base.
struct TypeCase {
    EnemyType type;
    std::function<bool(BaseEnemyBehavior&)> isItsBehaviourAndMachine;
    float distance;  // where it starts, facing the player
};

// The cast also accepts a class derived from B; the machine has to sit on the same object as the
// behaviour.
template <typename B, typename M>
bool Is(BaseEnemyBehavior& e) {
    return dynamic_cast<B*>(&e) != nullptr && e.GetGameObject().GetComponent<M>() != nullptr;
}

// Both tests walk this table, so a type left out of it is not covered by either.
const TypeCase Types[] = {
    {EnemyType::Pistol, Is<RangeEnemyBehaviour, RangeStateMachine>, 6.0f},
    {EnemyType::BatMelee, Is<MeleeEnemyBehaviour, MeleeStateMachine>, 5.0f},
    {EnemyType::Demo, Is<DemoEnemyBehavior, DemoStateMachine>, 6.0f},
    {EnemyType::Sniper, Is<SniperEnemyBehavior, SniperStateMachine>, 9.0f},
    {EnemyType::Rifle, Is<RifleEnemyBehavior, RifleStateMachine>, 6.0f},
    {EnemyType::Cowboy, Is<CowboyEnemyBehavior, CowboyStateMachine>, 5.0f},
    {EnemyType::Grenader, Is<GrenaderEnemyBehavior, GrenaderStateMachine>, 7.0f},
    {EnemyType::Shotguner, Is<ShotgunerEnemyBehavior, ShotgunnerStateMachine>, 4.0f},
};

// One world serves all 16 spawns, eight types plain and elite, so each round has to empty the room
// before the next.
TEST(ShippedEnemies, EveryTypeIsBuiltWithItsBehaviourMachineAndEliteLook) {
    ShippedWorld w;
    // Loading covers the whole game's content; only errors that name the enemy files count here.
    for (const std::string& error : w.report.errors) {
        const bool ours = error.find("Templates/Enemies.json") != std::string::npos ||
                          error.find("Templates/EnemyBullets.json") != std::string::npos ||
                          error.find("Animators/Enemy_") != std::string::npos;
        EXPECT_FALSE(ours) << error;
    }
    for (const TypeCase& c : Types) {
        for (const bool elite : {false, true}) {
            SCOPED_TRACE(std::string(EnumName(c.type)) + (elite ? " elite" : ""));
            // Opened before the spawn, so errors logged while the enemy is being built are caught
            // along with those from the frames after it.
            Engine::LogCapture log;
            BaseEnemyBehavior* e = w.Spawn(c.type, {0.0f, 0.0f, 20.0f}, elite);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(c.isItsBehaviourAndMachine(*e));
            EXPECT_EQ(e->Type(), c.type);
            EXPECT_EQ(e->IsElite(), elite);
            ASSERT_NE(e->GetAnimator(), nullptr);
            EXPECT_NE(e->GetAnimator()->Controller(), nullptr) << "the animator found its controller";
            EXPECT_NE(e->Healthbar(), nullptr);
            EXPECT_TRUE(e->GetStateMachine()->IsPlaying());
            Engine::Transform* model = e->GetTransform().Find("Model");
            ASSERT_NE(model, nullptr);
            EXPECT_FLOAT_EQ(model->LocalScale().x, elite ? 1.25f : 1.0f);
            EXPECT_EQ(e->GetTransform().Find("Model/Crest")->GetGameObject().ActiveSelf(), elite);
            Engine::Transform* ring = e->GetTransform().Find("EliteRing");
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->GetGameObject().ActiveSelf(), elite);
            const auto* torso = e->GetTransform().Find("Model/Torso")->GetGameObject().GetComponent<Engine::MeshRenderer>();
            // Comparing with `elite` checks both ways: an elite must have this colour and a plain
            // enemy must not.
            EXPECT_EQ(torso->SharedMaterial.BaseColor == Engine::Color::FromHex("#F4C430"), elite);
            w.runtime.RunFrames(3);
            for (const Engine::LogLine& line : log.Lines()) {
                EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
            }
            // A fallen elite is no longer marked.
            e->OnDeath();
            // Read before the room is cleared, while the ring found above still belongs to a
            // present enemy. It tells something only for elites, as a plain enemy's ring was
            // already off.
            EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
            LevelSystem::ActiveRoom::ClearEnemies();
            w.runtime.RunFrames(1);
        }
    }
}

// A new world for each type keeps one enemy's damage out of the next one's count.
TEST(ShippedEnemies, EachTypeHurtsThePlayerThroughItsOwnClipsEvents) {
    for (const TypeCase& c : Types) {
        SCOPED_TRACE(EnumName(c.type));
        ShippedWorld w;
        BaseEnemyBehavior* e = w.Spawn(c.type, {0.0f, 0.0f, c.distance});
        ASSERT_NE(e, nullptr);
        // The unit for the remainder check below: with a damage of 10, three pellets make 30 and
        // leave 0, while a loss of 25 would leave 5 and fail.
        const float damage = static_cast<float>(e->GetCurrentDamage());
        float seconds = 0.0f;
        // Six frames of 1/60 s make one 0.1 s step, and health is read only between steps, so
        // several hits may already be in the first loss seen.
        while (w.PlayerDamage() == 0.0f && seconds < 8.0f) {
            w.runtime.RunFrames(6, 1.0f / 60.0f);
            seconds += 0.1f;
        }
        // Has to stop the test here, because a loss of zero would pass the remainder check.
        ASSERT_GT(w.PlayerDamage(), 0.0f) << "no hit in 8 s";
        // Whole table damages only (a shotgun volley may land several pellets at once).
        EXPECT_FLOAT_EQ(std::fmod(w.PlayerDamage(), damage), 0.0f);
        if (c.type == EnemyType::Demo) {
            EXPECT_TRUE(e->IsDead()) << "the Demo goes with its bomb";
        }
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
