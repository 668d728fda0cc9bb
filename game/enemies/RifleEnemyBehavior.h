#pragma once
// The rifleman. Its shot is a clear, fair aimed shot: when the aim-and-attack state attacks, the
// rifleman freezes its aim and shows a thin aim line from the muzzle along its facing (to the
// first obstacle, at most `aimLineLength` units) for `aimLineDuration` seconds; then it fires one
// straight, fast bullet exactly along that line (the "Shoot" clip's Hit event). A player who sees
// the line and steps out of it is not hit; one who stays is. HitFinish ends the attack.
#include "game/core/NamedParticle.h"
#include "game/enemies/BaseEnemyBehavior.h"

#include <string>

namespace Engine {
class LineRenderer;
}

namespace Kelvarin::Strandfire {

class RifleEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOT_HASH = Engine::AnimatorHash("Shoot");
    static constexpr float BulletSelfDestroyDistance = 200.0f;

    // --- designer data
    Engine::Transform* shootingPoint = nullptr;
    Engine::LineRenderer* aimLine = nullptr;
    float aimLineDuration = 0.35f;  // s the line shows before the shot
    float aimLineLength = 12.0f;    // units at most
    std::string gunFireParticle;

    void Initialise() override;
    void OnDeath() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;
    [[nodiscard]] bool IsAimLocked() const override { return aimLocked; }
    [[nodiscard]] bool IsAimLineShown() const;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void ShowAimLine();
    void HideAimLine();
    void Fire();

    NamedParticle gunFire;
    bool aimLocked = false;
    Engine::TimerHandle shotTimer;
};

}  // namespace Kelvarin::Strandfire
