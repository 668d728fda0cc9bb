#pragma once
// The grenadier: lobs a grenade at where the player stands (the elite one throws the elite
// grenade) and shows the next grenade in its hand again when the throw is over. All grenadiers
// share one grenade pool.
#include "game/enemies/BaseEnemyBehavior.h"

namespace Kelvarin::Strandfire {

class GrenaderEnemyBehavior final : public BaseEnemyBehavior {
public:
    static constexpr int ANIMATOR_SHOOTING_HASH = Engine::AnimatorHash("Is Shooting");
    static constexpr int RegularGrenadeIndex = 0;
    static constexpr int EliteGrenadeIndex = 1;

    // --- designer data
    Engine::Transform* grenadeStartPosition = nullptr;
    Engine::GameObject* grenadeObject = nullptr;  // the grenade shown in the hand

    void Initialise() override;
    void OnAnimatorCallback(EnemyCallbackType callback) override;
    void Attack() override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Throw();
};

}  // namespace Kelvarin::Strandfire
