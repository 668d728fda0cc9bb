/*
 * Fills one weapon card and plays its unlock progress. Bind looks up the parts, Initialise loads a
 * weapon and hides the progress panel, and StartProgress shows the panel and runs the bar.
 * Initialise has to come before StartProgress, which works from the card counts stored there. Two
 * tweens and a timer carry the animation, and StopProgress ends all three before the card is
 * refilled, replayed or destroyed.
 */
#include "game/ui/PageLayout.h"
#include "game/ui/DroppedCardPanel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/WeaponsController.h"
#include "game/core/UiTweens.h"
#include "game/localization/MultiLanguageManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvarin {

namespace {

using PageLayout::SetActive;

// An object that exists but lacks the component is reported just like a path that does not exist,
// and both return null.
template <typename T>
T* FindComponent(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing) {
    Engine::Transform* found = root.GetTransform().Find(path);
    T* component = found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
    if (component == nullptr) missing.push_back(fmt::format("card/{}", path));
    return component;
}

Engine::GameObject* FindObject(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing) {
    Engine::Transform* found = root.GetTransform().Find(path);
    if (found == nullptr) {
        missing.push_back(fmt::format("card/{}", path));
        return nullptr;
    }
    return &found->GetGameObject();
}

// Without a language manager the key itself is shown.
std::string LangString(const std::string& key) {
    if (const auto* languages = Game::Language::MultiLanguageManager::TryInstance())
        return languages->GetLangString(key, key);
    return key;
}

}  // namespace

void DroppedCardPanel::Bind(std::vector<std::string>& missing) {
    Engine::GameObject& root = GetGameObject();
    titleText = FindComponent<Engine::Text>(root, Paths::Title, missing);
    weaponPreviewImage = FindComponent<Engine::Image>(root, Paths::WeaponPreview, missing);
    weaponBackgroundImage = FindComponent<Engine::Image>(root, Paths::WeaponBackground, missing);
    rarityText = FindComponent<Engine::Text>(root, Paths::Rarity, missing);
    newRibbonObject = FindObject(root, Paths::NewRibbon, missing);
    progressPanelObject = FindObject(root, Paths::ProgressPanel, missing);
    progressFillbarObject = FindObject(root, Paths::ProgressFillbar, missing);
    progressFillbarImage = FindComponent<Engine::Image>(root, Paths::ProgressFill, missing);
    progressFillbarText = FindComponent<Engine::Text>(root, Paths::ProgressText, missing);
    // The equip button is looked up twice, as the object to show or hide and as the button to
    // listen to, so a missing one is listed twice.
    progressEquipButtonObject = FindObject(root, Paths::EquipButton, missing);
    equipButton = FindComponent<Engine::Button>(root, Paths::EquipButton, missing);
    progressEquipedObject = FindObject(root, Paths::Equiped, missing);
    canvasGroup = root.GetComponent<Engine::CanvasGroup>();
    // The canvas group is added when absent instead of being reported, so GetCanvasGroup has one
    // to return after Bind.
    if (canvasGroup == nullptr) canvasGroup = &root.AddComponent<Engine::CanvasGroup>();
    // The callback captures this panel, so the subscription is kept as a member and OnDestroy can
    // drop it.
    if (equipButton != nullptr) equipSubscription = equipButton->onClick.Subscribe([this] { Equip(); });
}

void DroppedCardPanel::OnDestroy() {
    StopProgress();
    equipSubscription.Reset();
}

// Ends what is left of an earlier run. Otherwise a timer started for the previous weapon could
// bring up the equip button on a card that already shows another one.
void DroppedCardPanel::StopProgress() {
    barScale.Kill();
    barFill.Kill();
    if (equipTimer.IsValid()) GetRuntime().Timers().Cancel(equipTimer);
    equipTimer = {};
}

// Only an unknown weapon gives no result. Missing rarity data leaves an empty rarity name and
// white colours, and a missing upgrade leaves the unlock price at 0, which StartProgress shows as
// a full bar.
std::optional<DroppedCardInfo> DroppedCardPanel::ReadFromWeaponsController(Strandfire::WeaponType type) {
    const Strandfire::WeaponData* weapon = Strandfire::WeaponsController::GetWeaponData(type);
    if (weapon == nullptr) return std::nullopt;
    DroppedCardInfo info;
    info.weaponName = weapon->name;
    info.icon = weapon->icon;
    if (const Strandfire::RarityData* rarity = Strandfire::WeaponsController::GetRarityData(weapon->rarity)) {
        info.rarityName = rarity->name;
        info.rarityMainColor = rarity->mainColor;
        info.rarityTextColor = rarity->textColor;
    }
    info.cardsAmount = weapon->CardsAmount();
    if (const auto* upgrade = Strandfire::WeaponsController::GetWeaponUpgrade(type))
        info.cardsToUnlock = upgrade->GetUpgradeCost(1);
    return info;
}

void DroppedCardPanel::Initialise(Strandfire::WeaponType type) {
    StopProgress();
    weaponType = type;
    // The source handed over by the page is asked first, and the weapons controller only when that
    // source is unset or has no answer.
    std::optional<DroppedCardInfo> info = sources.GetCardInfo ? sources.GetCardInfo(type) : std::nullopt;
    if (!info) info = ReadFromWeaponsController(type);
    if (!info) {
        Engine::Log::ErrorF("[UI Complete]: No weapon of type {} for its dropped card", static_cast<int>(type));
        // The default info still runs through the code below, so the name, picture and colours of
        // the card's previous weapon are overwritten.
        info = DroppedCardInfo{};
    }
    currentCardsAmount = info->cardsAmount;
    cardsToUnlock = info->cardsToUnlock;
    if (titleText != nullptr) titleText->text = LangString(info->weaponName);
    if (weaponPreviewImage != nullptr) weaponPreviewImage->sprite = info->icon;
    if (rarityText != nullptr) {
        rarityText->text = LangString(info->rarityName);
        rarityText->color = info->rarityTextColor;
    }
    if (weaponBackgroundImage != nullptr) weaponBackgroundImage->color = info->rarityMainColor;
    SetActive(newRibbonObject, false);
    // Nothing shows progress until the card has faded in.
    SetActive(progressPanelObject, false);
}

// The bar pops from 0.8 to full scale in 0.15 seconds, while the fill waits 0.1 seconds and then
// runs for 0.4. If the card unlocks, another 0.5 seconds pass before the equip button replaces the
// bar, about one second after the start.
void DroppedCardPanel::StartProgress() {
    StopProgress();
    // All four parts are set each time, because an earlier run may have ended with the equip
    // button or the equipped mark in place of the bar.
    SetActive(progressPanelObject, true);
    SetActive(progressFillbarObject, true);
    SetActive(progressEquipButtonObject, false);
    SetActive(progressEquipedObject, false);
    if (progressFillbarText != nullptr)
        progressFillbarText->text = fmt::format("{}/{}", currentCardsAmount, cardsToUnlock);

    if (progressFillbarObject != nullptr) {
        Engine::Transform& bar = progressFillbarObject->GetTransform();
        bar.SetLocalScale(Engine::Vector3(BarStartScale, BarStartScale, 1.0f));
        barScale = GetRuntime().Tweens().Scale(bar, Engine::Vector3(1.0f), BarPopSeconds).SetEase(Engine::Ease::Type::BackOut);
    }
    // A weapon without an unlock price is as good as unlocked: the bar shows full.
    const float progress = cardsToUnlock > 0 ? static_cast<float>(currentCardsAmount) / static_cast<float>(cardsToUnlock)
                                             : 1.0f;
    // Compares the counts themselves, not the fraction. With 3 of 5 cards the bar fills to 0.6 and
    // no button follows; with 7 of 5 the fraction is 1.4, the bar is clamped to 1 and the card
    // unlocks, while the caption still reads 7/5.
    const bool unlocks = currentCardsAmount >= cardsToUnlock;
    // Kept as one callback because it runs either when the fill tween completes or directly when
    // there is no fill image. It holds its own copy of the unlock result, taken at the start of
    // this run.
    auto afterFill = [this, unlocks] {
        if (!unlocks) return;
        equipTimer = GetRuntime().Timers().After(
            EquipDelaySeconds, Engine::TimeBase::Game,
            [this] {
                // The timer has fired, so its handle is cleared and StopProgress has nothing left
                // to cancel.
                equipTimer = {};
                SetActive(progressFillbarObject, false);
                SetActive(progressEquipButtonObject, true);
            },
            this);
    };
    if (progressFillbarImage != nullptr) {
        progressFillbarImage->fillAmount = 0.0f;
        barFill = UiTweens::ImageFill(*progressFillbarImage, std::clamp(progress, 0.0f, 1.0f), FillSeconds)
                      .SetDelay(FillDelaySeconds)
                      .OnComplete(afterFill);
    } else {
        // No tween will report completion without a fill image, so the wait for the equip button
        // starts at once.
        afterFill();
    }
}

// Reached from the button's click and also open to other callers. The choice goes to the page's
// callback if one is set, otherwise to the weapons controller, and in both cases the equipped mark
// then takes the button's place.
void DroppedCardPanel::Equip() {
    if (sources.SelectWeapon) {
        sources.SelectWeapon(weaponType);
    } else {
        Strandfire::WeaponsController::SelectWeapon(weaponType);
    }
    SetActive(progressEquipButtonObject, false);
    SetActive(progressEquipedObject, true);
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
}

}  // namespace Kelvarin
