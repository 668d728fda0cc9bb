#pragma once
// The enemy test world with the bosses' component types and projectile templates, and the two
// bosses built by hand the way their templates build them (parts the behaviours read; animation
// events are raised by hand through OnAnimatorCallback).
#include "engine/pool/PoolManager.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BossBombBehaviour.h"
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/BossComponentTypes.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/BossSniperStateMachine.h"
#include "game/enemies/BossStateMachine.h"
#include "tests/game/enemies/EnemyBehaviourWorld.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Kelvarin::Strandfire::Testing {

inline const char* BossProjectileTemplates = R"({"templates": [
  {"name": "Test_Bomb", "components": [{"type": "BossBombBehaviour"}]},
  {"name": "Test_SniperBullet", "components": [
     {"type": "SphereCollider", "radius": 0.3, "isTrigger": true},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "continuous": true},
     {"type": "BossSniperBulletBehavior"}]}
]})";

// The bomber's row: seen at 14, kicks within 2.5, throws between 4 (excluded) and 12 (included).
inline EnemyStats BomberStats() {
    EnemyStats s = TestStats();
    s.visionRange = 14.0f;
    s.bombTemplate = "Test_Bomb";
    s.shotsPerAttempt = 3;
    s.attackDistanceMin = 4.0f;
    s.attackDistanceMax = 12.0f;
    s.kickDistance = 2.5f;
    s.hitCooldown = 2.0f;
    s.bombDamageMin = 20.0f;
    s.bombDamageMax = 30.0f;
    s.bombExplosionDuration = 1.5f;
    s.bombExplosionRadius = 2.5f;
    s.bombShakeDurationMin = 0.1f;
    s.bombShakeDurationMax = 0.4f;
    s.bombShakeDistance = 10.0f;
    return s;
}

inline EnemyStats SniperBossStats() {
    EnemyStats s = TestStats();
    s.bulletTemplate = "Test_SniperBullet";
    s.bulletSpeed = 30.0f;
    s.yellowAimingDuration = 0.5f;
    s.redAimingDuration = 0.3f;
    s.laserSegments = 4;
    s.laserThickness = 0.08f;
    return s;
}

struct BossWorld : EnemyBehaviourWorld {
    std::vector<float> shakes;  // durations of the camera shakes asked for

    BossWorld() {
        RegisterBossComponentTypes(content.Components());
        const auto errors = content.Templates().Add(nlohmann::json::parse(BossProjectileTemplates), "TestBosses.json");
        EXPECT_TRUE(errors.empty());
        CharacterBehaviour::Links().ShakeCamera = [this](float, float, float duration, float) { shakes.push_back(duration); };
    }

    void PlacePlayer(Engine::Vector3 at) { Player().GetTransform().SetPosition(at); }

    // Both bosses come on the mesh at once.
    BossBomberBehaviour& Bomber(Engine::Vector3 at, const EnemyStats& stats = BomberStats()) {
        return OnMesh(Spawn<BossBomberBehaviour, Enemy::BossStateMachine>(
            EnemyType::BossBomber, at, stats, false, [this](Engine::GameObject& root, BossBomberBehaviour& e) {
                e.graphicsObject = &root.GetTransform().Find("Model")->GetGameObject();
                Engine::GameObject& muzzle = runtime.CreateObject("Muzzle", &root.GetTransform());
                muzzle.GetTransform().SetLocalPosition({0.0f, 2.5f, 0.5f});
                e.shootPointTransform = &muzzle.GetTransform();
            }));
    }

    // Hidden -> Entering -> landed; the fight starts once `fightAt` is where the player stands.
    void EnterBomber(BossBomberBehaviour& boss, Engine::Vector3 fightAt) {
        PlacePlayer(boss.GetTransform().Position() + Engine::Vector3(0.0f, 0.0f, -7.0f));
        Frames(1);
        boss.OnAnimatorCallback(EnemyCallbackType::BossEnterFall);
        PlacePlayer(fightAt);
        boss.OnAnimatorCallback(EnemyCallbackType::BossEnterFallFinished);
    }

    BossSniperBehavior& Sniper(Engine::Vector3 at, std::vector<Engine::Vector3> points,
                               const EnemyStats& stats = SniperBossStats()) {
        BossSniperBehavior& e = Spawn<BossSniperBehavior, Enemy::BossSniperStateMachine>(
            EnemyType::BossSniper, at, stats, false, [this](Engine::GameObject& root, BossSniperBehavior& boss) {
                Engine::GameObject& muzzle = runtime.CreateObject("Muzzle", &root.GetTransform());
                muzzle.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.8f});
                boss.shootingPoint = &muzzle.GetTransform();
                Engine::GameObject& laser = runtime.CreateObject("Laser", &root.GetTransform());
                auto& segment = runtime.CreateObject("Segment0", &laser.GetTransform())
                                    .AddComponent<Engine::MeshRenderer>("box", Engine::Color::White());
                boss.laserRenderers = {&segment};  // the other three are made from it
                Engine::GameObject& aura = runtime.CreateObject("Aura", &root.GetTransform());
                boss.auraParticle = &aura;
            });
        // The room hands the slot's points over before the start: start again with them.
        e.SetPatrollingPoints(std::move(points));
        e.Initialise();
        return OnMesh(e);
    }
    template <typename B>
    static B& OnMesh(B& boss) {
        boss.OnNavMeshUpdated();
        return boss;
    }

    // A thin wall on the "Obstacle" layer centred at `at`, its face turned towards `facing`.
    Engine::GameObject& Wall(Engine::Vector3 at, Engine::Vector3 facing, float width = 6.0f) {
        Engine::GameObject& wall = runtime.CreateObject("Wall");
        wall.SetLayer(Engine::LayerMask::NameToLayer("Obstacle"));
        wall.GetTransform().SetPositionAndRotation(at, Engine::Math::LookRotation(facing));
        wall.AddComponent<Engine::BoxCollider>().SetSize({width, 4.0f, 0.2f});
        return wall;
    }

    [[nodiscard]] int State(const BaseEnemyBehavior& e) const { return e.GetStateMachine()->GetCurentState(); }
};

}  // namespace Kelvarin::Strandfire::Testing
