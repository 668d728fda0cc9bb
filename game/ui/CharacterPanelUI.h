#pragma once
// One character on the characters page: its picture, name, stage stars, upgrade steps, power and the
// buy button of its next upgrade ("UPGRADE", or "EVOLVE" when the upgrade changes its look), or its
// lock and the experience level that opens it. The panel itself is the button that selects the
// character.
//
// A character that was locked when the panel was last drawn and is unlocked now is new: the tab shows
// a badge and the page plays the panel's opening animation once.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"
#include "game/character/CharacterData.h"
#include "game/ui/UIUpgradeAbstractPanel.h"
#include "game/ui/UpgradePanelLook.h"

#include <functional>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

class ModelPreview;
class UICharactersPanel;
class UIGamepadButton;

class CharacterPanelUI final : public UIUpgradeAbstractPanel {
public:
    static constexpr float OpeningAnimationSeconds = 0.6f;
    static constexpr float UpgradeBounceScale = 1.1f;
    static constexpr float UpgradeBounceSeconds = 0.15f;

    // Object paths below the panel's root.
    struct Paths {
        static constexpr const char* Background = BasePaths::Background;
        static constexpr const char* Selection = BasePaths::Selection;
        static constexpr const char* Preview = "Picture";
        static constexpr const char* Title = "Name";
        static constexpr const char* Power = BasePaths::Power;
        static constexpr const char* PowerText = BasePaths::PowerText;
        static constexpr const char* Stars = "Stars";
        static constexpr const char* UpgradesState = "Upgrades";
        static constexpr const char* UpgradesSteps = "Upgrades/Steps";
        static constexpr const char* BuyButton = "Upgrades/BuyButton";
        static constexpr const char* BuyCurrency = "Upgrades/BuyButton/Currency";
        static constexpr const char* BuyPrice = "Upgrades/BuyButton/Price";
        static constexpr const char* BuyLabel = "Upgrades/BuyButton/Label";
        static constexpr const char* Max = "Upgrades/Max";
        static constexpr const char* LockedState = "Locked";
        static constexpr const char* Lock = "Locked/Lock";
        static constexpr const char* LockedText = "Locked/Text";
    };

    // Binds the panel to its parts (missing ones are appended to `missing`), draws `character` and
    // remembers whether it is locked. The page and the character outlive the panel.
    void Initialise(Strandfire::Character& character, UICharactersPanel& page, const UpgradePanelLook& look,
                    std::vector<std::string>& missing);

    // Draws the character as it stands now.
    void Redraw();
    // The panel was last drawn locked and the character is unlocked now.
    [[nodiscard]] bool IsNewCharacterOpened() const;
    // Grows the unlocked look in and draws it (the page queues these, one at a time).
    void PlayOpeningAnimation(std::function<void()> onDone);

    // The buy button: ignored while the page blocks control or at the last upgrade; selects the
    // character first; when the wallet covers the price, buys the upgrade (price paid,
    // "upgrade_character_<name>" reported, the character in play updated and animated), redraws and
    // updates the power read-out with a highlight.
    void OnUpgradeButtonClicked();
    // The panel: ignored while control is blocked or when already selected; button sound; an
    // unlocked character becomes the selected one.
    void OnSelectButtonClicked();

    // --- UIUpgradeAbstractPanel
    [[nodiscard]] bool IsUnlocked() const override;
    void RedrawUpgradeButton() override;
    void OnPanelOpened() override;
    // This panel's selection mark shown, the previous selected panel's hidden; the power read-out
    // refreshed without highlight.
    void Select() override;
    void SelectItem() override { OnSelectButtonClicked(); }
    [[nodiscard]] bool IsNextUpgradeCanBePurchased() const override;
    [[nodiscard]] bool IsItemSelected() const override;
    [[nodiscard]] Engine::Button* BuyButton() const override { return upgradesBuyButton.Get(); }
    [[nodiscard]] Engine::Button* SelectButton() const override { return mainButton.Get(); }

    [[nodiscard]] Strandfire::CharacterType ItemKey() const;
    [[nodiscard]] Strandfire::Character* GetCharacter() const { return character; }
    [[nodiscard]] Engine::Text* TitleText() const { return titleText.Get(); }
    [[nodiscard]] Engine::Text* BuyButtonText() const { return upgradesText.Get(); }
    [[nodiscard]] Engine::Text* PriceText() const { return upgradesBuyButtonText.Get(); }
    [[nodiscard]] Engine::Image* BuyButtonImage() const { return upgradesBuyButtonImage.Get(); }
    [[nodiscard]] Engine::GameObject* MaxObject() const { return upgradesMaxObject.Get(); }
    [[nodiscard]] Engine::GameObject* LockedStateObject() const { return lockedStateObject.Get(); }
    [[nodiscard]] Engine::Text* LockedStateText() const { return lockedStateText.Get(); }
    [[nodiscard]] const std::vector<Engine::Ref<Engine::Image>>& StepImages() const { return upgradesStatesImages; }
    [[nodiscard]] int LitStars() const { return litStars; }
    [[nodiscard]] bool StoredIsLocked() const { return storedIsLocked; }
    [[nodiscard]] ModelPreview* Preview() const { return preview.Get(); }

    // The panel whose character is the selected one; null before any was marked.
    [[nodiscard]] static CharacterPanelUI* SelectedPanel() { return selectedPanel.Get(); }
    static void Reset() { selectedPanel = {}; }

protected:
    void OnDestroy() override;

private:
    void DrawStars();
    [[nodiscard]] bool IsControlBlocked() const;

    Engine::Ref<Engine::Image> previewImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Button> mainButton;
    Engine::Ref<Engine::GameObject> upgradesStateObject;
    Engine::Color upgradeStateActiveColor = Engine::Color::White();
    std::vector<Engine::Ref<Engine::Image>> upgradesStatesImages;
    Engine::Ref<Engine::Button> upgradesBuyButton;
    Engine::Ref<Engine::Image> upgradesBuyButtonImage;
    Engine::Ref<Engine::Image> upgradesBuyCurrencyImage;
    Engine::Ref<Engine::Text> upgradesBuyButtonText;
    SpriteLook upgradesBuyButtonActiveSprite;
    SpriteLook upgradesBuyButtonDisableSprite;
    Engine::Ref<Engine::Text> upgradesText;
    Engine::Ref<Engine::GameObject> upgradesMaxObject;
    Engine::Ref<Engine::GameObject> lockedStateObject;
    Engine::Ref<Engine::GameObject> lockedObject;
    Engine::Ref<Engine::Text> lockedStateText;
    Engine::Color lockedPreviewColor = Engine::Color::Black();
    Strandfire::Character* character = nullptr;
    bool storedIsLocked = false;
    UICharactersPanel* charactersPanel = nullptr;
    Engine::Ref<UIGamepadButton> gamepadButton;

    UpgradePanelLook look;
    Engine::Ref<Engine::Transform> starsContainer;
    std::vector<Engine::Ref<Engine::GameObject>> stars;
    int litStars = 0;
    Engine::Ref<ModelPreview> preview;
    Engine::TweenCase animation;
    std::vector<Engine::Subscription> subscriptions;

    static inline Engine::Ref<CharacterPanelUI> selectedPanel;
};

}  // namespace Kelvarin
