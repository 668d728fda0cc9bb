#pragma once
// The character-upgrade tour: from the main menu's characters tab to the upgrade button of the
// first character (type 0) on the characters page. It needs level index 1 or more; while the
// first character's next upgrade is out of reach the characters tab is drawn disabled. Any
// character's upgrade bought while it waits on the page finishes it.
#include "game/character/CharacterData.h"
#include "game/ui/BaseUpgradeTutorial.h"

namespace Kelvarin {

class UICharactersPanel;

class CharacterUpgradeTutorial final : public BaseUpgradeTutorial {
public:
    static constexpr Strandfire::CharacterType FIRST_CHARACTER_TYPE = static_cast<Strandfire::CharacterType>(0);
    static constexpr int RequiredLevel = 1;

    CharacterUpgradeTutorial(UIMainMenu& menu, TutorialCanvasController& tutorialCanvas);

protected:
    void InitialiseTour() override;
    [[nodiscard]] int RequiredLevelIndex() const override { return RequiredLevel; }
    [[nodiscard]] bool HasNextUpgrade(bool& affordable) const override;
    void OnUpgradeUnaffordable() override;
    [[nodiscard]] MainMenuTab& OwnTab() const override;
    [[nodiscard]] MainMenuTab& OtherTab() const override;
    [[nodiscard]] UIUpgradesPageCore* UpgradePage() const override;
    [[nodiscard]] UIUpgradeAbstractPanel* TutorialPanel() const override;
    [[nodiscard]] UIGamepadButton* PanelStepPulse(UIUpgradeAbstractPanel& panel) const override;
    [[nodiscard]] Engine::Subscription SubscribeUpgrade(std::function<void()> bought) override;

private:
    Strandfire::Character* firstCharacter = nullptr;  // owned by the characters controller
    Engine::Ref<UICharactersPanel> characterPanelUI;
};

}  // namespace Kelvarin
