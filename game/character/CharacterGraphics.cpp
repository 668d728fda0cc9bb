#include "game/character/CharacterGraphics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

namespace {
// How fast the stride fades in and out when running starts or stops (per second).
constexpr float BlendRate = 8.0f;
}  // namespace

void CharacterGraphics::Awake() {
    const Engine::Ref<Engine::Transform>* limbs[] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    for (size_t i = 0; i < rest.size(); ++i) {
        if (Engine::Transform* t = limbs[i]->Get()) rest[i] = {t->LocalPosition(), t->LocalRotation()};
    }
    restModelPosition = GetTransform().LocalPosition();
}

void CharacterGraphics::ShowWudi(bool on) {
    if (Engine::GameObject* effect = wudi.Get()) effect->SetActive(on);
}

bool CharacterGraphics::IsWudiShown() const {
    const Engine::GameObject* effect = wudi.Get();
    return effect != nullptr && effect->ActiveSelf();
}

void CharacterGraphics::OnMovingStoped() { isRunning = false; }

void CharacterGraphics::OnMoving(float animationSpeed, Engine::Vector2 movement) {
    speed = animationSpeed;
    movementX = movement.x;
    movementY = movement.y;
}

void CharacterGraphics::ResetParameters() {
    speed = 1.0f;
    movementX = 0.0f;
    movementY = 0.0f;
    isRunning = false;
    SetEnabled(true);
}

void CharacterGraphics::Freeze() {
    isRunning = false;
    shotKick = 0.0f;
    blend = 0.0f;
    SetEnabled(false);
}

void CharacterGraphics::Update() {
    const float dt = GetRuntime().GetTime().deltaTime;
    blend = M::MoveTowards(blend, isRunning ? 1.0f : 0.0f, dt * BlendRate);
    shotKick = M::MoveTowards(shotKick, 0.0f, dt * shotKickRecovery);
    if (isRunning) phase += dt * speed * strideCyclesPerSecond * 2.0f * M::Pi;
    Pose(std::sin(phase) * blend);
    GetTransform().SetLocalPosition(restModelPosition + M::Up * (std::fabs(std::sin(phase)) * bobHeight * blend));
}

void CharacterGraphics::Pose(float swing) {
    // Forward running swings the legs about x; strafing swings them sideways about z.
    const float forward = (std::fabs(movementX) + std::fabs(movementY)) > 0.0f ? movementY : 1.0f;
    const float side = movementX;
    const float legX = strideDegrees * swing * forward;
    const float legZ = strideDegrees * swing * side;
    const float arm = armSwingDegrees * swing;
    // The kick lifts both arms together (about x, against their forward tilt).
    const float kick = -shotKickDegrees * shotKick;
    const float angles[4][2] = {{legX, legZ}, {-legX, -legZ}, {kick - arm, 0.0f}, {kick + arm, 0.0f}};
    const Engine::Ref<Engine::Transform>* limbs[] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    for (size_t i = 0; i < rest.size(); ++i) {
        Engine::Transform* t = limbs[i]->Get();
        if (t == nullptr) continue;
        t->SetLocalRotation(M::Euler(angles[i][0], 0.0f, angles[i][1]) * rest[i].rotation);
    }
}

}  // namespace Kelvarin::Strandfire
