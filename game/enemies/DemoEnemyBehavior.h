#pragma once
// The demolition enemy: carries a bomb, lights its fuse when it notices the player, runs up and
// blows itself up. Its Attack stops it, grows a ground circle of the blast's size over 1.66 s and
// plays the attack; the attack's HitFinish event is the explosion, which hurts the player and
// every other enemy in the radius and kills the Demo (drops and kill count as for any death). A
// Demo shot before that dies normally and does not explode.
#include "engine/core/GameObject.h"
#include "engine/time/TweenCase.h"
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

namespace Kelvarin::Strandfire {

class DemoEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_ATTACK_HASH = Engine::AnimatorHash("Attack");
    static inline NamedParticle ExplosionParticle{"Bomber Explosion"};
    static inline NamedParticle ExplosionDecalParticle{"Bomber Explosion Decal"};
    static constexpr float CircleGrowSeconds = 1.66f;
    static constexpr float CircleStartHeight = 0.2f;
    static constexpr float ExplosionHeight = 0.1f;
    static constexpr float DecalScale = 10.0f;

    // --- designer data
    Engine::GameObject* explosionCircle = nullptr;  // ground marker
    Engine::Transform* bombBone = nullptr;
    Engine::GameObject* bombObj = nullptr;
    Engine::GameObject* fuseObj = nullptr;
    WeaponRigBehavior* weaponRigBehavior = nullptr;

    void Initialise() override;
    void OnDeath() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;
    // Shows the burning fuse (the machine calls it when the Demo notices the player).
    void LightUpFuse();

    [[nodiscard]] bool HasExploded() const { return exploded; }
    [[nodiscard]] bool IsFuseLit() const { return fuseObj != nullptr && fuseObj->ActiveSelf(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Explode();

    Engine::TweenCase explosionRadiusScaleCase;
    bool exploded = false;
};

}  // namespace Kelvarin::Strandfire
