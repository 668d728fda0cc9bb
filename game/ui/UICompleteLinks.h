#pragma once
// Where the completion page hands over to the parts of the game it drives but does not own: the game
// controller's close of the level-complete state, the character's end of invincibility and the weapon
// roster the cards show. The start-up wiring fills every entry.
#include "game/ui/DroppedCardPanel.h"

#include "game/core/Link.h"

#include <functional>

namespace Kelvarin {

struct UICompleteLinks {
    // --- game controller: the page was closed.
    Link<void()> OnLevelCompleteClosed{"UICompleteLinks", "OnLevelCompleteClosed"};
    // --- character: the end-of-invincibility notification.
    Link<void()> CloseWudi{"UICompleteLinks", "CloseWudi"};
    // --- weapons (empty: the weapons controller)
    DroppedCardPanel::Sources Cards;
};

}  // namespace Kelvarin
