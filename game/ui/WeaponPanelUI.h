#pragma once
// One weapon on the weapon page: its picture on its rarity's colour, name and rarity, and either its
// card progress towards unlocking (locked) or its level, upgrade steps, power and the buy button of
// its next stage ("MAXED OUT" at the last one). The panel itself is the button that takes the weapon
// in hand.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/character/WeaponType.h"
#include "game/character/WeaponUpgrade.h"
#include "game/ui/UIUpgradeAbstractPanel.h"
#include "game/ui/UpgradePanelLook.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

namespace Strandfire {
class WeaponData;
class WeaponsController;
}  // namespace Strandfire

class ModelPreview;
class UIGamepadButton;

class WeaponPanelUI final : public UIUpgradeAbstractPanel {
public:
    struct Paths {
        static constexpr const char* Background = BasePaths::Background;
        static constexpr const char* Selection = BasePaths::Selection;
        static constexpr const char* Back = "PictureBack";
        static constexpr const char* Picture = "PictureBack/Picture";
        static constexpr const char* Name = "Name";
        static constexpr const char* Rarity = "Rarity";
        static constexpr const char* Power = BasePaths::Power;
        static constexpr const char* PowerText = BasePaths::PowerText;
        static constexpr const char* LockedState = "Locked";
        static constexpr const char* Lock = "Locked/Lock";
        static constexpr const char* CardsFill = "Locked/Cards/Fill";
        static constexpr const char* CardsAmount = "Locked/Cards/Amount";
        static constexpr const char* Level = "Level";
        static constexpr const char* UpgradeState = "Upgrades";
        static constexpr const char* UpgradeSteps = "Upgrades/Steps";
        static constexpr const char* BuyButton = "Upgrades/BuyButton";
        static constexpr const char* BuyCurrency = "Upgrades/BuyButton/Currency";
        static constexpr const char* BuyPrice = "Upgrades/BuyButton/Price";
        static constexpr const char* BuyLabel = "Upgrades/BuyButton/Label";
        static constexpr const char* Max = "Upgrades/Max";
    };

    // Binds the panel to its parts (missing ones appended to `missing`) and draws the weapon at
    // position `index` of the roster with its track. The weapon and its track outlive the panel.
    void Init(Strandfire::WeaponData& weapon, Upgrades::BaseWeaponUpgrade& upgrade, int index,
              Strandfire::WeaponsController* controller, const UpgradePanelLook& look, std::vector<std::string>& missing);

    // Draws the weapon as it stands now (selection mark included).
    void UpdateUI();
    // Only with a next stage the wallet covers: "weapon_upgrade_<title>" reported, the price paid, the
    // stage taken and the weapons controller told (its upgrade sound plays); the power read-out
    // updates with a highlight.
    void UpgradeButton();

    // --- UIUpgradeAbstractPanel
    [[nodiscard]] bool IsUnlocked() const override;
    void RedrawUpgradeButton() override;
    // For an unlocked weapon not in hand: button sound, the weapons controller takes it.
    void Select() override;
    void SelectItem() override { Select(); }
    [[nodiscard]] bool IsNextUpgradeCanBePurchased() const override;
    [[nodiscard]] bool IsItemSelected() const override;
    [[nodiscard]] Engine::Button* BuyButton() const override { return upgradesBuyButton.Get(); }
    [[nodiscard]] Engine::Button* SelectButton() const override { return selectButton.Get(); }

    [[nodiscard]] Strandfire::WeaponType ItemKey() const;
    [[nodiscard]] Strandfire::WeaponData* Data() const { return data; }
    [[nodiscard]] Upgrades::BaseWeaponUpgrade* Upgrade() const { return upgrade; }
    [[nodiscard]] int WeaponIndex() const { return weaponIndex; }
    [[nodiscard]] Strandfire::WeaponsController* WeaponController() const { return weaponController; }
    [[nodiscard]] Engine::Text* LevelText() const { return levelText.Get(); }
    [[nodiscard]] Engine::Text* PriceText() const { return upgradePriceText.Get(); }
    [[nodiscard]] Engine::Text* BuyButtonText() const { return upgradesBuyButtonText.Get(); }
    [[nodiscard]] Engine::Image* BuyButtonImage() const { return upgradesBuyButtonImage.Get(); }
    [[nodiscard]] Engine::Text* CardsAmountText() const { return cardsAmountText.Get(); }
    [[nodiscard]] Engine::Image* CardsFillImage() const { return cardsFillImage.Get(); }
    [[nodiscard]] Engine::GameObject* MaxObject() const { return upgradesMaxObject.Get(); }
    [[nodiscard]] Engine::GameObject* LockedStateObject() const { return lockedStateObject.Get(); }
    [[nodiscard]] const std::vector<Engine::Ref<Engine::Image>>& StepImages() const { return upgradesStatesImages; }
    [[nodiscard]] ModelPreview* Preview() const { return preview.Get(); }

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> weaponName;
    Engine::Ref<Engine::Image> weaponImage;
    Engine::Ref<Engine::Image> weaponBackImage;
    Engine::Ref<Engine::Text> rarityText;
    Engine::Ref<Engine::GameObject> lockedStateObject;
    Engine::Ref<Engine::GameObject> lockedObject;
    Engine::Ref<Engine::Image> cardsFillImage;
    Engine::Ref<Engine::Text> cardsAmountText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> upgradeStateObject;
    Engine::Ref<Engine::Text> upgradePriceText;
    Engine::Ref<Engine::Image> upgradeCurrencyImage;
    Engine::Color upgradeStateActiveColor = Engine::Color::White();
    Engine::Color upgradeStateUnactiveColor = Engine::Color::White();
    std::vector<Engine::Ref<Engine::Image>> upgradesStatesImages;
    Strandfire::WeaponData* data = nullptr;
    Upgrades::BaseWeaponUpgrade* upgrade = nullptr;
    Engine::Ref<Engine::Button> upgradesBuyButton;
    Engine::Ref<Engine::Image> upgradesBuyButtonImage;
    Engine::Ref<Engine::Text> upgradesBuyButtonText;
    SpriteLook upgradesBuyButtonActiveSprite;
    SpriteLook upgradesBuyButtonDisableSprite;
    Engine::Ref<Engine::GameObject> upgradesMaxObject;
    int weaponIndex = 0;
    Engine::Ref<UIGamepadButton> gamepadButton;
    Strandfire::WeaponsController* weaponController = nullptr;

    UpgradePanelLook look;
    Engine::Ref<Engine::Button> selectButton;
    Engine::Ref<ModelPreview> preview;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Kelvarin
