#pragma once
// Where the endless result page hands over to the part of the game it does not own: the HUD's exit to the
// main menu. The start-up wiring fills it.
#include "game/core/Link.h"

#include <functional>

namespace Kelvarin {

struct UIEndlessGameOverLinks {
    // The HUD's pause-exit operation (UIGame::OnPauseExitButtonClicked): the run is left for the menu.
    Link<void()> OnPauseExitButtonClicked{"UIEndlessGameOverLinks", "OnPauseExitButtonClicked"};
};

}  // namespace Kelvarin
