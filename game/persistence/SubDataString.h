#pragma once
// Despite its name a bool handle, stored exactly like SubDataBool. Kept for data that may name
// it; no key of the game uses it.
#include "game/persistence/SubDataBool.h"

namespace Game::GameData {

class SubDataString final : public SubDataBool {
public:
    using SubDataBool::SubDataBool;
};

}  // namespace Game::GameData
