/*
 * Finds the enum's name in its EnumNames table and lowers it; a value without an entry gives an
 * empty string.
 */
#include "game/enemies/Difficulty.h"

#include <cctype>

namespace Kelvarin::Strandfire {

std::string LowerCaseName(Difficulty difficulty) {
    std::string name;
    for (const auto& entry : Engine::EnumNames<Difficulty>::Entries) {
        if (entry.Value == difficulty) name = entry.Name;
    }
    // tolower is undefined for negative values, hence the unsigned cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace Kelvarin::Strandfire
