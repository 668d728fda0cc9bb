#pragma once
// The idle look of a pickup lying on the floor: its object spins about the vertical axis and
// bobs. The pickup switches it on when it lands and off when it is picked; switching it off puts
// the object back to the pose it had when switched on.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Kelvarin::LevelSystem {

class DropIdleAnimation final : public Engine::Behaviour {
public:
    float spinDegreesPerSecond = 120.0f;
    float bobHeight = 0.1f;        // world units above the rest height at the top of a bob
    float bobCyclesPerSecond = 0.8f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Vector3 restLocalPosition{0.0f};
    Engine::Quaternion restLocalRotation = Engine::Math::Identity();
    float elapsed = 0.0f;
    float angle = 0.0f;
};

}  // namespace Kelvarin::LevelSystem
