#pragma once
// Where the completion page hands over to the parts of the game it drives but does not own: the game
// controller's close of the level-complete state, the character's end of invincibility and the weapon
// roster the cards show. An entry left empty falls back to what is given beside it.
#include "game/ui/DroppedCardPanel.h"

#include <functional>

namespace Kelvarin {

struct UICompleteLinks {
    // --- game controller. Empty: GameController::OnLevelCompleteClosed.
    std::function<void()> OnLevelCompleteClosed;
    // --- character: the end-of-invincibility notification. Empty: skipped.
    std::function<void()> CloseWudi;
    // --- weapons (empty: the weapons controller)
    DroppedCardPanel::Sources Cards;
};

}  // namespace Kelvarin
