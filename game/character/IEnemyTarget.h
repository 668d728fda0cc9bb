#pragma once
// What the character's detector and guns need of an enemy: where it is, whether it is dead, how
// big its target ring is, and how it takes a bullet. The enemy behaviour implements it (dummy
// targets do until enemies exist). A dying target announces itself through OnEnemyDiedEvent so
// detectors drop it at once.
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace Engine {
class Transform;
}

namespace Kelvarin::Strandfire {

class IEnemyTarget {
public:
    virtual ~IEnemyTarget() = default;
    [[nodiscard]] virtual bool IsDead() const = 0;
    [[nodiscard]] virtual Engine::Transform& TargetTransform() const = 0;
    // Uniform scale of the target ring under it.
    [[nodiscard]] virtual float TargetRingSize() const { return 1.0f; }
    // Elite enemies get the special ring colour.
    [[nodiscard]] virtual bool IsElite() const { return false; }
    // A player bullet or explosion hit it: `projectilePosition` is where the projectile was,
    // `projectileDirection` the unit direction it travelled (the knock-back pushes along it).
    // Damage 0 is a hit that hurts nothing (the no-damage switch).
    virtual void TakeDamage(float damage, Engine::Vector3 projectilePosition, Engine::Vector3 projectileDirection) = 0;
    // Stops it acting for `duration` seconds (shotgun pellets, Tesla bolts).
    virtual void Stun(float duration) = 0;

    static inline Engine::Event<IEnemyTarget&> OnEnemyDiedEvent;
};

}  // namespace Kelvarin::Strandfire
