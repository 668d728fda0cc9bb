/*
 * Solves the weapon's world pose from the hand bones. Initialise chooses which bone leads, and
 * Place then works backwards from where the anchors must land to where the weapon has to stand.
 * Place does nothing while the primary bone or its anchor is null.
 */
#include "game/enemies/WeaponRigBehavior.h"

#include "engine/core/Transform.h"
#include "game/enemies/BaseEnemyBehavior.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void WeaponRigBehavior::Initialise(BaseEnemyBehavior& owner) {
    enemy = &owner;
    const bool right = primaryHandType == HandType::Right;
    primaryHandBone = right ? owner.rightHandBone : owner.leftHandBone;
    offHandBone = right ? owner.leftHandBone : owner.rightHandBone;
}

void WeaponRigBehavior::Place() {
    if (primaryHandBone == nullptr || primaryHandAnchor == nullptr) return;
    Engine::Transform& weapon = GetTransform();
    // Solves weapon rotation * anchor rotation = bone rotation for the weapon.
    const Engine::Quaternion rotation = primaryHandBone->Rotation() * glm::inverse(primaryHandAnchor->LocalRotation());
    const Engine::Vector3 scale = weapon.LossyScale();
    const bool twoHanded = rigType == RigType::TwoHanded && offHandBone != nullptr && offHandAnchor != nullptr;
    if (!twoHanded || stickToPrimaryHand) {
        // Anchor (0, 0, 0.5), scale 2, no rotation, bone at (1, 1, 1): the weapon goes to (1, 1,
        // 0).
        weapon.SetPositionAndRotation(primaryHandBone->Position() - rotation * (primaryHandAnchor->LocalPosition() * scale),
                                      rotation);
        return;
    }
    const Engine::Vector3 bones = (primaryHandBone->Position() + offHandBone->Position()) * 0.5f;
    const Engine::Vector3 anchors = (primaryHandAnchor->LocalPosition() + offHandAnchor->LocalPosition()) * 0.5f;
    weapon.SetPositionAndRotation(bones - rotation * (anchors * scale), rotation);
}

}  // namespace Kelvarin::Strandfire
