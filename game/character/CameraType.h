#pragma once
// The two virtual cameras of the game scene: the menu view of the character on its pedestal and
// the gameplay view that follows it through the rooms.
#include "engine/content/JsonReader.h"

#include <array>

namespace Kelvarin::Strandfire {

enum class CameraType {
    Menu = 0,
    Main = 1,
};

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::CameraType> {
    using E = Kelvarin::Strandfire::CameraType;
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Menu", E::Menu}, {"Main", E::Main}}};
};

}  // namespace Engine
