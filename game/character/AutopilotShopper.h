#pragma once
// What the autopilot buys and equips between levels, as a sensible player would. Its measure of
// the squad is the damage per second of the gun in hand times the health the character can take:
// doubling either doubles how long a trade with the enemies can be won. Every owned weapon counts
// (the gun deals the sum of all unlocked weapons' damage) and every upgraded character counts (the
// health grows with all of them), so the best buy is often not the item in hand.
#include "game/character/CharacterData.h"
#include "game/character/WeaponType.h"

namespace Kelvarin::Strandfire {

class AutopilotShopper final {
public:
    AutopilotShopper() = delete;

    enum class Kind { None, Weapon, Character };
    struct Choice {
        Kind kind = Kind::None;
        WeaponType weapon = WeaponType::Dummy;
        CharacterType character = CharacterType::Character_01;
        int price = 0;
    };

    // The squad's strength with the best weapon and character equipped.
    [[nodiscard]] static double Strength();
    // The affordable next step of an owned weapon or unlocked character that raises the strength
    // most per coin; kind None when the wallet covers nothing that helps.
    [[nodiscard]] static Choice BestPurchase();
    // The owned weapon that hits hardest in hand, when it is not the one in hand (Dummy otherwise).
    [[nodiscard]] static WeaponType StrongerWeapon();
    // The unlocked character whose bullets hit hardest, into `out` when it is not the selected one;
    // false when the selected one is already the best.
    [[nodiscard]] static bool StrongerCharacter(CharacterType& out);
    // Buys BestPurchase() until it is None, then equips the strongest weapon and character; how
    // many steps were bought. For callers without the upgrade pages.
    static int SpendAndEquip();

    // Damage per second of a weapon's stage per point of gun damage: shots per second times the
    // bullets that land (the extra pellets of a spread count half).
    [[nodiscard]] static double HandFactor(WeaponType type, int stageLevel);
};

}  // namespace Kelvarin::Strandfire
