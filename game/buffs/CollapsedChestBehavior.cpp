/*
 * Shows the buff choice as soon as this chest has opened.
 */
#include "game/buffs/CollapsedChestBehavior.h"

#include "game/buffs/BufferChoiceController.h"

namespace Kelvarin::Buffer {

void CollapsedChestBehavior::OnOpened() { BufferChoiceController::ShowChoice(); }

}  // namespace Kelvarin::Buffer
