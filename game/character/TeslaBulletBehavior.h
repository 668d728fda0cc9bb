#pragma once
// The Tesla bolt: chain lightning. On Initialise it lists the living enemies of the active room,
// nearest to the character first, and flies at the first of them; each hit stuns that enemy,
// drops it (and any that died) from the list and sends the bolt on to the next at 30 % damage
// until `targetsHitGoal` hits are made or nobody is left. Contacts do not end it by themselves.
#include "engine/render/TrailRenderer.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/core/NamedParticle.h"

#include <vector>

namespace Kelvarin::Strandfire {

class TeslaBulletBehavior final : public PlayerBulletBehavior {
public:
    int targetsHitGoal = 3;

    // Later hits deal this share of the bolt's damage.
    static constexpr float ChainDamageFactor = 0.3f;
    // The bolt aims at this height above an enemy's position.
    static constexpr float AimHeight = 1.0f;

    using PlayerBulletBehavior::Initialise;
    void Initialise(float damage, float speed, IEnemyTarget* currentTarget, float autoDisableTime, bool autoDisableOnHit,
                    float stunSeconds);
    void Move(float stepSeconds) override;
    void OnEnemyHitted(IEnemyTarget* enemy) override;
    void OnObstacleHitted() override;

    [[nodiscard]] int HitsPerformed() const { return hitsPerformed; }
    [[nodiscard]] float StunDuration() const { return stunDuration; }
    // Enemies still to visit, in order (entries read empty once their object is gone).
    [[nodiscard]] const std::vector<Engine::Ref<IEnemyTarget>>& Targets() const { return targets; }

protected:
    void Awake() override;

private:
    void Finish();

    Engine::TrailRenderer* trailRenderer = nullptr;
    std::vector<Engine::Ref<IEnemyTarget>> targets;
    int hitsPerformed = 0;
    float stunDuration = 0.0f;
    NamedParticle hitParticle{"Tesla Hit"};
    NamedParticle wallHitParticle{"Tesla Wall Hit"};
};

}  // namespace Kelvarin::Strandfire
