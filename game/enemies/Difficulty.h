#pragma once
// How far the player's power lags behind what the level asks for. Default: no level, or the
// difficulty rules are switched off.
#include "engine/content/JsonReader.h"

#include <array>
#include <string>

namespace Kelvarin::Strandfire {

enum class Difficulty { Easy = 0, Normal = 1, Medium = 2, Hard = 3, Default = 4 };

// "easy", "normal", ... (the developer overlay's spelling).
[[nodiscard]] std::string LowerCaseName(Difficulty difficulty);

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::Difficulty> {
    using E = Kelvarin::Strandfire::Difficulty;
    static constexpr std::array<EnumEntry<E>, 5> Entries{{{"Easy", E::Easy},
                                                          {"Normal", E::Normal},
                                                          {"Medium", E::Medium},
                                                          {"Hard", E::Hard},
                                                          {"Default", E::Default}}};
};

}  // namespace Engine
