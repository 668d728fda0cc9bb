#pragma once
// What the room asks of an enemy it spawned. The enemy behaviour of every enemy template
// implements it; ActiveRoom finds it on the object the enemy factory made.
#include "engine/math/Math.h"
#include "game/level/DropData.h"

#include <vector>

namespace Kelvarin::LevelSystem {

class ILevelEnemy {
public:
    virtual ~ILevelEnemy() = default;

    [[nodiscard]] virtual bool IsDead() const = 0;
    // Enemy level of the difficulty table.
    virtual void SetLevel(int level) = 0;
    virtual void SetPathPoints(const std::vector<Engine::Vector3>& points) = 0;
    // World units; the endless mode makes it see the player from anywhere.
    virtual void SetVisionRange(float range) = 0;
    // Starts (or restarts) its behaviour; called again for enemies that were initialised before.
    virtual void Initialise() = 0;
    // Stops everything it runs before its object is destroyed.
    virtual void Unload() = 0;
    // Replaces what it drops on death.
    virtual void ResetDrop(std::vector<DropData> drops) = 0;
};

}  // namespace Kelvarin::LevelSystem
