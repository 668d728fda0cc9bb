#pragma once
// The sniper boss walks to the next of its positions (point 1 first, wrapping to 0) and finishes
// there (or where the agent comes to rest short of it) while the player is alive.
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/StateBehavior.h"

namespace Kelvarin::Enemy {

using BossSniper = Strandfire::BossSniperBehavior;

class BossSniperChangingPositionState final : public StateBehavior<BossSniper> {
public:
    static constexpr float ArriveDistance = 1.0f;
    static constexpr float StallSpeed = 0.05f;   // units/s: the agent has come to rest
    static constexpr float StallSeconds = 1.0f;  // at rest this long short of the point: arrived

    using StateBehavior::StateBehavior;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnd() override;

    [[nodiscard]] int PositionId() const { return positionId; }
    [[nodiscard]] Engine::Vector3 NextPosition() const { return nextPosition; }

private:
    int positionId = 0;
    Engine::Vector3 nextPosition{0.0f};
    bool hasPosition = false;
    float stalledSeconds = 0.0f;
};

}  // namespace Kelvarin::Enemy
