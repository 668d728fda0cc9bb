#pragma once
// Where the character suggestion page hands over to the game controller. The start-up wiring fills it.
#include "game/core/Link.h"

#include <functional>

namespace Kelvarin {

struct UICharacterSuggestionLinks {
    // The page has closed.
    Link<void()> OnCharacterSugessionClosed{"UICharacterSuggestionLinks", "OnCharacterSugessionClosed"};
};

}  // namespace Kelvarin
