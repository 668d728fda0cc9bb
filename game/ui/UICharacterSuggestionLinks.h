#pragma once
// Where the character suggestion page hands over to the game controller. An entry left empty falls back to
// what is given beside it.
#include <functional>

namespace Kelvarin {

struct UICharacterSuggestionLinks {
    // The page has closed. Empty: GameController::OnCharacterSugessionClosed (on to the main menu).
    std::function<void()> OnCharacterSugessionClosed;
};

}  // namespace Kelvarin
