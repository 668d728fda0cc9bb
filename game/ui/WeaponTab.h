#pragma once
// The tab of the weapon upgrade page (the page shows the power overlay in attack mode itself). While disabled
// its button takes no clicks.
#include "game/ui/MainMenuTab.h"

namespace Kelvarin {

class WeaponTab final : public MainMenuTab {
protected:
    [[nodiscard]] bool LocksButtonWhileDisabled() const override { return true; }
};

}  // namespace Kelvarin
