#pragma once
// The Pro minigun's bullet: the minigun bullet with its own wall burst ("Minigun Wall Hit Pro").
#include "game/character/MinigunBulletBehavior.h"

namespace Kelvarin::Strandfire {

class MinigunProBulletBehavior final : public MinigunBulletBehavior {
public:
    MinigunProBulletBehavior() : MinigunBulletBehavior("Minigun Wall Hit Pro") {}
};

}  // namespace Kelvarin::Strandfire
