/*
 * Records the latest state without checking the previous one; activating a level that is not
 * current locks it.
 */
#include "game/ui/LevelPreviewBaseBehaviour.h"

namespace Kelvarin {

void LevelPreviewBaseBehaviour::Activate(bool isCurrent) {
    state = isCurrent ? LevelPreviewState::Active : LevelPreviewState::Locked;
}

void LevelPreviewBaseBehaviour::Lock() { state = LevelPreviewState::Locked; }

void LevelPreviewBaseBehaviour::Complete() { state = LevelPreviewState::Completed; }

}  // namespace Kelvarin
