/*
 * Builds a complete firing range for one weapon: upgrade track, weapon roster, active room and a
 * player made from its template. A test passes the weapon's stages, equips the gun, places enemies
 * or walls, and then either calls the gun's update itself or lets time run. Upgrades, weapons, the
 * room and the character are reached through static state, so Reset runs both before the setup and
 * in the destructor. The constructor's order matters, since each step relies on the ones before
 * it: component types before templates, databases before controllers, and the control before the
 * player.
 */
#pragma once
// The shipped player template with a weapon track built in code around the shipped gun and bullet
// templates, stand-in enemies (in the active room, so Tesla bolts find them) and walls.
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterComponentTypes.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/GunFactory.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponsController.h"
#include "game/core/ComponentTypes.h"
#include "game/level/ActiveRoom.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire::Testing {

// A weapon stage for the gun and bullet templates, with damage and speeds chosen by the test.
inline Upgrades::BaseWeaponUpgradeStage GunStage(std::string gun, std::string bullet) {
    Upgrades::BaseWeaponUpgradeStage s;
    s.gunTemplate = std::move(gun);
    s.bulletTemplate = std::move(bullet);
    s.damage = {10, 10};
    s.rangeRadius = 12.0f;
    s.fireRate = 4.0f;
    s.spread = 0.0f;
    s.houZuoLi = 0.25f;
    s.bulletsPerShot = {1, 1};
    s.bulletSpeed.firstValue = 20.0f;
    s.bulletSpeed.secondValue = 20.0f;
    s.keyUpgradeNumber = 0;
    return s;
}

struct GunWorld {
    static constexpr float Frame = 1.0f / 60.0f;

    // First member, so it is built before the others and destroyed after them, and covers what
    // they log in between.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    HandControl control;
    CharacterBehaviour* character = nullptr;
    // The upgrades controller gets a plain pointer to this database, so it is declared ahead of
    // the controller and destroyed after it. The roster and the weapons controller stand in the
    // same relation.
    std::unique_ptr<Upgrades::UpgradesDatabase> tracks;
    Upgrades::UpgradesController upgrades;
    WeaponDatabase roster;
    WeaponsController weapons;
    Engine::GameObject* level = nullptr;

    // One weapon (a Minigun track) whose stage 1 is `stage`; more stages may follow.
    explicit GunWorld(std::vector<Upgrades::BaseWeaponUpgradeStage> stages) {
        Reset();
        Engine::LayerTable::ResetActive();
        // The component types must be known before the templates are loaded, and the library must
        // be current before the player is instantiated.
        RegisterEngineComponentTypes(content.Components());
        RegisterCharacterComponentTypes(content.Components());
        (void)content.LoadTemplates();
        content.MakeCurrent();
        Engine::AudioSystem::Get(runtime).LoadRecipes(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json");

        // The test's own stages move up by one, so its first stage is level 1, which is the level
        // set below once the controller is initialised.
        stages.insert(stages.begin(), Upgrades::BaseWeaponUpgradeStage{});  // stage 0: locked
        Upgrades::UpgradesDatabase::TrackList list;
        list.push_back(std::make_unique<Upgrades::BaseWeaponUpgrade>(Upgrades::UpgradeType::Minigun, "Minigun", std::move(stages)));
        tracks = std::make_unique<Upgrades::UpgradesDatabase>(std::move(list));
        upgrades.SetDatabase(tracks.get());
        upgrades.Initialise();
        Track().SetUpgradeLevel(1);
        WeaponData weapon;
        weapon.name = "Minigun";
        weapon.type = WeaponType::Minigun;
        weapon.upgradeType = Upgrades::UpgradeType::Minigun;
        roster.weapons = {weapon};
        weapons.SetDatabase(&roster);
        weapons.Initialise();

        level = &runtime.CreateObject("[LEVEL]");
        LevelSystem::ActiveRoom::Initialise(*level);
        // Room enemies are built by the same helper as loose ones, so they get the same tag, layer
        // and capsule. The slot supplies just the position.
        LevelSystem::ActiveRoom::SetEnemyFactory([this](const LevelSystem::EnemyEntityData& slot, Engine::Transform& parent) {
            return &EnemyObject(slot.Position, &parent);
        });

        Control::SetCurrentControl(&control);
        Engine::GameObject* player = content.Templates().Instantiate("Player");
        // With no player template the character stays null, and the remaining steps, which all
        // need it, are skipped.
        if (player == nullptr) return;
        character = player->GetComponent<CharacterBehaviour>();
        character->SetStats(100);
        character->Initialise();
        character->Reload(true);
        character->Activate(true);
        character->ActivateMovement();
        // Time moves on a little so a first shot is not held by a cool-down at time zero.
        runtime.RunFrames(3, Frame);
    }
    // The body runs while the members are still alive, so the global pointers to the control and
    // the content library are cleared before those objects are destroyed.
    ~GunWorld() {
        Control::SetCurrentControl(nullptr);
        Reset();
        Engine::ContentLibrary::ClearCurrent();
    }
    static void Reset() {
        CharacterBehaviour::ResetStatics();
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        LevelSystem::ActiveRoom::Reset();
        LevelSystem::NavMeshController::ResetAll();
        Upgrades::UpgradesController::Reset();
        WeaponsController::ResetAll();
    }

    // Goes through the static lookup, so it works once the controller has been initialised with
    // the database. The reference is to the live track: raising its stage changes what the next
    // Equip sees.
    [[nodiscard]] Upgrades::BaseWeaponUpgrade& Track() const {
        return *Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(Upgrades::UpgradeType::Minigun);
    }
    [[nodiscard]] const WeaponData& Weapon() const { return *WeaponsController::Weapons().front(); }
    // May return the gun already held when the stage still names the same template, so two calls
    // need not give two guns.
    BaseGunBehavior* Equip() { return GunFactory::Equip(*character, Weapon()); }
    // The cast also checks that the gun template carries the expected behaviour type.
    template <typename T>
    T& EquipAs() {
        auto* gun = dynamic_cast<T*>(Equip());
        EXPECT_NE(gun, nullptr);
        return *gun;
    }

    Engine::GameObject& EnemyObject(Engine::Vector3 position, Engine::Transform* parent = nullptr) {
        Engine::GameObject& object = runtime.CreateObject("Enemy", parent);
        object.SetTag(EnemyDetector::EnemyTag);
        object.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
        object.GetTransform().SetPosition(position);
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        // Centred 1 up and 2 tall, the capsule reaches from the ground to height 2, so a bullet
        // flying level at height 1 meets it.
        capsule.SetCenter({0.0f, 1.0f, 0.0f});
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        capsule.SetTrigger(true);
        object.AddComponent<StandInEnemy>();
        return object;
    }
    // An enemy of the active room (alive enemies are what Tesla bolts chain through).
    StandInEnemy& Enemy(Engine::Vector3 position) {
        LevelSystem::EnemyEntityData slot;
        slot.Position = position;
        auto* enemy = LevelSystem::ActiveRoom::SpawnEnemy(slot, true, false, 1);
        return *dynamic_cast<StandInEnemy*>(enemy);
    }
    Engine::GameObject& Wall(Engine::Vector3 centre, Engine::Vector3 size) {
        Engine::GameObject& wall = runtime.CreateObject("Wall");
        // The layer is what marks the box as an obstacle for aiming and bullets; the size is the
        // full width of the box, not half of it.
        wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
        wall.GetTransform().SetPosition(centre);
        wall.AddComponent<Engine::BoxCollider>().SetSize(size);
        return wall;
    }
    // Makes `enemy` the character's target at once (as the detector would on its next step).
    void Target(StandInEnemy& enemy) { character->Detector()->OnEnemyEntered(enemy); }
    // The character stands at the origin, turned `yawDegrees` from +z.
    void Face(float yawDegrees) { character->GetTransform().SetPositionAndRotation({0.0f, 0.0f, 0.0f}, Engine::Math::Euler(0.0f, yawDegrees, 0.0f)); }

    [[nodiscard]] Engine::Color RingColor() const {
        return character->TargetRing()->GetComponent<Engine::MeshRenderer>()->GetColor("_Color");
    }
    // Bullets of the gun's pool now in flight.
    [[nodiscard]] static int InFlight(const BaseGunBehavior& gun) {
        // The pool's size counts free and used bullets together. With ten in the pool and seven
        // free, three are in flight; a gun without a pool gives 0.
        const Engine::ObjectPool* pool = gun.BulletPool();
        return pool != nullptr ? pool->Size() - pool->FreeCount() : 0;
    }
    // A running total for this world's runtime, so tests that measure a period take the difference
    // of two readings.
    [[nodiscard]] int Plays(std::string_view sound) { return Engine::AudioSystem::Get(runtime).PlayCount(sound); }
    void Seconds(float seconds) { runtime.RunGameSeconds(seconds, Frame); }
};

}  // namespace Kelvarin::Strandfire::Testing
