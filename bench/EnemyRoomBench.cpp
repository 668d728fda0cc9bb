// One physics step plus one frame of a room full of fighting enemies: 50 or 200 of the eight
// shipped types (templates, animators, machines, pooled bullets and grenades) around the player
// character on a 70 x 70 floor. The enemies have been fighting for three seconds before timing
// starts; an enemy that died (a Demo that blew up, a victim of a blast) is put back on its spot
// between timed runs, so the room stays full. The player cannot die. The counter "allocs/frame"
// counts heap allocations per timed step (bullets and grenades come from pools).
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/startup/GameContent.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyFactory.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "tests/game/character/CharacterTestWorld.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Engine::Vector3;
using namespace Kelvarin::Strandfire;
namespace LS = Kelvarin::LevelSystem;

// The spawn loop picks by i % 8, so this needs exactly eight entries. 200 enemies give 25 of each
// type; 50 give seven of the first two and six of the others.
constexpr EnemyType Mix[] = {EnemyType::Pistol, EnemyType::BatMelee, EnemyType::Demo,    EnemyType::Sniper,
                             EnemyType::Rifle,  EnemyType::Cowboy,   EnemyType::Grenader, EnemyType::Shotguner};
// Half the floor's side. It has to stay above the outermost spawn ring of 30 units, and here
// leaves 5 units of floor beyond it.
constexpr float HalfSize = 35.0f;

struct Room {
    Testing::CharacterWorld chars;
    // A reference into chars, so chars must stay declared before it.
    Engine::Runtime& runtime = chars.runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    Kelvarin::GameContentReport report;
    std::vector<BaseEnemyBehavior*> enemies;
    std::vector<Vector3> spots;
    // Stays false after every early return of the constructor, and the caller must check it before
    // using the room.
    bool ok = false;

    explicit Room(int count) {
        Engine::LogCapture quiet;
        report = Kelvarin::LoadGameContent(content);
        if (!report.Ok()) return;
        content.MakeCurrent();
        Engine::NavMeshBuildSources sources;
        // Centred at -0.5 with height 1, so the walkable top lies at y = 0, the height at which
        // enemies spawn. The Floor object's collider below repeats the same box; change both
        // together.
        sources.AddBox({0.0f, -0.5f, 0.0f}, {2.0f * HalfSize, 1.0f, 2.0f * HalfSize}, Engine::Math::Identity(),
                       Engine::NavMeshSourceRole::Walkable, "Floor");
        Engine::NavMeshBuildResult built = Engine::NavMeshBuilder::Build(sources, {});
        if (!built.data || !Engine::NavigationWorld::For(runtime).SetNavMeshData(built.data)) return;
        Engine::GameObject& floor = runtime.CreateObject("Floor");
        floor.SetLayer(Engine::LayerMask::NameToLayer("Ground"));
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({2.0f * HalfSize, 1.0f, 2.0f * HalfSize});
        Engine::GameObject& player = chars.character->GetGameObject();
        player.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        auto* capsule = player.GetComponent<Engine::CapsuleCollider>();
        capsule->SetCenter({0.0f, 0.95f, 0.0f});
        capsule->SetHeight(1.9f);
        chars.character->SetStats(10'000'000);  // hits of 20 still count at this size

        runtime.CreateObject("Enemies").AddComponent<EnemyController>().Initialise();
        LS::LevelController::SetGameplayActive(true);
        LS::ActiveRoom::Reset();
        LS::ActiveRoom::Initialise(runtime.CreateObject("[LEVEL]"));
        EnemyFactory::Install();
        // Rings around the player, 4 to 30 units out.
        for (int i = 0; i < count; ++i) {
            // i % 14 runs from 0 to 13: enemy 20 gets 6 and stands 4 + 6 * 2 = 16 units out.
            const float ring = 4.0f + static_cast<float>(i % 14) * 2.0f;
            // Enemies on the same ring are 14 indices apart, which turns them by about 125
            // degrees, so they don't stack on one spot.
            const float angle = static_cast<float>(i) * 2.399963f;  // golden angle
            const Vector3 at{ring * std::sin(angle), 0.0f, ring * std::cos(angle)};
            // -at points from the spot to the origin, so each enemy starts facing the centre. The
            // ring is never below 4, so this direction is never zero.
            const LS::EnemyEntityData slot(Mix[i % 8], at, Engine::Math::LookRotation(-at), Vector3{1.0f}, i % 5 == 0, {},
                                           LS::EnemyUsage::Config);
            auto* enemy = dynamic_cast<BaseEnemyBehavior*>(LS::ActiveRoom::SpawnEnemy(slot, true, false, 1));
            if (enemy == nullptr) return;
            enemy->OnNavMeshUpdated();
            enemies.push_back(enemy);
            // Pushed together with the enemy, so that spots[i] belongs to enemies[i]; Revive
            // relies on the shared index.
            spots.push_back(at);
        }
        // 150 steps of 0.02 s. Enemies that die in this time stay dead until the first Revive of
        // the timed loop.
        runtime.RunGameSeconds(3.0f, 0.02f);
        ok = true;
    }
    // Also runs when the constructor returned early, so it must cope with a half-built room. The
    // current content is cleared here, before the content member itself is destroyed.
    ~Room() {
        LS::ActiveRoom::Reset();
        LS::LevelController::SetGameplayActive(false);
        BaseEnemyBehavior::ResetStatics();
        EnemyController::ResetAll();
        Engine::ContentLibrary::ClearCurrent();
        Engine::AnimatorControllerLibrary::ClearCurrent();
    }

    // Reuses the dead enemy's own object instead of spawning another, so the pointers in enemies
    // must stay valid for the room's life. The last two calls repeat the navigation notice given
    // after spawning, once the enemy is back on its spot.
    int Revive() {
        int revived = 0;
        for (size_t i = 0; i < enemies.size(); ++i) {
            BaseEnemyBehavior* e = enemies[i];
            if (!e->IsDead()) continue;
            e->GetGameObject().SetActive(true);
            e->GetTransform().SetPosition(spots[i]);
            e->Initialise();
            e->OnNavMeshUpdated();
            ++revived;
        }
        return revived;
    }
    [[nodiscard]] int Alive() const {
        int alive = 0;
        for (const BaseEnemyBehavior* e : enemies) alive += e->IsDead() ? 0 : 1;
        return alive;
    }
};

// Builds a new room on each call, since the library may call a benchmark several times with
// different iteration counts.
void EnemyRoom(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto room = std::make_unique<Room>(count);
    if (!room->ok) {
        state.SkipWithError("the shipped content or the room could not be built");
        return;
    }
    Engine::LogCapture quiet;
    double aliveSum = 0.0;
    int steps = 0;
    long allocs = 0;
    for (auto _ : state) {
        // The count is read around the frame alone, so allocations made by Alive or Revive are
        // left out.
        const long before = static_cast<long>(BenchAllocations::Count());
        room->runtime.Frame(0.02f);  // exactly one fixed step and one frame
        allocs += static_cast<long>(BenchAllocations::Count()) - before;
        aliveSum += room->Alive();
        // Revives after steps 100, 200 and so on, with the clock stopped. An enemy that dies at
        // step 101 is missing until step 200.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            room->Revive();
            state.ResumeTiming();
        }
    }
    // An average over the steps: one of 50 enemies dead for 40 of 100 steps gives 49.6. The max
    // avoids dividing by zero when no step ran.
    state.counters["enemies alive"] = aliveSum / std::max(1, steps);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / std::max(1, steps);
    // Taken once after the last step, not averaged.
    state.counters["bullets flying"] =
        static_cast<double>(room->runtime.FindObjectsOfType<EnemyBulletBehavior>().size());
    state.counters["player damage"] = room->chars.character->MaxHealth() - room->chars.character->CurrentHealth();
}

void BM_EnemyRoom50(benchmark::State& state) { EnemyRoom(state); }
void BM_EnemyRoom200(benchmark::State& state) { EnemyRoom(state); }

}  // namespace

// Arg supplies the enemy count; the number in the function's name has no effect, so keep the two
// equal.
BENCHMARK(BM_EnemyRoom50)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyRoom200)->Arg(200)->Unit(benchmark::kMicrosecond);
