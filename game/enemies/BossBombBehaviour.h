#pragma once
// One pooled bomb of the bomber boss. It tumbles through the air to the spot it was thrown at
// (x and z straight there, the height along the thrower's curve), lands, shows its blast radius,
// swells for its fuse and explodes: the player character inside the radius takes the bomb's
// damage once. A bomb in flight still explodes after its thrower has died or gone; only the
// thrower's shake callback is skipped then.
//
// The bomb template's root carries this behaviour; its look is below it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/time/EaseCurve.h"
#include "engine/time/TweenCase.h"
#include "game/core/NamedParticle.h"

#include <memory>
#include <vector>

namespace Engine {
class Collider;
}

namespace Kelvarin::Strandfire {

class BossBomberBehaviour;

class BossBombBehaviour final : public Engine::Behaviour {
public:
    static constexpr float TumbleDegreesPerSecond = 50.0f;
    static constexpr float PlacedScale = 2.0f;  // swells to this over the fuse
    static constexpr float HitShakeFade = 0.04f;
    static constexpr float HitShakeSeconds = 0.3f;
    static constexpr float HitShakeGain = 0.8f;

    static inline NamedParticle HitParticle{"Boss Bomb Hit"};
    static inline NamedParticle ExplosionParticle{"Boss Bomb Explosion"};
    static inline NamedParticle RadiusParticle{"Boss Bomb Radius"};

    void Initialise(BossBomberBehaviour* boss, float fuseSeconds, float bombDamage, float blastRadius);
    // Flies to `target` over `seconds`; the height follows `heightCurve` (an ease from the start
    // height to the target's, which may leave 0..1 for an arc; empty: straight). Lands in OnPlaced.
    void Launch(Engine::Vector3 target, std::shared_ptr<const Engine::EaseCurve> heightCurve, float seconds);
    void OnPlaced();

    [[nodiscard]] bool IsPlaced() const { return isPlaced; }
    [[nodiscard]] float Duration() const { return duration; }
    [[nodiscard]] float Damage() const { return damage; }
    [[nodiscard]] float Radius() const { return radius; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Explode();
    void KillTweens();

    bool isPlaced = false;
    float duration = 0.0f;
    float damage = 0.0f;
    float radius = 0.0f;
    Engine::Ref<BossBomberBehaviour> bossEnemyBehaviour;
    Engine::Vector3 flightStart{0.0f};
    Engine::Vector3 flightTarget{0.0f};
    Engine::TweenCase horizontalCase;
    Engine::TweenCase verticalCase;
    Engine::TweenCase fuseCase;
    std::vector<Engine::Collider*> overlaps;  // reused by every blast
};

}  // namespace Kelvarin::Strandfire
