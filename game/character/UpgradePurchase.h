#pragma once
// Buying the next upgrade with coins, in the order the upgrade pages' buy buttons follow. The
// progression controllers never take coins themselves; these do, for the pages and for the
// autopilot that plays between levels as a player would.
#include "game/character/CharacterData.h"
#include "game/character/WeaponType.h"

namespace Kelvarin::Strandfire {

class UpgradePurchase final {
public:
    UpgradePurchase() = delete;

    // The price of the weapon's next stage; -1 when it is locked or maxed out.
    [[nodiscard]] static int NextWeaponPrice(WeaponType type);
    // For an unlocked weapon whose next stage the wallet covers: "weapon_upgrade_<track title>"
    // is reported, the price paid, the stage taken and the weapons controller told. False, and
    // nothing changes, otherwise.
    static bool BuyNextWeaponUpgrade(WeaponType type);

    // The price of the character's next step; -1 when it is locked or maxed out.
    [[nodiscard]] static int NextCharacterPrice(CharacterType type);
    // Selects the character first when it is not at its last step; then, when the wallet covers
    // the next step: the price is paid, the step taken, "upgrade_character_<name>" reported and
    // the new stats and stage handed to the character in play (with `animateInPlay`, a new stage
    // arrives with its upgrade burst and pop-in). False when nothing was bought.
    static bool BuyNextCharacterUpgrade(CharacterType type, bool animateInPlay = false);
};

}  // namespace Kelvarin::Strandfire
