// One frame with one physics step (fixed update, physics, triggers, then the frame's update and
// tweens) of the shipped player character firing its minigun into a room of 50 stand-in targets
// that never die, after a warm-up that lets the bullet pool reach its working size. The global
// operator new is counted: steady fire should allocate nothing per step.
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/pool/ObjectPool.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharacterComponentTypes.h"
#include "game/character/EnemyDetector.h"
#include "game/character/GunFactory.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponsController.h"
#include "game/core/ComponentTypes.h"
#include "game/level/ActiveRoom.h"
#include "game/level/NavMeshController.h"

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Kelvarin;
using namespace Kelvarin::Strandfire;

// Seconds passed to each Runtime::Frame call, in the warm-up and in the measurement alike.
constexpr float Step = 0.02f;

// Takes every hit and stays standing.
class BenchTarget final : public Engine::Behaviour, public IEnemyTarget {
public:
    std::uint64_t hits = 0;
    // Staying alive keeps the target count constant, so late iterations do the same kind of work
    // as early ones.
    [[nodiscard]] bool IsDead() const override { return false; }
    [[nodiscard]] Engine::Transform& TargetTransform() const override { return GetTransform(); }
    void TakeDamage(float, Engine::Vector3, Engine::Vector3) override { ++hits; }
    void Stun(float) override {}
};

// Builds a small game around the shipped content, warms it up, then times whole frames. The
// character, upgrade and weapon classes keep static state, so it is reset before the start and
// again after the inner scope has destroyed the objects that used it.
void BM_CharacterFiring50Targets(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::LayerTable::ResetActive();
    CharacterBehaviour::ResetStatics();
    Upgrades::UpgradesController::Reset();
    WeaponsController::ResetAll();
    {
        Engine::Runtime runtime;
        Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
        // Component types are registered before the templates load, since templates name their
        // components by type.
        RegisterEngineComponentTypes(content.Components());
        RegisterCharacterComponentTypes(content.Components());
        (void)content.LoadTemplates();
        content.MakeCurrent();
        Engine::AudioSystem::Get(runtime).LoadRecipes(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json");

        // The shipped minigun's numbers at its first stage.
        Upgrades::BaseWeaponUpgradeStage stage;
        stage.gunTemplate = "Gun_Minigun";
        stage.bulletTemplate = "Bullet_Minigun";
        stage.damage = {45, 55};
        stage.rangeRadius = 9.0f;
        stage.fireRate = 6.0f;
        stage.spread = 4.0f;
        stage.bulletSpeed.firstValue = 22.0f;
        stage.bulletSpeed.secondValue = 24.0f;
        stage.keyUpgradeNumber = 0;
        Upgrades::UpgradesDatabase::TrackList list;
        // The stage list opens with a default entry, which puts the minigun's numbers at index 1,
        // in line with SetUpgradeLevel(1) below.
        list.push_back(std::make_unique<Upgrades::BaseWeaponUpgrade>(
            Upgrades::UpgradeType::Minigun, "Minigun", std::vector<Upgrades::BaseWeaponUpgradeStage>{{}, stage}));
        Upgrades::UpgradesDatabase tracks(std::move(list));
        Upgrades::UpgradesController upgrades;
        // The controller is given a pointer, so tracks is declared first and outlives it. The same
        // goes for roster and weapons further down.
        upgrades.SetDatabase(&tracks);
        upgrades.Initialise();
        Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(Upgrades::UpgradeType::Minigun)->SetUpgradeLevel(1);
        WeaponDatabase roster;
        WeaponData weapon;
        weapon.name = "Minigun";
        // A roster of one, so Weapons().front() below is the minigun.
        roster.weapons = {weapon};
        WeaponsController weapons;
        weapons.SetDatabase(&roster);
        weapons.Initialise();

        Engine::GameObject* player = content.Templates().Instantiate("Player");
        // A missing template and a template without a CharacterBehaviour both end up as null here
        // and skip the benchmark with a message.
        auto* character = player != nullptr ? player->GetComponent<CharacterBehaviour>() : nullptr;
        if (character == nullptr) {
            state.SkipWithError("no player template");
            return;
        }
        character->SetStats(100);
        character->Initialise();
        character->Reload(true);
        character->Activate(true);
        BaseGunBehavior* gun = GunFactory::Equip(*character, *WeaponsController::Weapons().front());
        if (gun == nullptr) {
            state.SkipWithError("no gun");
            return;
        }

        // Five rows of ten in front of the character, inside the weapon range.
        std::vector<BenchTarget*> targets;
        const int enemyLayer = Engine::LayerMask::NameToLayer("Enemy");
        for (int i = 0; i < 50; ++i) {
            Engine::GameObject& object = runtime.CreateObject("Target");
            object.SetTag(EnemyDetector::EnemyTag);
            object.SetLayer(enemyLayer);
            // The remainder picks the column and the quotient the row: target 37 is column 7 of
            // row 3, at x = 2.5 and z = 6.6.
            const float x = -4.5f + static_cast<float>(i % 10);
            const float z = 3.0f + 1.2f * static_cast<float>(i / 10);
            object.GetTransform().SetPosition({x, 0.0f, z});
            auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
            // Centred at height 1 and 2 tall, the capsule stands on the floor. At 0.8 wide it
            // leaves gaps between neighbours, which are 1 apart in x and 1.2 in z.
            capsule.SetCenter({0.0f, 1.0f, 0.0f});
            capsule.SetRadius(0.4f);
            capsule.SetHeight(2.0f);
            capsule.SetTrigger(true);
            targets.push_back(&object.AddComponent<BenchTarget>());
        }
        for (int i = 0; i < 300; ++i) runtime.Frame(Step);  // six seconds of fire: the pool is at its size

        Engine::AudioSystem& audio = Engine::AudioSystem::Get(runtime);
        // Both baselines are read after the warm-up, so its shots and allocations do not count
        // towards the per-step figures.
        const int shotsBefore = audio.PlayCount("shotMinigun");
        const std::uint64_t allocationsBefore = BenchAllocations::Count();
        for (auto _ : state) runtime.Frame(Step);
        // Read straight after the loop, before the counters below are filled in, because their
        // names and map entries may allocate as well.
        const std::uint64_t allocated = BenchAllocations::Count() - allocationsBefore;

        const double iterations = static_cast<double>(state.iterations());
        std::uint64_t hits = 0;
        for (const BenchTarget* t : targets) hits += t->hits;
        state.counters["allocations/step"] = static_cast<double>(allocated) / iterations;
        state.counters["shots/step"] = static_cast<double>(audio.PlayCount("shotMinigun") - shotsBefore) / iterations;
        state.counters["pooledBullets"] = gun->BulletPool()->Size();
        // Unlike the per-step counters this one has no baseline, so it includes hits from the
        // warm-up. A zero would mean the bullets reach nobody and the timing is not of real
        // combat.
        state.counters["hitsTotal"] = static_cast<double>(hits);
        // Done while content still exists, so the current library is never left pointing at a
        // destroyed one.
        Engine::ContentLibrary::ClearCurrent();
    }
    // The runtime and the controllers are gone by now, so clearing the statics cannot pull state
    // from under a live object, and the next run begins afresh.
    CharacterBehaviour::ResetStatics();
    Upgrades::UpgradesController::Reset();
    WeaponsController::ResetAll();
    Kelvarin::LevelSystem::NavMeshController::ResetAll();
}

}  // namespace

BENCHMARK(BM_CharacterFiring50Targets)->Unit(benchmark::kMicrosecond);
