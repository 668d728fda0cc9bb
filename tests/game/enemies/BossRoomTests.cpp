// The shipped bosses in a room: the room's enemy factory builds each from its template with its
// behaviour, machine and animator, and the hand-driven character, firing a strong shot at its
// detector's closest target ten times a second, brings it down through the boss's own clips (the
// bomber's entrance, the sniper's walk, aim and shot). The death counts once and leaves the room
// clear, which is what opens the room's exit.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "game/startup/GameContent.h"
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/BossSniperStateMachine.h"
#include "game/enemies/BossStateMachine.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyFactory.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "tests/engine/navigation/NavTestRooms.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;

// Builds a playable room around the test character. Declaration order matters: `runtime` refers
// into `chars`, and `report` is filled from `content`, so each must come after what it uses.
struct BossRoom {
    static constexpr float Frame = 1.0f / 60.0f;
    // At ten shots a second this deals 60,000 damage per second, so a 30 second fight can deliver
    // about 1.8 million.
    static constexpr float ShotDamage = 6000.0f;

    CharacterWorld chars;
    Engine::Runtime& runtime = chars.runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    GameContentReport report = LoadGameContent(content);
    EnemyController* controller = nullptr;
    // Counted through the kill hook, so a death announced twice would show up as 2.
    int kills = 0;
    int shots = 0;

    BossRoom() {
        // Makes this library the process-wide current one; the destructor takes that back.
        content.MakeCurrent();
        Engine::AudioSystem::Get(runtime).LoadRecipes(content.PathOf("Audio/Sounds.json").string());
        (void)Engine::RenderWorld::Of(runtime).Particles().Library().LoadDirectory(content.PathOf("Particles").string());
        // Walking needs the navigation mesh, while physics needs the box collider created next.
        // The two are separate and both have to be there.
        Engine::NavTest::Install(runtime, [](Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 60.0f, 60.0f); });
        Engine::GameObject& floor = runtime.CreateObject("Floor");
        floor.SetLayer(Engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 unit high and centred at -0.5, so its top lies at y = 0, where the
        // characters stand.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
        Engine::GameObject& player = chars.character->GetGameObject();
        player.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        auto* capsule = player.GetComponent<Engine::CapsuleCollider>();
        // Half of the 1.9 height, so the capsule reaches from the floor at 0 up to 1.9.
        capsule->SetCenter({0.0f, 0.95f, 0.0f});
        capsule->SetRadius(0.45f);
        capsule->SetHeight(1.9f);
        chars.character->SetStats(1000000);  // it stands its ground and takes what comes
        // Reaches beyond the 10 units at which the bomber waits. When the detector finds no target
        // there, it is because the boss is hidden and not because it is too far away.
        chars.character->SetRange(16.0f);
        chars.StartPlay();
        controller = &runtime.CreateObject("Enemies").AddComponent<EnemyController>();
        controller->Initialise();
        BaseEnemyBehavior::ResetStatics();
        // The hook captures the address of this room, so a BossRoom must not be copied or moved
        // while enemies can still die.
        BaseEnemyBehavior::Links().OnEnemyKilled = [this](BaseEnemyBehavior&) { ++kills; };
        LevelSystem::LevelController::SetGameplayActive(true);
        LevelSystem::ActiveRoom::Reset();
        LevelSystem::ActiveRoom::Initialise(runtime.CreateObject("[LEVEL]"));
        EnemyFactory::Install();
    }
    // Clears the state shared across the process, so the next test starts afresh. The body runs
    // before the members are destroyed, so the runtime and its objects still exist during these
    // calls.
    ~BossRoom() {
        LevelSystem::ActiveRoom::Reset();
        LevelSystem::LevelController::SetGameplayActive(false);
        BaseEnemyBehavior::ResetStatics();
        EnemyController::ResetAll();
        Engine::ContentLibrary::ClearCurrent();
        Engine::AnimatorControllerLibrary::ClearCurrent();
    }

    // Spawns through the active room, as the game does, and returns null if nothing derived from
    // BaseEnemyBehavior came back. The enemy faces the origin: at (0, 0, 10) it looks along (0, 0,
    // -1). `at` therefore must not be the origin, which would give no direction.
    BaseEnemyBehavior* Spawn(EnemyType type, Vector3 at, std::vector<Vector3> points = {}) {
        const LevelSystem::EnemyEntityData slot(type, at, Engine::Math::LookRotation(Engine::Math::Flat(-at)), Vector3{1.0f},
                                                false, std::move(points), LevelSystem::EnemyUsage::Config);
        auto* enemy = dynamic_cast<BaseEnemyBehavior*>(LevelSystem::ActiveRoom::SpawnEnemy(slot, true, false, 1));
        // The mesh was installed before this enemy existed, so it is told about it by hand.
        if (enemy != nullptr) enemy->OnNavMeshUpdated();
        return enemy;
    }
    // Runs the room for `seconds`, the character firing at its closest live target every 0.1 s
    // (while `firing`).
    void Fight(float seconds, bool firing = true) {
        // Each round runs six frames of 1/60 s, which is the 0.1 s that `t` advances.
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            runtime.RunFrames(6, Frame);
            // Asked for again every round, after the frames, because the closest target can
            // appear, change or die in between.
            IEnemyTarget* target = chars.character->ClosestEnemy();
            // Skipping the shot does not skip the time, so a call with `firing` false simply lets
            // the room run.
            if (!firing || target == nullptr || target->IsDead()) continue;
            const Vector3 from = chars.character->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f);
            // The shot starts 1 unit above the character's position, and its direction is a unit
            // vector from there to the target.
            target->TakeDamage(ShotDamage, from, Engine::Math::Normalized(target->TargetTransform().Position() - from));
            ++shots;
        }
    }
    // With health around 1,000,000, a float still resolves steps of 0.0625, so whole-number damage
    // comes out exact.
    [[nodiscard]] float PlayerDamage() const { return chars.character->MaxHealth() - chars.character->CurrentHealth(); }
};

TEST(BossRoom, TheBomberDropsInOnlyWhenThePlayerComesNearAndIsShotDown) {
    BossRoom room;
    // Checked first, because a template that failed to load would otherwise appear only as a
    // missing boss.
    ASSERT_TRUE(room.report.Ok()) << (room.report.errors.empty() ? "" : room.report.errors.front());
    Engine::LogCapture log;
    // The cast also checks the template: it succeeds only if the enemy carries the bomber's own
    // behaviour.
    auto* boss = dynamic_cast<BossBomberBehaviour*>(room.Spawn(EnemyType::BossBomber, {0.0f, 0.0f, 10.0f}));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Tier(), EnemyTier::Boss);
    ASSERT_NE(boss->GetGameObject().GetComponent<Enemy::BossStateMachine>(), nullptr);
    ASSERT_NE(boss->GetAnimator(), nullptr);
    EXPECT_NE(boss->GetAnimator()->Controller(), nullptr) << "the animator found its controller";

    room.Fight(2.0f);
    EXPECT_FALSE(boss->HasEntered()) << "10 units away: it waits";
    EXPECT_EQ(room.shots, 0) << "nothing to aim at while it hides";
    EXPECT_FLOAT_EQ(boss->CurrentHealth(), boss->MaxHealth());

    // Brings the player from 10 units to 7 units away, close enough to trigger the entrance.
    room.chars.character->GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    // Holds fire, so the entrance is seen to finish without any damage being dealt to the boss.
    room.Fight(1.0f, false);
    EXPECT_TRUE(boss->HasEntered()) << "its entrance clip landed it";
    room.Fight(30.0f);
    ASSERT_TRUE(boss->IsDead()) << "still standing after " << room.shots << " shots at " << boss->CurrentHealth() << " hp";
    // Keeps the room running after the death, so a second kill report would have time to arrive.
    room.Fight(2.0f);
    EXPECT_EQ(room.kills, 1);
    EXPECT_TRUE(LevelSystem::ActiveRoom::AreAllEnemiesDead());
    EXPECT_TRUE(boss->GetAnimator()->IsInState("Death"));
    // The capture began before the spawn, so this covers the spawn, entrance, fight and death.
    for (const Engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

TEST(BossRoom, TheShotDownBomberFallsApartWithTheBlastAndItsPartsSettleTwoSecondsLater) {
    BossRoom room;
    ASSERT_TRUE(room.report.Ok()) << (room.report.errors.empty() ? "" : room.report.errors.front());
    Engine::LogCapture log;
    // 6 units is nearer than the 7 that sufficed in the previous test, so the boss enters without
    // the player moving.
    auto* boss = dynamic_cast<BossBomberBehaviour*>(room.Spawn(EnemyType::BossBomber, {0.0f, 0.0f, 6.0f}));
    ASSERT_NE(boss, nullptr);
    Engine::Transform* model = boss->GetTransform().Find("Model");
    ASSERT_NE(model, nullptr);
    const std::vector<Engine::Rigidbody*> parts = model->GetGameObject().GetComponentsInChildren<Engine::Rigidbody>(true);
    ASSERT_GE(parts.size(), 6u) << "legs, torso, head, arms and back fall loose";
    for (const Engine::Rigidbody* part : parts) EXPECT_TRUE(part->IsKinematic()) << part->GetGameObject().Name() << " alive";
    Engine::ParticleSystem& particles = Engine::RenderWorld::Of(room.runtime).Particles();
    const int deathFall = particles.Library().IdOf("Boss Death Fall");
    // A negative id means the name is unknown. Stopping here keeps the later play count from being
    // asked of a burst that does not exist.
    ASSERT_GE(deathFall, 0);

    room.Fight(1.5f, false);
    ASSERT_TRUE(boss->HasEntered());
    for (const Engine::Rigidbody* part : parts) EXPECT_TRUE(part->IsKinematic()) << part->GetGameObject().Name() << " fighting";
    // Shot down from in front of it, with the blast where the last shell came from.
    const Vector3 from = room.chars.character->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f);
    // The limit of 100 shots, 600,000 damage, ends the loop even if the boss never dies.
    for (int shot = 0; shot < 100 && !boss->IsDead(); ++shot) {
        boss->TakeDamage(BossRoom::ShotDamage, from, Engine::Math::Normalized(boss->GetTransform().Position() - from));
        // No frame runs after the killing shot, so the checks below see what TakeDamage itself
        // changed.
        if (!boss->IsDead()) room.runtime.RunFrames(6, BossRoom::Frame);
    }
    ASSERT_TRUE(boss->IsDead());
    EXPECT_TRUE(boss->GetAnimator()->IsInState("Death"));
    EXPECT_FALSE(boss->GetAnimator()->IsEnabled()) << "the ragdoll, not the clip, moves the parts now";
    // Filled in the order of `parts`, so the same index refers to the same part in the later
    // comparison.
    std::vector<Vector3> atDeath;
    for (const Engine::Rigidbody* part : parts) {
        EXPECT_FALSE(part->IsKinematic()) << part->GetGameObject().Name() << " right after death";
        atDeath.push_back(part->GetTransform().Position());
    }

    room.runtime.RunFrames(30, BossRoom::Frame);  // 0.5 s
    float farthest = 0.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Only the largest movement counts: a part that barely shifts does not fail the test as
        // long as another is thrown clear.
        farthest = std::max(farthest, Engine::Math::Distance(atDeath[i], parts[i]->GetTransform().Position()));
    }
    EXPECT_GT(farthest, 0.5f) << "the blast threw the parts";
    room.runtime.RunFrames(42, BossRoom::Frame);  // 1.2 s after death
    EXPECT_EQ(particles.PlayCount(deathFall), 1) << "the death clip's fall moment still raises its dust";
    // Goes from frame 72 to frame 126 after death, past the two-second mark at frame 120 where the
    // parts become kinematic again.
    room.runtime.RunFrames(54, BossRoom::Frame);  // 2.1 s after death
    std::vector<Vector3> settled;
    for (const Engine::Rigidbody* part : parts) {
        EXPECT_TRUE(part->IsKinematic()) << part->GetGameObject().Name() << " 2 s after death";
        settled.push_back(part->GetTransform().Position());
    }
    // Another half second, to show that the settled parts no longer drift.
    room.runtime.RunFrames(30, BossRoom::Frame);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(Engine::Math::Distance(settled[i], parts[i]->GetTransform().Position()), 1e-4f)
            << parts[i]->GetGameObject().Name() << " stays where it lay";
    }
    EXPECT_EQ(room.kills, 1);
    for (const Engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

TEST(BossRoom, TheSniperWalksAimsAndShootsAlongItsLaserUntilItIsShotDown) {
    BossRoom room;
    ASSERT_TRUE(room.report.Ok()) << (room.report.errors.empty() ? "" : room.report.errors.front());
    Engine::LogCapture log;
    // The two points lie 6 units apart on a line across the player's view, so the boss has
    // somewhere to walk while staying in front.
    auto* boss = dynamic_cast<BossSniperBehavior*>(
        room.Spawn(EnemyType::BossSniper, {0.0f, 0.0f, 12.0f}, {{-3.0f, 0.0f, 12.0f}, {3.0f, 0.0f, 12.0f}}));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Tier(), EnemyTier::Boss);
    ASSERT_NE(boss->GetGameObject().GetComponent<Enemy::BossSniperStateMachine>(), nullptr);
    EXPECT_EQ(boss->Lasers().size(), 4u);

    // Holding fire, the player sees a whole round: a walk, the aim, the shot along the laser.
    float seconds = 0.0f;
    // Advances in slices of 0.1 s and stops at the first one that hurt the player. The 10 second
    // limit ends the wait if no shot lands.
    while (room.PlayerDamage() == 0.0f && seconds < 10.0f) {
        room.Fight(0.1f, false);
        seconds += 0.1f;
    }
    // Equality, not just a positive value, shows that exactly one bullet's worth of damage
    // arrived. If the wait ran out, the damage is 0 and this fails.
    EXPECT_FLOAT_EQ(room.PlayerDamage(), static_cast<float>(boss->GetCurrentDamage())) << "one bullet, the table damage";
    room.Fight(30.0f);
    ASSERT_TRUE(boss->IsDead()) << "still standing after " << room.shots << " shots at " << boss->CurrentHealth() << " hp";
    room.Fight(1.0f);
    EXPECT_EQ(room.kills, 1);
    EXPECT_TRUE(LevelSystem::ActiveRoom::AreAllEnemiesDead());
    // The aura is a separate object, so its being switched off is checked apart from the death
    // itself.
    EXPECT_FALSE(boss->auraParticle->ActiveSelf());
    for (const Engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

TEST(BossRoom, ASniperSlotWithoutPointsWalksTheTemplatesOwnPositions) {
    BossRoom room;
    Engine::LogCapture log;
    auto* boss = dynamic_cast<BossSniperBehavior*>(room.Spawn(EnemyType::BossSniper, {0.0f, 0.0f, 12.0f}));
    ASSERT_NE(boss, nullptr);
    // The slot passed no points, so whatever is listed here came from the template.
    ASSERT_FALSE(boss->Positions().empty());
    const Vector3 start = boss->GetTransform().Position();
    float farthest = 0.0f;
    for (float t = 0.0f; t < 8.0f; t += 0.1f) {
        room.Fight(0.1f, false);
        // Keeps the largest distance seen, because the boss may walk back and stand near its start
        // when the time is up.
        farthest = std::max(farthest, Engine::Math::Distance(start, boss->GetTransform().Position()));
    }
    EXPECT_GT(farthest, 2.0f) << "it changes position between shots";
    // Walking alone is not enough: the boss must also have hit the player from the positions it
    // chose.
    EXPECT_GT(room.PlayerDamage(), 0.0f);
    for (const Engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
