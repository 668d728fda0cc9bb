#pragma once
// The Pro lava shell: the lava shell with the Pro explosion burst.
#include "game/character/LavaBulletBehavior.h"

namespace Kelvarin::Strandfire {

class LavaProBulletBehavior final : public LavaBulletBehavior {
protected:
    [[nodiscard]] std::string_view HitParticleName() const override { return "Lava Hit Pro"; }
};

}  // namespace Kelvarin::Strandfire
