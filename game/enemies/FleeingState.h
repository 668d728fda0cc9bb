#pragma once
// Runs away from a player who came too close: to a random reachable point on the level farther
// than the attack distance from the player, picking a new one on arrival or when the player
// closes in on it.
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

class FleeingState final : public StateBehavior<Strandfire::BaseEnemyBehavior> {
public:
    static constexpr float ArrivalDistance = 5.0f;
    static constexpr int MaxTries = 1001;
    static constexpr int MinDistance = 10;  // whole units, both ends included
    static constexpr int MaxDistance = 99;
    static constexpr float MeshSampleDistance = 0.5f;

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] Engine::Vector3 FleePoint() const { return fleePoint; }
    // A random point on the mesh out of the player's attack reach; the enemy's own position
    // after MaxTries misses.
    [[nodiscard]] Engine::Vector3 PickFleePoint() const;

private:
    Engine::Vector3 fleePoint{0.0f};
};

}  // namespace Kelvarin::Enemy
