#include "game/buffs/InGameChestBehavior.h"

#include "game/buffs/BufferChoiceController.h"
#include "game/level/LevelController.h"

namespace Kelvarin::Buffer {

void InGameChestBehavior::OnOpened() {
    // A level that ended in the meantime (death, completion) gets no choice.
    if (LevelSystem::LevelController::IsGameplayActive()) BufferChoiceController::ShowBufferSelect();
}

}  // namespace Kelvarin::Buffer
