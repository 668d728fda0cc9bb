#pragma once
// The collapsed chest: opens like the standard chest and drops its contents, then shows a fresh
// buff choice with the standard handlers at once, without holding the endless wave timer.
#include "game/buffs/ZoneChestBehavior.h"

namespace Kelvarin::Buffer {

class CollapsedChestBehavior final : public ZoneChestBehavior {
protected:
    void OnOpened() override;
};

}  // namespace Kelvarin::Buffer
