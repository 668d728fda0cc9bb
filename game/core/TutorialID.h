#pragma once
// Which tutorial: stored by member name in the save record names ("TUTORIAL:FirstLevel").
#include <string_view>

namespace Kelvarin {

enum class TutorialID {
    None = 0,
    FirstLevel = 1,
    CharacterUpgrade = 2,
    WeaponUpgrade = 3,
};

[[nodiscard]] constexpr std::string_view TutorialIDName(TutorialID id) {
    switch (id) {
        case TutorialID::None: return "None";
        case TutorialID::FirstLevel: return "FirstLevel";
        case TutorialID::CharacterUpgrade: return "CharacterUpgrade";
        case TutorialID::WeaponUpgrade: return "WeaponUpgrade";
    }
    return "None";
}

}  // namespace Kelvarin
