#pragma once
// A flat walkable floor, the player character at the origin (capsule on the "Player" layer) and
// enemies built by hand the way their templates build them: the behaviour and its machine on a
// root with an agent, a trigger capsule on the "Enemy" layer and a kinematic body, a model with
// part bodies below it. Projectile templates come from a small content library made current.
// Animation events are raised by calling OnAnimatorCallback, as the animation relay would.
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/core/ComponentTypes.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyComponentTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/RoomEntities.h"
#include "tests/engine/navigation/NavTestRooms.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire::Testing {

// Projectiles as the shipped templates make them, reduced to what the behaviours read.
inline const char* ProjectileTemplates = R"({"templates": [
  {"name": "Test_Bullet", "components": [
     {"type": "SphereCollider", "radius": 0.15, "isTrigger": true},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "continuous": true},
     {"type": "EnemyBulletBehavior"}]},
  {"name": "Test_Grenade", "components": [
     {"type": "SphereCollider", "radius": 0.2},
     {"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false, "drag": 12},
     {"type": "GrenadeBehavior", "angle": 45, "gravity": 150, "explosionRadius": 2.5, "sphereRenderer": {"ref": "Marker"}}],
   "children": [{"name": "Marker", "components": [{"type": "MeshRenderer", "mesh": "sphere", "unlit": true}]}]},
  {"name": "Test_EliteGrenade", "components": [
     {"type": "SphereCollider", "radius": 0.2},
     {"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false, "drag": 12},
     {"type": "GrenadeBehavior", "explosionRadius": 3.5}]}
]})";

// Stats every test enemy starts from: seen at 9, attacks within 7, flees within 3.
inline EnemyStats TestStats() {
    EnemyStats s;
    s.visionRange = 9.0f;
    s.attackDistance = 7.0f;
    s.fleeDistance = 3.0f;
    s.aimDuration = 0.2f;
    s.moveSpeed = 3.5f;
    s.patrollingSpeed = 1.5f;
    s.patrollingIdleDuration = 0.5f;
    s.eliteHealthMult = 2.0f;
    s.eliteDamageMult = 1.5f;
    s.bulletTemplate = "Test_Bullet";
    s.bulletSpeed = 20.0f;
    s.hitRadius = 2.0f;
    s.slowDownDuration = {0.6f, 0.6f};
    s.slowDownSpeedMult = 0.4f;
    s.explosionRadius = 3.0f;
    s.yellowAimingDuration = 0.5f;
    s.redAimingDuration = 0.3f;
    s.grenadeTemplate = "Test_Grenade";
    s.eliteGrenadeTemplate = "Test_EliteGrenade";
    s.grenadeExplosionRadius = 2.5f;
    s.spreadAngle = 40.0f;
    s.bulletsCount = {1, 1};
    return s;
}

struct EnemyBehaviourWorld {
    static constexpr float Frame = 1.0f / 60.0f;

    CharacterWorld chars;
    Engine::Runtime& runtime = chars.runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::deque<EnemyData> rows;  // the enemies keep pointers to their rows
    std::vector<std::string> floatingTexts;
    std::vector<EnemyDropRequest> drops;
    std::vector<std::string> order;  // kill bookkeeping, drops and death events as they came

    EnemyBehaviourWorld() {
        Engine::NavTest::Install(runtime, [](Engine::NavMeshBuildSources& s) { Engine::NavTest::AddFloor(s, 60.0f, 60.0f); });
        Engine::GameObject& floor = runtime.CreateObject("Floor");
        floor.SetLayer(Engine::LayerMask::NameToLayer("Ground"));
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});
        Engine::GameObject& player = chars.character->GetGameObject();
        player.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        auto* capsule = player.GetComponent<Engine::CapsuleCollider>();
        capsule->SetCenter({0.0f, 1.0f, 0.0f});
        capsule->SetRadius(0.45f);
        capsule->SetHeight(2.0f);

        RegisterEngineComponentTypes(content.Components());
        RegisterEnemyComponentTypes(content.Components());
        const auto errors = content.Templates().Add(nlohmann::json::parse(ProjectileTemplates), "Test.json");
        EXPECT_TRUE(errors.empty());
        content.MakeCurrent();

        BaseEnemyBehavior::ResetStatics();
        auto& links = BaseEnemyBehavior::Links();
        links.ShowFloatingText = [this](std::string_view style, std::string_view text, Engine::Vector3, float) {
            floatingTexts.push_back(std::string(style) + ":" + std::string(text));
        };
        links.DropItem = [this](const EnemyDropRequest& r) {
            drops.push_back(r);
            order.push_back("drop");
        };
        links.OnEnemyKilled = [this](BaseEnemyBehavior&) { order.push_back("killed"); };
        BaseEnemyBehavior::OnDiedEvent.Add([this](BaseEnemyBehavior&) { order.push_back("died"); });
        LevelSystem::LevelController::SetGameplayActive(true);
        LevelSystem::ActiveRoom::Reset();
        LevelSystem::ActiveRoom::Initialise(runtime.CreateObject("[LEVEL]"));
    }

    ~EnemyBehaviourWorld() {
        Engine::ContentLibrary::ClearCurrent();
        BaseEnemyBehavior::ResetStatics();
        LevelSystem::LevelController::SetGameplayActive(false);
        LevelSystem::ActiveRoom::Reset();
        EnemyController::IgnoreAttackAfterDamage = false;
    }

    EnemyData& Row(EnemyType type, const EnemyStats& stats) {
        EnemyData& row = rows.emplace_back();
        row.enemyType = type;
        row.stats = stats;
        return row;
    }

    // An enemy of behaviour B with machine M at `position`, facing the player, initialised and on
    // the mesh. `build` may add the type's parts (shoot points, markers) before it wakes.
    template <typename B, typename M, typename Build>
    B& Spawn(EnemyType type, Engine::Vector3 position, const EnemyStats& stats, bool elite, Build build) {
        Engine::GameObject& root = runtime.CreateObject("Enemy");
        root.SetActive(false);
        root.SetTag("Enemy");
        root.SetLayer(Engine::LayerMask::NameToLayer("Enemy"));
        root.GetTransform().SetPosition(position);
        auto& agent = root.AddComponent<Engine::NavMeshAgent>();
        agent.SetAcceleration(40.0f);
        auto& capsule = root.AddComponent<Engine::CapsuleCollider>();
        capsule.SetCenter({0.0f, 1.0f, 0.0f});
        capsule.SetTrigger(true);
        auto& body = root.AddComponent<Engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        B& enemy = root.AddComponent<B>();
        root.AddComponent<M>();
        Engine::GameObject& model = runtime.CreateObject("Model", &root.GetTransform());
        Engine::GameObject& torso = runtime.CreateObject("Torso", &model.GetTransform());
        torso.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
        torso.AddComponent<Engine::BoxCollider>();
        torso.AddComponent<Engine::Rigidbody>().SetMass(20.0f);
        torso.AddComponent<Engine::MeshRenderer>("box", Engine::Color(0.8f, 0.2f, 0.2f, 1.0f));
        Engine::GameObject& bar = runtime.CreateObject("HealthBar", &root.GetTransform());
        bar.AddComponent<HealthbarBehaviour>();
        build(root, enemy);
        root.SetActive(true);
        const Engine::Vector3 toPlayer = Engine::Math::Flat(-position);
        if (Engine::Math::SqrMagnitude(toPlayer) > 0.0f) root.GetTransform().SetRotation(Engine::Math::LookRotation(toPlayer));
        enemy.SetEnemyData(Row(type, stats), elite);
        // Into the room's list, as the room's spawner puts it there (blasts read that list).
        LevelSystem::ActiveRoom::SetEnemyFactory(
            [&root](const LevelSystem::EnemyEntityData&, Engine::Transform&) { return &root; });
        (void)LevelSystem::ActiveRoom::SpawnEnemy(
            LevelSystem::EnemyEntityData(type, position, Engine::Math::Identity(), Engine::Vector3{1.0f}, elite, {},
                                         LevelSystem::EnemyUsage::Config),
            false, false, 1);
        enemy.Initialise();
        return enemy;
    }
    template <typename B, typename M>
    B& Spawn(EnemyType type, Engine::Vector3 position, const EnemyStats& stats = TestStats(), bool elite = false) {
        return Spawn<B, M>(type, position, stats, elite, [](Engine::GameObject&, B&) {});
    }

    // A wall on the "Obstacle" layer across the line between the player and `from`.
    Engine::GameObject& WallBetween(Engine::Vector3 from) {
        Engine::GameObject& wall = runtime.CreateObject("Wall");
        wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
        const Engine::Vector3 mid = from * 0.5f;
        wall.GetTransform().SetPosition({mid.x, 1.0f, mid.z});
        wall.GetTransform().SetRotation(Engine::Math::LookRotation(Engine::Math::Flat(from)));
        wall.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 3.0f, 0.3f});
        return wall;
    }

    CharacterBehaviour& Player() const { return *chars.character; }
    [[nodiscard]] float PlayerDamage() const { return Player().MaxHealth() - Player().CurrentHealth(); }
    void Frames(int count) { runtime.RunFrames(count, Frame); }
    void Seconds(float seconds) { runtime.RunGameSeconds(seconds, Frame); }
};

}  // namespace Kelvarin::Strandfire::Testing
