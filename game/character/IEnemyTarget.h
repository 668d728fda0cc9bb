#pragma once
// What the character's detector and guns need of an enemy: where it is, whether it is dead,
// how big its target ring is. The enemy behaviour implements it (dummy targets do until enemies
// exist). A dying target announces itself through OnEnemyDiedEvent so detectors drop it at once.
#include "engine/core/Event.h"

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

    static inline Engine::Event<IEnemyTarget&> OnEnemyDiedEvent;
};

}  // namespace Kelvarin::Strandfire
