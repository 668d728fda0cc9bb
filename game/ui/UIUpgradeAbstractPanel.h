#pragma once
// Base of the panels of the upgrade pages: one panel per item (a character, a weapon) in the page's
// strip, with its power read-out, its selection mark and the buy button of its next upgrade. The
// kinds (CharacterPanelUI, WeaponPanelUI) draw their item and buy its upgrades.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

namespace Upgrades {
class BaseUpgrade;
}

class UIUpgradeAbstractPanel : public Engine::Behaviour {
public:
    // The parts every panel has (null when the layout lacks them; the page logs that).
    struct BaseParts {
        Engine::GameObject* powerObject = nullptr;
        Engine::Text* powerText = nullptr;
        Engine::Image* selectionImage = nullptr;
        Engine::Transform* backgroundTransform = nullptr;
    };
    // Where every kind of panel keeps them, below the panel's root.
    struct BasePaths {
        static constexpr const char* Background = "Background";
        static constexpr const char* Selection = "Selection";
        static constexpr const char* Power = "Power";
        static constexpr const char* PowerText = "Power/Value";
    };

    // --- slots, in order
    [[nodiscard]] virtual bool IsUnlocked() const = 0;
    // The wallet changed: the buy button is drawn again.
    virtual void OnMoneyAmountChanged() { RedrawUpgradeButton(); }
    virtual void RedrawUpgradeButton() = 0;
    // The page has grown this panel in.
    virtual void OnPanelOpened() {}
    virtual void Select() = 0;

    // Makes the item the selected one, as a player's tap on the panel does (the gamepad's shoulders).
    virtual void SelectItem() = 0;

    // Unlocked, not maxed, and the wallet covers the next step.
    [[nodiscard]] virtual bool IsNextUpgradeCanBePurchased() const = 0;
    // The item is the selected one (character in play, weapon in hand).
    [[nodiscard]] virtual bool IsItemSelected() const = 0;
    // The button that buys the next upgrade; null when the layout has none.
    [[nodiscard]] virtual Engine::Button* BuyButton() const = 0;
    // The button that selects the item (the panel itself).
    [[nodiscard]] virtual Engine::Button* SelectButton() const = 0;

    // Shows this panel's selection mark (and hides it with false).
    void SetSelectionShown(bool shown);
    [[nodiscard]] bool IsSelectionShown() const;
    [[nodiscard]] Engine::RectTransform* PanelRectTransform() const { return panelRectTransform.Get(); }
    [[nodiscard]] Engine::Text* PowerText() const { return powerText.Get(); }
    [[nodiscard]] Engine::GameObject* PowerObject() const { return powerObject.Get(); }
    [[nodiscard]] bool IsUpgradeAnimationPlaying() const { return isUpgradeAnimationPlaying; }
    [[nodiscard]] const Upgrades::BaseUpgrade* GetBaseUpgrade() const { return BaseUpgrade; }

protected:
    void BindBase(const BaseParts& parts);
    // Finds the base parts at BasePaths below `root` (each one not found is added to `missing`)
    // and binds them.
    void BindBaseFrom(Engine::GameObject& root, std::vector<std::string>& missing);
    // Power read-out: shown with the number, or hidden.
    void DrawPower(bool shown, int power);
    // `count` step images side by side filling `container` (null: none).
    static std::vector<Engine::Ref<Engine::Image>> BuildStepImages(Engine::RectTransform* container, int count);
    // The first `active` step images in `activeColor`, the others in `inactiveColor`.
    static void ColorSteps(const std::vector<Engine::Ref<Engine::Image>>& steps, int active, const Engine::Color& activeColor,
                           const Engine::Color& inactiveColor);

    Engine::Ref<Engine::GameObject> powerObject;
    Engine::Ref<Engine::Text> powerText;
    Engine::Ref<Engine::Image> selectionImage;
    Engine::Ref<Engine::Transform> backgroundTransform;
    Engine::Ref<Engine::RectTransform> panelRectTransform;
    bool isUpgradeAnimationPlaying = false;
    // The item's upgrade track, for panels that have one (weapons); not owned.
    const Upgrades::BaseUpgrade* BaseUpgrade = nullptr;
};

}  // namespace Kelvarin
