#pragma once
// The standard chest: opens while the player stands in its zone (ZoneChestBehavior), drops its
// share of the level's coins and opens the buff choice with the standard flow, which also holds
// the endless wave timer (only while a level is being played).
#include "game/buffs/ZoneChestBehavior.h"

namespace Kelvarin::Buffer {

class InGameChestBehavior final : public ZoneChestBehavior {
protected:
    void OnOpened() override;
};

}  // namespace Kelvarin::Buffer
