/*
 * Runs the level-complete page: it shows the collected money, experience and weapon cards, then
 * waits for the continue button. Bind wires the layout, Initialise creates the card pool, and
 * SetData has to deliver the results before PlayShowAnimation reads them. Showing starts a set of
 * tweens and a timer that reports the page as opened. Continue calls the outside links, and
 * PlayHideAnimation reports the page as closed, after the black curtain if there is one. Tweens
 * and timers are kept in members so that a new show or the page's destruction can stop them.
 */
#include "game/ui/UIComplete.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/AdManager.h"
#include "game/core/UiTweens.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/DroppedCardPanel.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;

constexpr const char* LogPrefix = "[UI Complete]";

Game::AD::AdManager& Ads() { return Game::AD::AdManager::Instance(); }

}  // namespace

UIComplete* UIComplete::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIComplete>(description, parent, LogPrefix,
                                       [&](auto& page, Engine::GameObject& root) { page.Bind(root, description); });
}

UIComplete* UIComplete::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIComplete>(filePath, parent, LogPrefix);
}

// Missing parts are collected and logged, and binding goes on; the other methods check each
// reference before use. The description has to be a JSON object, because value() throws on other
// types.
void UIComplete::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    dotsBackground = DotsBackground::Bind(description.value("dotsBackground", nlohmann::json()), root, errors);
    panelRectTransform = FindComponent<Engine::RectTransform>(root, Paths::Panel, missing);
    panelContentCanvasGroup = FindComponent<Engine::CanvasGroup>(root, Paths::PanelContent, missing);
    levelText = FindComponent<Engine::Text>(root, Paths::LevelText, missing);
    experienceGainedText = FindComponent<Engine::Text>(root, Paths::ExperienceGainedText, missing);
    moneyGainedText = FindComponent<Engine::Text>(root, Paths::MoneyGainedText, missing);
    continueButton = FindComponent<Engine::Button>(root, Paths::ContinueButton, missing);
    // The slot is optional: unlike the parts around it, its absence is not logged.
    if (Engine::Transform* slot = root.GetTransform().Find(Paths::LevelProgressionSlot)) {
        levelProgressionSlot = slot->GetGameObject().GetComponent<Engine::RectTransform>();
    }
    if (Engine::Transform* cards = root.GetTransform().Find(Paths::CardsContainer)) {
        cardsContainerTransform = cards;
    } else {
        missing.emplace_back(Paths::CardsContainer);
    }
    // Without a card template Initialise creates no pool, and the page then shows no cards.
    if (description.contains("card") && description["card"].is_object()) {
        cardTemplate = description["card"];
    } else {
        errors.emplace_back("$.card: missing; no card can be shown");
    }

    // Kept for later, because cards do not exist yet; MakeCard applies these labels to each card
    // it builds.
    if (description.contains("cardLabels") && description["cardLabels"].is_object()) cardLabels = description["cardLabels"];
    PageLayout::LocalizeLabels(root, description, missing, errors);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);

    if (Engine::Button* button = continueButton.Get()) {
        // The handler captures this, so the subscription is held in a member and dropped in
        // OnDestroy.
        subscriptions.push_back(button->onClick.Subscribe([this] { ContinueButton(); }));
        button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, UIGamepadButtonTag::Complete);
    }
}

// Factory for the card pool. It runs once per new card, so bindings, labels and the gamepad button
// are set up here, while the weapon shown is set on each use in PlayShowAnimation.
Engine::GameObject& UIComplete::MakeCard() {
    Engine::Transform* container = cardsContainerTransform.Get();
    Engine::UiLayoutResult built = Engine::UiLayout::Build(cardTemplate, container);
    for (const std::string& error : built.errors) Engine::Log::ErrorF("{}: $.card{}", LogPrefix, error);
    // The pool needs a real object back, so a failed build falls back to an empty one named
    // "Card"; Bind then lists the parts it lacks.
    Engine::GameObject& object = built.root != nullptr ? *built.root : Engine::GameObject::Create("Card", container);
    Engine::RectTransform::Ensure(object);
    auto& card = object.AddComponent<DroppedCardPanel>();
    std::vector<std::string> missing;
    card.Bind(missing);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The card layout has no usable object at \"{}\"", LogPrefix, path);
    // The card's fixed words follow the player's language, as the page's own labels do.
    for (const auto& [path, key] : cardLabels.items()) {
        Engine::Transform* found = object.GetTransform().Find(path);
        auto* label = found != nullptr ? found->GetGameObject().GetComponent<Engine::Text>() : nullptr;
        if (label != nullptr && key.is_string()) {
            PageLayout::Localize(*label, key.get<std::string>());
        } else {
            Engine::Log::ErrorF("{}: $.cardLabels.{}: no text there, or not a text key", LogPrefix, path);
        }
    }
    // The equip button shares the Complete tag with the continue button, so both are switched on
    // and off together.
    if (Engine::Button* equip = card.EquipButton())
        equip->GetGameObject().AddComponent<UIGamepadButton>().Configure(*equip, UIGamepadButtonTag::Complete);
    return object;
}

// Without a curtain, PlayHideAnimation reports the page as closed at once.
void UIComplete::SetBlackFade(BlackFadeBehavior* curtain) { blackFade = curtain; }

// Has to be set before Initialise, which passes the call on to the panel only if it is already
// known.
void UIComplete::SetLevelProgressionPanel(LevelProgressionPanel* panel) { levelProgressionPanel = panel; }

void UIComplete::Initialise() {
    if (!cardTemplate.is_null()) {
        const std::string name = cardTemplate.value("name", std::string("Card"));
        // The pool's factory captures this, so the pool must not create cards after the page is
        // gone; the page owns it through a unique_ptr.
        cardsUIPool = std::make_unique<Engine::ObjectPool>(
            name, [this]() -> Engine::GameObject& { return MakeCard(); }, 1, true, cardsContainerTransform.Get());
    }
    if (LevelProgressionPanel* panel = levelProgressionPanel.Get()) panel->Initialise();
}

// Subscriptions go first so that no click arrives during the teardown; then the running tweens and
// timers are stopped.
void UIComplete::OnDestroy() {
    subscriptions.clear();
    KillTransitions();
    shownCards.clear();
}

// Stops whatever an earlier show left running. PlayShowAnimation calls it first, so two sets of
// tweens never write to the same texts and panels.
void UIComplete::KillTransitions() {
    for (Engine::TweenCase& tween : transitions) tween.Kill();
    transitions.clear();
    Engine::TimerService& timers = GetRuntime().Timers();
    timers.Cancel(bannerTimer);
    timers.Cancel(openedTimer);
}

// Only stores the results. The labels and cards read them in PlayShowAnimation, so call this
// before the page is shown.
void UIComplete::SetData(int world, int level, int money, int experience, std::vector<Strandfire::WeaponType> cards) {
    currentWorld = world;
    currentLevel = level;
    collectedMoney = money;
    collectedExperience = experience;
    collectedCards = std::move(cards);
}

void UIComplete::UpdateExperienceLabel(int xp) {
    if (Engine::Text* text = experienceGainedText.Get()) text->text = std::to_string(xp);
}

// Pads to two digits: 5 gives "+05", 0 gives "+00" and 120 gives "+120".
std::string UIComplete::PlusText(int value) { return fmt::format("+{:02}", value); }

// Counts a label up from zero after a delay. The text is set to a plain "0" at once, so the result
// of the last level is not seen during the wait. A missing label yields an empty TweenCase, which
// the caller stores like the others.
Engine::TweenCase UIComplete::CountUp(Engine::Text* text, int to, float delaySeconds) {
    if (text == nullptr) return {};
    text->text = "0";
    // The last step lands on `to` exactly; the steps between round to whole numbers.
    return GetRuntime()
        .Tweens()
        .Float(0.0f, static_cast<float>(to), CountSeconds,
               [text](float value) { text->text = PlusText(static_cast<int>(std::lround(value))); }, text)
        .SetDelay(delaySeconds);
}

// Restarts the page from its closed look: old transitions stopped, cards back in the pool, panel
// collapsed and content transparent. Then the fades and counts start side by side, each with its
// own delay, and a timer rather than the tweens decides when the page counts as opened.
void UIComplete::PlayShowAnimation() {
    KillTransitions();
    Engine::Ref<UIComplete> page = this;
    // The callback may run after the page is destroyed, so it holds a reference and checks it
    // instead of capturing this. It hides the banner and brings it back after BannerAgainSeconds.
    Ads().ShowInterAd(PassLevelInterScene, [page] {
        UIComplete* self = page.Get();
        if (self == nullptr) return;
        Ads().HiddenBanner();
        self->bannerTimer = self->GetRuntime().Timers().After(
            BannerAgainSeconds, Engine::TimeBase::Game, [] { Ads().ShowBanner(); }, self);
    });

    dotsBackground.ApplyParams();
    // Cards go back to the pool before new ones are taken, so the same objects are reused and none
    // of the previous level stay listed.
    if (cardsUIPool) cardsUIPool->ReturnToPoolEverything();
    shownCards.clear();
    Engine::RectTransform* panel = panelRectTransform.Get();
    // The panel starts collapsed and grows only in the branch with cards.
    if (panel != nullptr) panel->SetSizeDelta({0.0f, PanelClosedHeight});
    Engine::CanvasGroup* content = panelContentCanvasGroup.Get();
    if (content != nullptr) content->alpha = 0.0f;

    if (Engine::Text* text = levelText.Get())
        text->text = fmt::format("{} {}-{}", Game::Language::Localized(Game::Language::LangKeys::Level), currentWorld, currentLevel);

    if (Engine::Image* background = dotsBackground.backgroundImage.Get())
        transitions.push_back(UiTweens::GraphicColor(*background, Engine::Color::White(), BackgroundFadeSeconds));
    if (content != nullptr)
        transitions.push_back(
            UiTweens::CanvasGroupAlpha(*content, 1.0f, ContentFadeSeconds).SetDelay(ContentFadeDelaySeconds));

    // Money and experience have separate delays, so the two counts need not start together.
    transitions.push_back(CountUp(moneyGainedText.Get(), collectedMoney, MoneyCountDelaySeconds));
    transitions.push_back(CountUp(experienceGainedText.Get(), collectedExperience, ExperienceCountDelaySeconds));

    Engine::TimerService& timers = GetRuntime().Timers();
    if (collectedCards.empty()) {
        // Nothing has to be revealed here, so this branch has its own waiting time.
        openedTimer = timers.After(OpenedWithoutCardsSeconds, Engine::TimeBase::Game, [this] { OnShowFinished(); }, this);
    } else {
        // One card is shown per weapon type, in order of first appearance: drops A, B, A give the
        // cards A, B.
        std::vector<Strandfire::WeaponType> distinct;
        for (Strandfire::WeaponType type : collectedCards) {
            if (std::find(distinct.begin(), distinct.end(), type) == distinct.end()) distinct.push_back(type);
        }
        for (size_t i = 0; i < distinct.size() && cardsUIPool; ++i) {
            Engine::GameObject* object = cardsUIPool->GetPooledObject();
            if (object == nullptr) break;
            auto* card = object->GetComponent<DroppedCardPanel>();
            if (card == nullptr) continue;
            object->GetTransform().SetParent(cardsContainerTransform.Get(), false);
            // Pooled cards keep their old place among the siblings; moving each to the end
            // restores the order of the distinct list.
            object->GetTransform().SetAsLastSibling();
            object->SetActive(true);
            // The sources are handed over before Initialise, which sets the card up for its
            // weapon.
            card->SetSources(links.Cards);
            card->Initialise(distinct[i]);
            shownCards.push_back(card);
            Engine::CanvasGroup* group = card->GetCanvasGroup();
            // A card without a canvas group cannot fade in, so its progress starts immediately
            // instead of after the fade.
            if (group == nullptr) {
                card->StartProgress();
                continue;
            }
            group->alpha = 0.0f;
            // Cards appear one after another: the first waits FirstCardDelaySeconds, the third two
            // steps longer.
            const float delay = static_cast<float>(i) * CardDelayStepSeconds + FirstCardDelaySeconds;
            // The card is pooled: the tween goes with it, and only a live card starts its progress.
            transitions.push_back(UiTweens::CanvasGroupAlpha(*group, 1.0f, CardFadeSeconds)
                                      .SetDelay(delay)
                                      .OnComplete([card] { card->StartProgress(); }));
        }
        if (panel != nullptr)
            transitions.push_back(UiTweens::SizeDelta(*panel, {0.0f, PanelOpenHeight}, PanelGrowSeconds)
                                      .SetEase(Engine::Ease::Type::BackOut));
        // The time is fixed and does not depend on the number of cards.
        openedTimer = timers.After(OpenedWithCardsSeconds, Engine::TimeBase::Game, [this] { OnShowFinished(); }, this);
    }

    if (LevelProgressionPanel* strip = levelProgressionPanel.Get()) {
        strip->PlaceIn(levelProgressionSlot.Get());
        strip->Show();
    }
    // The buttons tagged Game go off now, while the Complete ones are enabled only in
    // OnShowFinished, when the show has run its course.
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Game);
}

// Back acts as a press on the continue button, so it passes through the same checks. The result is
// that of the click, or false without a button.
bool UIComplete::OnBackPressed() {
    Engine::Button* button = continueButton.Get();
    return button != nullptr && button->Click();
}

// Runs from openedTimer, whose handle is cleared first because it has fired. Only now is the page
// reported as opened.
void UIComplete::OnShowFinished() {
    openedTimer = {};
    ReportPageOpened();
    UIGamepadButton::EnableTag(UIGamepadButtonTag::Complete);
}

void UIComplete::ContinueButton() {
    // A second tap while the curtain closes the page would close the level again (its experience
    // granted twice, the next level built twice).
    if (State() == UIPageState::Hiding) return;
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
    // The level is closed through the link before CloseWudi is called.
    links.OnLevelCompleteClosed();
    links.CloseWudi();
}

// Ends the page's part in the display: banner hidden, Complete buttons off, then the close is
// reported, either from the curtain's callback or directly.
void UIComplete::PlayHideAnimation() {
    // If the page is closed before the show has finished, the pending timer would otherwise still
    // report it as opened and enable the Complete buttons again.
    GetRuntime().Timers().Cancel(openedTimer);
    Ads().HiddenBanner();
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Complete);
    // The curtain is used only while the page is displayed. The report waits for its callback,
    // which checks that the page still exists.
    if (BlackFadeBehavior* curtain = blackFade.Get(); curtain != nullptr && IsPageDisplayed()) {
        Engine::Ref<UIComplete> page = this;
        curtain->Hide(true, [page] {
            if (UIComplete* self = page.Get()) self->ReportPageClosed();
        });
    } else {
        ReportPageClosed();
    }
}

}  // namespace Kelvarin
