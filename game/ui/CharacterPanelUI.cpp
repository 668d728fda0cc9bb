/*
 * Keeps one character's panel in step with the character's state. Initialise binds the widgets and
 * ends in Redraw, which either draws the lock and stops or goes on to power, steps and the buy
 * button. Clicks must pass the page's control block before they reach the characters controller or
 * the purchase code. Redraw alone writes storedIsLocked, which lets the page tell a freshly
 * unlocked character from one already shown as open. The purchase bounce and the opening animation
 * share one tween handle, so starting either stops the other. Until Initialise has set the
 * character, Redraw and both click handlers do nothing.
 */
#include "game/ui/CharacterPanelUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradePurchase.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/ui/ModelPreview.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIGeneralPowerIndicator.h"

namespace Kelvarin {
namespace {

namespace LangKeys = Game::Language::LangKeys;

using Game::Language::Localized;

}  // namespace

// Binding comes first and Redraw last, because Redraw draws through the references and look values
// stored here. A part that is not found stays an empty reference, which is why the drawing code
// tests widget pointers before writing to them.
void CharacterPanelUI::Initialise(Strandfire::Character& item, UICharactersPanel& page, const UpgradePanelLook& panelLook,
                                  std::vector<std::string>& missing) {
    using PageLayout::FindComponent;
    using PageLayout::FindObject;
    character = &item;
    charactersPanel = &page;
    look = panelLook;
    upgradeStateActiveColor = look.upgradeStateActiveColor;
    upgradesBuyButtonActiveSprite = look.buyButtonActive;
    upgradesBuyButtonDisableSprite = look.buyButtonDisabled;
    lockedPreviewColor = look.lockedPreviewColor;

    Engine::GameObject& root = GetGameObject();
    BindBaseFrom(root, missing);

    previewImage = FindComponent<Engine::Image>(root, Paths::Preview, missing);
    // The model preview sits on the same object as the picture, so a layout without the picture
    // has no preview either, and Redraw then skips both.
    if (Engine::Image* picture = previewImage.Get()) preview = &picture->GetGameObject().AddComponent<ModelPreview>();
    titleText = FindComponent<Engine::Text>(root, Paths::Title, missing);
    mainButton = root.GetComponent<Engine::Button>();
    // This button is taken from the root itself instead of through a path lookup, so its absence
    // has to be added to the list by hand.
    if (mainButton.Get() == nullptr) missing.emplace_back("(the panel's own button)");
    if (Engine::GameObject* container = FindObject(root, Paths::Stars, missing)) starsContainer = &container->GetTransform();
    upgradesStateObject = FindObject(root, Paths::UpgradesState, missing);
    // The first upgrade entry is the state a character starts in and needs no step: five entries
    // give four step images.
    upgradesStatesImages = BuildStepImages(FindComponent<Engine::RectTransform>(root, Paths::UpgradesSteps, missing),
                                           static_cast<int>(item.Upgrades().size()) - 1);
    // The button and its background image are two components of one object, so both lookups use
    // the same path.
    upgradesBuyButton = FindComponent<Engine::Button>(root, Paths::BuyButton, missing);
    upgradesBuyButtonImage = FindComponent<Engine::Image>(root, Paths::BuyButton, missing);
    upgradesBuyCurrencyImage = FindComponent<Engine::Image>(root, Paths::BuyCurrency, missing);
    upgradesBuyButtonText = FindComponent<Engine::Text>(root, Paths::BuyPrice, missing);
    upgradesText = FindComponent<Engine::Text>(root, Paths::BuyLabel, missing);
    upgradesMaxObject = FindObject(root, Paths::Max, missing);
    lockedStateObject = FindObject(root, Paths::LockedState, missing);
    lockedObject = FindObject(root, Paths::Lock, missing);
    lockedStateText = FindComponent<Engine::Text>(root, Paths::LockedText, missing);

    if (Engine::Button* buy = upgradesBuyButton.Get()) {
        subscriptions.push_back(buy->onClick.Subscribe([this] { OnUpgradeButtonClicked(); }));
        buy->GetGameObject().AddComponent<UIGamepadButton>().Configure(*buy, UIGamepadButtonTag::Characters);
    }
    if (Engine::Button* select = mainButton.Get()) {
        subscriptions.push_back(select->onClick.Subscribe([this] { OnSelectButtonClicked(); }));
        // This gamepad button belongs to the whole panel and is kept in a field; the one on the
        // buy button is a separate component that can be fetched from its object.
        gamepadButton = &root.AddComponent<UIGamepadButton>();
        gamepadButton.Get()->Configure(*select, UIGamepadButtonTag::Characters);
    }
    // The first draw also sets storedIsLocked, so a character that is already unlocked at this
    // point does not count as new.
    Redraw();
}

// The click handlers and the tween's completion callback capture this, so they are dropped here to
// keep them from running on a destroyed panel.
void CharacterPanelUI::OnDestroy() {
    subscriptions.clear();
    animation.Kill();
}

// Without a character this falls back to Character_01, so the result alone does not show whether
// the panel has been initialised.
Strandfire::CharacterType CharacterPanelUI::ItemKey() const {
    return character != nullptr ? character->Type() : Strandfire::CharacterType::Character_01;
}

bool CharacterPanelUI::IsUnlocked() const { return character != nullptr && character->IsUnlocked(); }

bool CharacterPanelUI::IsItemSelected() const { return character != nullptr && character->IsSelected(); }

bool CharacterPanelUI::IsNewCharacterOpened() const { return storedIsLocked && IsUnlocked(); }

// IsUnlocked also covers a null character, so it must stay the first test; the calls after it
// dereference the pointer.
bool CharacterPanelUI::IsNextUpgradeCanBePurchased() const {
    if (!IsUnlocked() || character->IsMaxUpgrade()) return false;
    const Strandfire::CharacterUpgrade* next = character->GetNextUpgrade();
    return next != nullptr && CurrenciesController::HasAmount(next->currencyType, next->price);
}

bool CharacterPanelUI::IsControlBlocked() const { return charactersPanel != nullptr && charactersPanel->IsControlBlocked(); }

// Hands the old stars back to the page before taking new ones, so repeated redraws do not pile
// them up. The early return comes after that step, which leaves a locked character with no stars
// and litStars at 0.
void CharacterPanelUI::DrawStars() {
    for (const Engine::Ref<Engine::GameObject>& star : stars) {
        if (Engine::GameObject* object = star.Get(); object != nullptr && charactersPanel != nullptr) charactersPanel->ReturnStar(*object);
    }
    stars.clear();
    litStars = 0;
    Engine::Transform* container = starsContainer.Get();
    if (container == nullptr || charactersPanel == nullptr || character == nullptr || !IsUnlocked()) return;
    const std::vector<Strandfire::CharacterStageData>& stages = character->Stages();
    const Strandfire::CharacterStageData* current = &character->GetCurrentStage();
    int currentIndex = 0;
    for (size_t i = 0; i < stages.size(); ++i) {
        // The current stage is found by address, so GetCurrentStage must return a reference into
        // this same vector, not to a copy. Without a match the index stays 0 and only the first
        // star is lit.
        if (&stages[i] == current) currentIndex = static_cast<int>(i);
    }
    for (int i = 0; i < static_cast<int>(stages.size()); ++i) {
        Engine::GameObject* star = charactersPanel->TakeStar(*container, i);
        if (star == nullptr) break;
        // Stars up to and including the current stage are lit: with three stages and the second
        // one current, currentIndex is 1, stars 0 and 1 get starColor, star 2 gets starEmptyColor,
        // and litStars ends at 2.
        if (auto* image = star->GetComponent<Engine::Image>()) image->color = i <= currentIndex ? look.starColor : look.starEmptyColor;
        stars.emplace_back(star);
        if (i <= currentIndex) ++litStars;
    }
}

void CharacterPanelUI::Redraw() {
    if (character == nullptr) return;
    const bool locked = !IsUnlocked();
    PageLayout::SetActive(lockedStateObject.Get(), locked);
    PageLayout::SetActive(lockedObject.Get(), locked);
    if (Engine::Text* title = titleText.Get()) title->text = Localized(character->Name());
    const Strandfire::CharacterStageData& stage = character->GetCurrentStage();
    if (Engine::Image* picture = previewImage.Get()) {
        picture->sprite = locked ? character->LockedSprite() : stage.previewSprite;
    }
    if (ModelPreview* model = preview.Get()) {
        // A locked character is shown as its first stage, tinted with lockedPreviewColor, so the
        // stage list must not be empty. An unlocked one gets its current stage and no tint.
        const std::string& modelTemplate = locked ? character->Stages().front().modelTemplate : stage.modelTemplate;
        model->Show(modelTemplate, ModelPreview::View::Front,
                    locked ? std::optional<Engine::Color>(lockedPreviewColor) : std::nullopt);
    }
    DrawStars();
    if (locked) {
        if (Engine::Text* text = lockedStateText.Get())
            text->text = Localized(LangKeys::Level) + " " + std::to_string(character->RequiredLevel());
        // The locked branch ends here with the upgrade block hidden, so the steps and the buy
        // button keep whatever they last showed until a redraw after the unlock.
        DrawPower(false, 0);
        PageLayout::SetActive(upgradesStateObject.Get(), false);
        storedIsLocked = true;
        return;
    }
    // Clearing the flag makes IsNewCharacterOpened false. It has to be asked before the first
    // redraw that follows an unlock, or the news is lost.
    storedIsLocked = false;
    PageLayout::SetActive(upgradesStateObject.Get(), true);
    DrawPower(true, character->GetCurrentUpgrade().stats.power);
    const bool maxed = character->IsMaxUpgrade();
    const int level = character->GetCurrentUpgradeIndex();
    // With four step images and upgrade index 2 the count passed is 2; at the last upgrade it is
    // the full number of images, 4.
    ColorSteps(upgradesStatesImages, maxed ? static_cast<int>(upgradesStatesImages.size()) : level, upgradeStateActiveColor,
               look.upgradeStateUnactiveColor);
    PageLayout::SetActive(upgradesMaxObject.Get(), maxed);
    if (Engine::Button* buy = upgradesBuyButton.Get()) buy->GetGameObject().SetActive(!maxed);
    if (!maxed) RedrawUpgradeButton();
}

// Refreshes only the price, currency icon, sprite and label. It repeats the lock and maximum
// checks because it is also called outside Redraw, for instance when the page opens and the wallet
// may have changed since the last draw.
void CharacterPanelUI::RedrawUpgradeButton() {
    if (character == nullptr || !IsUnlocked() || character->IsMaxUpgrade()) return;
    const Strandfire::CharacterUpgrade* next = character->GetNextUpgrade();
    if (next == nullptr) return;
    if (Engine::Image* icon = upgradesBuyCurrencyImage.Get()) look.coinIcon.ApplyTo(*icon);
    if (Engine::Text* price = upgradesBuyButtonText.Get()) price->text = CurrenciesHelper::Format(next->price);
    const bool affordable = CurrenciesController::HasAmount(next->currencyType, next->price);
    // Only the sprite tells whether the price is covered; the button is not disabled here and
    // still receives clicks.
    if (Engine::Image* image = upgradesBuyButtonImage.Get())
        (affordable ? upgradesBuyButtonActiveSprite : upgradesBuyButtonDisableSprite).ApplyTo(*image);
    if (Engine::Text* label = upgradesText.Get()) label->text = Localized(next->changeStage ? LangKeys::Evolve : LangKeys::Upgrade);
}

void CharacterPanelUI::OnPanelOpened() { RedrawUpgradeButton(); }

// selectedPanel is shared by all panels, so the old mark is removed before the new one is stored.
// Selecting the same panel again skips the removal and just shows its mark once more.
void CharacterPanelUI::Select() {
    if (CharacterPanelUI* previous = selectedPanel.Get(); previous != nullptr && previous != this) previous->SetSelectionShown(false);
    SetSelectionShown(true);
    selectedPanel = this;
    if (UIGeneralPowerIndicator* readOut = UIGeneralPowerIndicator::Instance()) readOut->UpdateText(false);
}

// Asks the controller for the selection and leaves the mark alone, which is Select's work. The
// sound comes before the lock test, so a locked panel still clicks audibly but selects nothing.
void CharacterPanelUI::OnSelectButtonClicked() {
    if (IsControlBlocked() || character == nullptr || IsItemSelected()) return;
    Engine::AudioSystem::Get(GetRuntime()).Play(UICharactersPanel::ButtonSound);
    if (IsUnlocked()) Strandfire::CharactersController::SelectCharacter(character->Type());
}

void CharacterPanelUI::OnUpgradeButtonClicked() {
    if (IsControlBlocked() || character == nullptr || !IsUnlocked() || character->IsMaxUpgrade()) return;
    // The address of the stage is kept to compare after the purchase: the same address means the
    // look did not change.
    const Strandfire::CharacterStageData* stageBefore = &character->GetCurrentStage();
    const bool bought = Strandfire::UpgradePurchase::BuyNextCharacterUpgrade(character->Type(), true);
    if (!bought) return;
    // A new stage arrives with its own animation on the model in play; an upgrade that keeps the
    // look is shown by the burst and the bounce.
    if (&character->GetCurrentStage() == stageBefore) UICharactersPanel::Links().PlayCharacterUpgradeEffect();
    Redraw();
    if (Engine::Image* picture = previewImage.Get()) {
        // The picture grows towards 1.1 in 0.15 s and the second yoyo loop brings it back, 0.3 s
        // in all; the flag drops only when both loops are done.
        isUpgradeAnimationPlaying = true;
        Engine::Transform& t = picture->GetTransform();
        animation.Kill();
        animation = GetRuntime()
                        .Tweens()
                        .Scale(t, UpgradeBounceScale, UpgradeBounceSeconds)
                        .SetEase(Engine::Ease::Type::QuadOut)
                        .SetLoops(2, Engine::LoopType::Yoyo)
                        .OnComplete([this] { isUpgradeAnimationPlaying = false; });
    }
    if (UIGeneralPowerIndicator* readOut = UIGeneralPowerIndicator::Instance()) readOut->UpdateText(true);
}

// The redraw comes first so the picture that grows in is already the unlocked one; it also clears
// storedIsLocked, so the character stops counting as new.
void CharacterPanelUI::PlayOpeningAnimation(std::function<void()> onDone) {
    Redraw();
    Engine::Image* picture = previewImage.Get();
    if (picture == nullptr) {
        // With no picture there is nothing to animate, but onDone still runs at once, so a caller
        // that waits for it can go on.
        if (onDone) onDone();
        return;
    }
    isUpgradeAnimationPlaying = true;
    Engine::Transform& t = picture->GetTransform();
    // The tween starts from the current scale, so the picture is set to zero first and then grows
    // to 1.0 over 0.6 s.
    t.SetLocalScale(Engine::Vector3(0.0f));
    animation.Kill();
    animation = GetRuntime()
                    .Tweens()
                    .Scale(t, 1.0f, OpeningAnimationSeconds)
                    .SetEase(Engine::Ease::Type::BackOutLight)
                    .OnComplete([this, onDone = std::move(onDone)] {
                        isUpgradeAnimationPlaying = false;
                        if (onDone) onDone();
                    });
}

}  // namespace Kelvarin
