#pragma once
// A weapon an enemy holds: every frame after the animators moved the arms, the weapon object is
// placed on the hand bones. One-handed, the primary anchor (a child of the weapon) meets the
// primary bone and the weapon takes the bone's rotation corrected by the anchor's own. Two-handed,
// the weapon sits between both bones, the midpoint of both anchors on the midpoint of the bones,
// unless it sticks to the primary hand. Disabled on death so the weapon falls with the ragdoll's
// hands no more.
#include "engine/core/Behaviour.h"

namespace Engine {
class Transform;
}

namespace Kelvarin::Strandfire {

class BaseEnemyBehavior;

enum class RigType { OneHanded = 0, TwoHanded = 1 };
enum class HandType { Left = 0, Right = 1 };

class WeaponRigBehavior final : public Engine::Behaviour {
public:
    // --- designer data
    RigType rigType = RigType::OneHanded;
    HandType primaryHandType = HandType::Right;
    Engine::Transform* primaryHandAnchor = nullptr;  // a child of this weapon
    Engine::Transform* offHandAnchor = nullptr;      // two-handed only
    bool stickToPrimaryHand = false;
    bool enableRigWeaponInEditor = false;

    // Takes the enemy's hand bones (the primary one by primaryHandType).
    void Initialise(BaseEnemyBehavior& owner);
    // Places the weapon on the bones now.
    void Place();

    [[nodiscard]] Engine::Transform* PrimaryHandBone() const { return primaryHandBone; }
    [[nodiscard]] Engine::Transform* OffHandBone() const { return offHandBone; }

protected:
    void LateUpdate() override { Place(); }

private:
    Engine::Transform* primaryHandBone = nullptr;
    Engine::Transform* offHandBone = nullptr;
    BaseEnemyBehavior* enemy = nullptr;
};

}  // namespace Kelvarin::Strandfire
