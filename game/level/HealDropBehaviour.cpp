/*
 * Asks the level hook anew on each call, testing first that one is set.
 */
#include "game/level/HealDropBehaviour.h"

#include "game/level/LevelController.h"

namespace Kelvarin::LevelSystem {

bool HealDropBehaviour::IsPickable() const {
    const auto& isFull = LevelController::Hooks().IsCharacterHealthFull;
    return !isFull || !isFull();
}

}  // namespace Kelvarin::LevelSystem
