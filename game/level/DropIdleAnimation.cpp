/*
 * Rebuilds the pose every frame from the rest pose captured on enable plus the accumulated time,
 * so offsets do not pile up in the transform and disabling can put it back exactly.
 */
#include "game/level/DropIdleAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Kelvarin::LevelSystem {

void DropIdleAnimation::OnEnable() {
    restLocalPosition = GetTransform().LocalPosition();
    restLocalRotation = GetTransform().LocalRotation();
    elapsed = 0.0f;
    angle = 0.0f;
}

void DropIdleAnimation::OnDisable() {
    GetTransform().SetLocalPosition(restLocalPosition);
    GetTransform().SetLocalRotation(restLocalRotation);
}

void DropIdleAnimation::Update() {
    const float dt = GetRuntime().GetTime().deltaTime;
    elapsed += dt;
    angle = std::fmod(angle + spinDegreesPerSecond * dt, 360.0f);
    // Swings from 0 to 1 and back, starting at 0 so that motion begins at the rest height: at 0.8
    // cycles per second the top comes after 0.625 s.
    const float bob = 0.5f * (1.0f - std::cos(elapsed * bobCyclesPerSecond * 2.0f * Engine::Math::Pi));
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(restLocalPosition + Engine::Vector3(0.0f, bob * bobHeight, 0.0f));
    transform.SetLocalRotation(restLocalRotation * Engine::Math::AngleAxis(angle, Engine::Vector3(0.0f, 1.0f, 0.0f)));
}

}  // namespace Kelvarin::LevelSystem
