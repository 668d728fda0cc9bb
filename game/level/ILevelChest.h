#pragma once
// What the room asks of a chest it placed: its contents for this room. The chest behaviour of
// the chest templates implements it; ActiveRoom finds it on the chest object.
#include "game/level/DropData.h"

#include <vector>

namespace Kelvarin::LevelSystem {

class ILevelChest {
public:
    virtual ~ILevelChest() = default;
    // Replaces what the chest holds.
    virtual void Init(const std::vector<DropData>& drops) = 0;
};

}  // namespace Kelvarin::LevelSystem
