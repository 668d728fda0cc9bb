/*
 * Draws one weapon and turns clicks on its panel into purchases and selection. Init stores the
 * weapon and its track, finds the parts in the panel's object tree, hooks up the two buttons and
 * draws once. From then on UpdateUI reads the current state from the weapon, the track and the
 * controller's static functions, so it can be called again at any time after Init. Parts that were
 * not found stay null and are skipped, which is why each Get() is checked before use. Purchases
 * redraw this panel directly, while a change of selection is redrawn by the page.
 */
#include "game/ui/WeaponPanelUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/ui/ModelPreview.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIGeneralPowerIndicator.h"
#include "game/ui/UIUpgradesAbstractPage.h"

#include <algorithm>

namespace Kelvarin {
namespace {

namespace LangKeys = Game::Language::LangKeys;

using Game::Language::Localized;

}  // namespace

// Call it once per panel: it adds components and subscriptions, so a second call would double
// them. The weapon and track are kept as pointers, but the look is copied, so later changes to the
// caller's look do not reach the panel.
void WeaponPanelUI::Init(Strandfire::WeaponData& weapon, Upgrades::BaseWeaponUpgrade& track, int index,
                         Strandfire::WeaponsController* controller, const UpgradePanelLook& panelLook,
                         std::vector<std::string>& missing) {
    using PageLayout::FindComponent;
    using PageLayout::FindObject;
    data = &weapon;
    upgrade = &track;
    BaseUpgrade = &track;
    weaponIndex = index;
    weaponController = controller;
    look = panelLook;
    upgradeStateActiveColor = look.upgradeStateActiveColor;
    upgradeStateUnactiveColor = look.upgradeStateUnactiveColor;
    upgradesBuyButtonActiveSprite = look.buyButtonActive;
    upgradesBuyButtonDisableSprite = look.buyButtonDisabled;

    Engine::GameObject& root = GetGameObject();
    BindBaseFrom(root, missing);

    weaponName = FindComponent<Engine::Text>(root, Paths::Name, missing);
    weaponBackImage = FindComponent<Engine::Image>(root, Paths::Back, missing);
    weaponImage = FindComponent<Engine::Image>(root, Paths::Picture, missing);
    // The model preview lives on the picture's own object. Without a picture there is no preview,
    // and UpdateUI skips the model.
    if (Engine::Image* picture = weaponImage.Get()) preview = &picture->GetGameObject().AddComponent<ModelPreview>();
    rarityText = FindComponent<Engine::Text>(root, Paths::Rarity, missing);
    lockedStateObject = FindObject(root, Paths::LockedState, missing);
    lockedObject = FindObject(root, Paths::Lock, missing);
    cardsFillImage = FindComponent<Engine::Image>(root, Paths::CardsFill, missing);
    cardsAmountText = FindComponent<Engine::Text>(root, Paths::CardsAmount, missing);
    levelText = FindComponent<Engine::Text>(root, Paths::Level, missing);
    upgradeStateObject = FindObject(root, Paths::UpgradeState, missing);
    // One image fewer than the track's count: 5 gives 4 images. An empty track would give -1,
    // which is raised to 0.
    upgradesStatesImages = BuildStepImages(FindComponent<Engine::RectTransform>(root, Paths::UpgradeSteps, missing),
                                           std::max(0, track.UpgradesCount() - 1));
    upgradesBuyButton = FindComponent<Engine::Button>(root, Paths::BuyButton, missing);
    upgradesBuyButtonImage = FindComponent<Engine::Image>(root, Paths::BuyButton, missing);
    upgradeCurrencyImage = FindComponent<Engine::Image>(root, Paths::BuyCurrency, missing);
    upgradePriceText = FindComponent<Engine::Text>(root, Paths::BuyPrice, missing);
    upgradesBuyButtonText = FindComponent<Engine::Text>(root, Paths::BuyLabel, missing);
    upgradesMaxObject = FindObject(root, Paths::Max, missing);
    // This button sits on the panel's root and so has no path; its absence is reported with a
    // description instead.
    selectButton = root.GetComponent<Engine::Button>();
    if (selectButton.Get() == nullptr) missing.emplace_back("(the panel's own button)");

    if (Engine::Button* buy = upgradesBuyButton.Get()) {
        subscriptions.push_back(buy->onClick.Subscribe([this] { UpgradeButton(); }));
        buy->GetGameObject().AddComponent<UIGamepadButton>().Configure(*buy, UIGamepadButtonTag::Weapons);
    }
    if (Engine::Button* select = selectButton.Get()) {
        subscriptions.push_back(select->onClick.Subscribe([this] { Select(); }));
        gamepadButton = &root.AddComponent<UIGamepadButton>();
        gamepadButton.Get()->Configure(*select, UIGamepadButtonTag::Weapons);
    }
    // Comes last because drawing uses the parts, colours and step images set above.
    UpdateUI();
}

void WeaponPanelUI::OnDestroy() { subscriptions.clear(); }

Strandfire::WeaponType WeaponPanelUI::ItemKey() const { return data != nullptr ? data->type : Strandfire::WeaponType::Dummy; }

bool WeaponPanelUI::IsUnlocked() const { return data != nullptr && Strandfire::WeaponsController::IsWeaponUnlocked(data->type); }

bool WeaponPanelUI::IsItemSelected() const {
    return data != nullptr && Strandfire::WeaponsController::SelectedWeaponIndex() == weaponIndex;
}

// Shared by the click handler and the page's IsAnyActionAvailable. A locked weapon gives false
// even when the wallet would cover the next price, because unlocking is counted in cards.
bool WeaponPanelUI::IsNextUpgradeCanBePurchased() const {
    if (upgrade == nullptr || !IsUnlocked() || upgrade->IsMaxedOut()) return false;
    const Upgrades::BaseWeaponUpgradeStage* next = upgrade->GetNextStage();
    return next != nullptr && CurrenciesController::HasAmount(next->currencyType, next->price);
}

void WeaponPanelUI::UpdateUI() {
    if (data == nullptr || upgrade == nullptr) return;
    if (Engine::Text* name = weaponName.Get()) name->text = Localized(data->name);
    if (Engine::Image* picture = weaponImage.Get()) picture->sprite = data->icon;
    const Strandfire::RarityData* rarity = Strandfire::WeaponsController::GetRarityData(data->rarity);
    if (rarity != nullptr) {
        if (Engine::Text* text = rarityText.Get()) {
            text->text = Localized(rarity->name);
            text->color = rarity->textColor;
        }
        if (Engine::Image* back = weaponBackImage.Get()) back->color = rarity->mainColor;
    }
    SetSelectionShown(IsItemSelected());

    const bool locked = !IsUnlocked();
    // A locked weapon is pictured as its first unlocked stage will look.
    const Upgrades::BaseWeaponUpgradeStage* shown = upgrade->GetStage(locked ? 1 : upgrade->UpgradeLevel());
    // Only a locked weapon passes a tint; an unlocked one passes nullopt. A track without the
    // wanted stage leaves the preview as it was.
    if (ModelPreview* model = preview.Get(); model != nullptr && shown != nullptr)
        model->Show(shown->gunTemplate, ModelPreview::View::Side,
                    locked ? std::optional<Engine::Color>(look.lockedPreviewColor) : std::nullopt);
    PageLayout::SetActive(lockedStateObject.Get(), locked);
    PageLayout::SetActive(lockedObject.Get(), locked);
    PageLayout::SetActive(upgradeStateObject.Get(), !locked);
    // The level text lies outside the "Upgrades" object, so it needs its own switch.
    if (Engine::Text* level = levelText.Get()) level->GetGameObject().SetActive(!locked);
    if (locked) {
        const Upgrades::BaseWeaponUpgradeStage* first = upgrade->GetStage(1);
        // For a locked weapon the price of stage 1 is read as the number of cards needed, not as
        // currency.
        const int needed = first != nullptr ? first->price : 0;
        // With 3 cards of 10 the bar fills to 0.3 and the text reads "3/10"; with 12 the bar stops
        // at 1.0 but the text reads "12/10". A need of 0 shows a full bar and avoids dividing by
        // zero.
        if (Engine::Image* fill = cardsFillImage.Get())
            fill->fillAmount = needed > 0 ? std::clamp(static_cast<float>(data->CardsAmount()) / static_cast<float>(needed), 0.0f, 1.0f) : 1.0f;
        if (Engine::Text* cards = cardsAmountText.Get()) cards->text = std::to_string(data->CardsAmount()) + "/" + std::to_string(needed);
        DrawPower(false, 0);
        // The buy button, price and steps sit under "Upgrades", which was switched off above, so a
        // locked weapon needs no further drawing.
        return;
    }
    const int level = upgrade->UpgradeLevel();
    if (Engine::Text* text = levelText.Get()) text->text = Localized(LangKeys::Level) + " " + std::to_string(level);
    ColorSteps(upgradesStatesImages, level, upgradeStateActiveColor, upgradeStateUnactiveColor);
    DrawPower(shown != nullptr, shown != nullptr ? shown->power : 0);
    // The price and currency icon give way to the max mark once no stage follows; the button stays
    // and its label changes.
    const bool maxed = upgrade->GetNextStage() == nullptr;
    PageLayout::SetActive(upgradesMaxObject.Get(), maxed);
    if (Engine::Text* price = upgradePriceText.Get()) price->GetGameObject().SetActive(!maxed);
    if (Engine::Image* icon = upgradeCurrencyImage.Get()) icon->GetGameObject().SetActive(!maxed);
    if (Engine::Text* label = upgradesBuyButtonText.Get()) label->text = maxed ? Localized(LangKeys::MaxedOut) : Localized(LangKeys::Upgrade);
    RedrawUpgradeButton();
}

// Redraws just the price, icon and button sprite, so a change in the wallet can be shown without
// redrawing the whole panel. With no next stage the price is left alone and the button takes its
// disabled look.
void WeaponPanelUI::RedrawUpgradeButton() {
    if (upgrade == nullptr || !IsUnlocked()) return;
    const Upgrades::BaseWeaponUpgradeStage* next = upgrade->GetNextStage();
    if (next != nullptr) {
        if (Engine::Text* price = upgradePriceText.Get()) price->text = CurrenciesHelper::Format(next->price);
        if (Engine::Image* icon = upgradeCurrencyImage.Get()) look.coinIcon.ApplyTo(*icon);
    }
    const bool affordable = next != nullptr && CurrenciesController::HasAmount(next->currencyType, next->price);
    if (Engine::Image* image = upgradesBuyButtonImage.Get())
        (affordable ? upgradesBuyButtonActiveSprite : upgradesBuyButtonDisableSprite).ApplyTo(*image);
}

// The disabled look changes only the button's image, so a click can still arrive here and the
// conditions are checked again. If the purchase fails, the panel and the power read-out stay as
// they are.
void WeaponPanelUI::UpgradeButton() {
    if (data == nullptr || upgrade == nullptr || !IsNextUpgradeCanBePurchased()) return;
    if (!Strandfire::UpgradePurchase::BuyNextWeaponUpgrade(data->type)) return;
    UpdateUI();
    if (UIGeneralPowerIndicator* readOut = UIGeneralPowerIndicator::Instance()) readOut->UpdateText(true);
}

// Clicking the weapon already in hand, or a locked one, does nothing and plays no sound. The
// selection mark is not redrawn here: the page does that for its panels on OnNewWeaponSelected, so
// the previous weapon loses its mark too.
void WeaponPanelUI::Select() {
    if (data == nullptr || !IsUnlocked() || IsItemSelected()) return;
    Engine::AudioSystem::Get(GetRuntime()).Play(UIUpgradesPageCore::ButtonSound);
    Strandfire::WeaponsController::SelectWeapon(data->type);
}

}  // namespace Kelvarin
