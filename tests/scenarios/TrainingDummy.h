#pragma once
// A target that stands still and counts the hits it takes: the room's enemy slots are filled
// with these when a test wants the character's own fighting without enemy behaviour in the way.
// It falls like an enemy does: the level controller hears of the kill (the exit opens once the
// room is clear) and the character's detector lets it go.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/EnemyDetector.h"
#include "game/character/IEnemyTarget.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/RoomEntities.h"

#include <vector>

namespace Scenario {

class TrainingDummy final : public Engine::Behaviour,
                            public Kelvarin::Strandfire::IEnemyTarget,
                            public Kelvarin::LevelSystem::ILevelEnemy {
public:
    float health = 400.0f;
    int hits = 0;
    float damageTaken = 0.0f;

    // --- IEnemyTarget
    [[nodiscard]] bool IsDead() const override { return health <= 0.0f; }
    [[nodiscard]] Engine::Transform& TargetTransform() const override { return GetTransform(); }
    void TakeDamage(float damage, Engine::Vector3, Engine::Vector3) override {
        if (IsDead() || damage <= 0.0f) return;
        ++hits;
        damageTaken += damage;
        health -= damage;
        if (!IsDead()) return;
        // Fallen: no longer a target or an obstacle.
        if (auto* capsule = GetGameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(false);
        GetTransform().SetLocalScale({1.0f, 0.2f, 1.0f});
        Kelvarin::LevelSystem::LevelController::OnEnemyKilled(*this);
        IEnemyTarget::OnEnemyDiedEvent.Raise(*this);
    }
    void Stun(float) override {}

    // --- ILevelEnemy
    void SetLevel(int) override {}
    void SetPathPoints(const std::vector<Engine::Vector3>&) override {}
    void SetVisionRange(float) override {}
    void Initialise() override {}
    void Unload() override {}
    void ResetDrop(std::vector<Kelvarin::LevelSystem::DropData>) override {}

    // Every dummy made for a room slot, for the test to look at (cleared with the factory).
    static inline std::vector<Engine::Ref<TrainingDummy>> made;

    // Room slots become dummies standing where the enemy would.
    static Kelvarin::LevelSystem::ActiveRoom::EnemyFactory Factory(Engine::Runtime& runtime) {
        made.clear();
        return [&runtime](const Kelvarin::LevelSystem::EnemyEntityData& slot, Engine::Transform& parent) {
            Engine::GameObject& object = runtime.CreateObject("TrainingDummy", &parent);
            object.SetTag(Kelvarin::Strandfire::EnemyDetector::EnemyTag);
            object.SetLayer(Engine::LayerTable::Active().IndexOf("Enemy"));
            object.GetTransform().SetPosition(slot.Position);
            object.GetTransform().SetRotation(slot.Rotation);
            auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
            capsule.SetCenter({0.0f, 0.9f, 0.0f});
            capsule.SetRadius(0.45f);
            capsule.SetHeight(1.8f);
            object.AddComponent<Engine::MeshRenderer>("capsule", Engine::Color{0.85f, 0.55f, 0.2f, 1.0f});
            auto& dummy = object.AddComponent<TrainingDummy>();
            made.emplace_back(&dummy);
            return &object;
        };
    }
};

}  // namespace Scenario
