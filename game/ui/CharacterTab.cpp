/*
 * Runs the tab's two optional callbacks in order, skipping whichever is unset.
 */
#include "game/ui/CharacterTab.h"

namespace Kelvarin {

void CharacterTab::OnMenuHidden() {
    if (ShowHealthOverlay) ShowHealthOverlay();
    if (Page.Open) Page.Open();
}

}  // namespace Kelvarin
