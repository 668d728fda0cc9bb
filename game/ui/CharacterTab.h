#pragma once
// The tab of the character upgrade page: before the page opens, the power overlay switches to its health
// read-out.
#include "game/ui/MainMenuTab.h"

#include <functional>

namespace Kelvarin {

class CharacterTab final : public MainMenuTab {
public:
    // Shows the power overlay in health mode; empty until the overlay exists.
    std::function<void()> ShowHealthOverlay;

protected:
    void OnMenuHidden() override;
};

}  // namespace Kelvarin
