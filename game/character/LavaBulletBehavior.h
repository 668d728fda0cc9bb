#pragma once
// The lava shell: flies a Bézier arc to a point near the target in 1 / speed seconds (its speed is
// flights per second) and explodes there, or earlier on touching an enemy. The explosion hurts
// every living enemy within `explosionRadius`: the range's maximum at the centre, its minimum at
// the rim. Touching an obstacle puts it out without an explosion. The shell itself deals no
// contact damage.
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/time/TweenCase.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/core/DuoFloat.h"
#include "game/core/DuoInt.h"
#include "game/core/NamedParticle.h"

#include <string_view>
#include <vector>

namespace Kelvarin::Strandfire {

class CharacterBehaviour;

class LavaBulletBehavior : public PlayerBulletBehavior {
public:
    // The landing point lies up to this far (x and z) from the target.
    static constexpr float LandingScatter = 0.6f;
    // The launch whoosh plays at this share of the flight.
    static constexpr float WhooshShare = 0.8f;
    static constexpr float WhooshVolume = 0.6f;

    using PlayerBulletBehavior::Initialise;
    void Initialise(DuoInt damageRange, float flightsPerSecond, IEnemyTarget* currentTarget, float shootingRadius,
                    CharacterBehaviour* character, DuoFloat bulletHeight, float radius);
    // The arc moves the shell, not the physics step.
    void Move(float /*stepSeconds*/) override {}
    // The explosion (`enemy` is the one touched on the way, or null on arrival).
    void OnEnemyHitted(IEnemyTarget* enemy) override;
    void OnObstacleHitted() override;

    [[nodiscard]] float ExplosionRadius() const { return explosionRadius; }
    [[nodiscard]] const DuoInt& DamageValue() const { return damageValue; }
    [[nodiscard]] Engine::Vector3 LandingPoint() const { return landingPoint; }
    [[nodiscard]] float ArcHeight() const { return arcHeight; }
    [[nodiscard]] bool IsFlying() const { return movementTween.IsActive(); }

protected:
    void Update() override;
    void OnDisable() override;
    // Its touch sets it off; the explosion does the hurting.
    [[nodiscard]] bool DealsContactDamage() const override { return false; }
    [[nodiscard]] virtual std::string_view HitParticleName() const { return "Lava Hit"; }

private:
    void Explode();

    float explosionRadius = 0.0f;
    DuoInt damageValue;
    CharacterBehaviour* characterBehaviour = nullptr;
    Engine::TweenCase movementTween;
    Engine::TweenCase whooshTween;
    Engine::Vector3 position{0.0f};
    Engine::Vector3 prevPosition{0.0f};
    Engine::Vector3 startPoint{0.0f};
    Engine::Vector3 controlPoint{0.0f};
    Engine::Vector3 landingPoint{0.0f};
    float arcHeight = 0.0f;
    std::vector<Engine::Collider*> overlaps;
    std::vector<IEnemyTarget*> struck;
    NamedParticle wallHitParticle{"Lava Wall Hit"};
    Engine::SoundId whooshSound;
    Engine::SoundId explodeSound;
};

}  // namespace Kelvarin::Strandfire
