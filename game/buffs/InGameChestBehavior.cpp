#include "game/buffs/InGameChestBehavior.h"

#include "game/buffs/BufferChoiceController.h"
#include "game/startup/GameController.h"

namespace Kelvarin::Buffer {

void InGameChestBehavior::OnOpened() {
    if (GameController::IsGameActive()) BufferChoiceController::ShowBufferSelect();
}

}  // namespace Kelvarin::Buffer
