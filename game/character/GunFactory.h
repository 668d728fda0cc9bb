#pragma once
// Puts the gun of a weapon's current stage into the character's hands: the stage's gun template
// is instantiated (or, when the character already holds a gun of that template, the held one is
// kept) and handed to CharacterBehaviour::SetGun, which places and initialises it.
#include <string>

namespace Kelvarin::Strandfire {

class BaseGunBehavior;
class CharacterBehaviour;
class WeaponData;

class GunFactory final {
public:
    GunFactory() = delete;

    // The gun now in the hands; null when the stage names no gun (the character is unarmed) or
    // nothing could be built (logged; the held gun stays). `weapon` must outlive the gun.
    static BaseGunBehavior* Equip(CharacterBehaviour& character, const WeaponData& weapon,
                                  bool playBounceAnimation = false, bool playAnimation = false, bool playParticle = false);
    // The gun template of the weapon's current stage ("" when there is none).
    [[nodiscard]] static std::string GunTemplateOf(const WeaponData& weapon);
};

}  // namespace Kelvarin::Strandfire
