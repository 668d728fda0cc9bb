#pragma once
// The Pro lava launcher: the lava launcher with its own shot sound (its shells come from the Pro
// bullet template the stage names).
#include "game/character/LavaGunBehavior.h"

namespace Kelvarin::Strandfire {

class LavaGunProBehavior final : public LavaGunBehavior {
protected:
    [[nodiscard]] std::string_view ShotSound() const override { return "shotLavagunPro"; }
};

}  // namespace Kelvarin::Strandfire
