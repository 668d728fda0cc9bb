/*
 * Builds the in-level HUD from its layout and drives it until the player leaves for the menu. Bind
 * resolves the layout objects, sets up the pool of room indicators and wires the buttons; values
 * then arrive through the setters, many of them by way of the hooks filled in ConnectLevelHooks.
 * The pause handlers steer the runtime's time scale, and leaving a level is split in two around
 * the closing curtain. Links, banner and progression strip are also kept class-wide, so the HUD
 * built last is the one that static callers reach. The links have to be filled before Initialise
 * uses them.
 */
#include "game/ui/UIGame.h"
#include "game/ui/PageLayout.h"

#include "engine/content/JsonFile.h"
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
#include "game/analytics/GameTracker.h"
#include "game/core/UiTweens.h"
#include "game/level/LevelController.h"
#include "game/level/LevelHooks.h"
#include "game/level/WuJinSaveData.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/GameData.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIRoomIndicator.h"

#include <fmt/format.h>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;
using PageLayout::FindObject;
using PageLayout::SetActive;

namespace LangKeys = Game::Language::LangKeys;
using Game::Language::MultiLanguageManager;

// Falls back to the key itself, both when no language manager exists and as the second argument of
// the lookup, so a caption shows its raw key instead of a blank.
std::string LangString(std::string_view key) {
    if (const auto* languages = MultiLanguageManager::TryInstance()) return languages->GetLangString(key, key);
    return std::string(key);
}

// Tests the function first because calling an empty std::function throws; an unfilled hand-over is
// skipped and the steps after it still run.
void Call(const std::function<void()>& link) {
    if (link) link();
}

}  // namespace

UIGame* UIGame::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIGame>(description, parent, "[UI Game]",
                                       [&](auto& page, Engine::GameObject& root) { page.Bind(root, description); });
}

UIGame* UIGame::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIGame>(filePath, parent, "[UI Game]");
}

// Clears only the class-wide state. A page that is still alive keeps its objects and
// subscriptions, but its later calls go through the emptied links.
void UIGame::Reset() {
    links = UIGameLinks();
    firstTipStatic = nullptr;
    levelProgressionPanelStatic = nullptr;
}

// Collects each path it cannot resolve in one list instead of stopping, so a layout with gaps
// still gives a page. The references stay null for those objects, which is why the other methods
// test them before use.
void UIGame::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    joystick = FindComponent<Engine::RectTransform>(root, Paths::Joystick, missing);
    floatingTextHolder = FindComponent<Engine::RectTransform>(root, Paths::FloatingTextHolder, missing);
    areaText = FindComponent<Engine::Text>(root, Paths::AreaText, missing);
    timerFrame = FindObject(root, Paths::TimerFrame, missing);
    currentTimer = FindComponent<Engine::Text>(root, Paths::CurrentTimer, missing);
    levelProgressionPanel = FindObject(root, Paths::LevelProgressionPanel, missing);
    // The strip's component is added here in code and gets its parts through Configure; without
    // the panel object neither the component nor its parts are looked up, and progressionPanel
    // stays null.
    if (Engine::GameObject* panelObject = levelProgressionPanel.Get()) {
        LevelProgressionPanel::Parts parts;
        parts.levelPreviewContainer = FindComponent<Engine::RectTransform>(root, Paths::LevelPreviewContainer, missing);
        parts.currentWorldObject = FindObject(root, Paths::CurrentWorld, missing);
        parts.currentWorldImage = FindComponent<Engine::Image>(root, Paths::CurrentWorld, missing);
        parts.nextWorldObject = FindObject(root, Paths::NextWorld, missing);
        parts.nextWorldImage = FindComponent<Engine::Image>(root, Paths::NextWorld, missing);
        parts.arrowRectTransform = FindComponent<Engine::RectTransform>(root, Paths::LevelArrow, missing);
        LevelProgressionPanel& panel = panelObject->AddComponent<LevelProgressionPanel>();
        panel.Configure(parts);
        progressionPanel = &panel;
    }
    firstTip = FindObject(root, Paths::FirstTip, missing);
    if (Engine::GameObject* tip = firstTip.Get()) {
        firstTipCanvasGroup = tip->GetComponent<Engine::CanvasGroup>();
        if (firstTipCanvasGroup.Get() == nullptr) missing.push_back(std::string(Paths::FirstTip) + " (its canvas group)");
        Engine::Transform& tipTransform = tip->GetTransform();
        // The child count is checked before the first child is taken, so a banner without children
        // is listed as missing its text.
        Engine::Text* text = tipTransform.ChildCount() > 0
                                 ? tipTransform.GetChild(0).GetGameObject().GetComponentInChildren<Engine::Text>(true)
                                 : nullptr;
        if (text == nullptr) missing.push_back(std::string(Paths::FirstTip) + " (a text in its first child)");
        firstTipText = text;
    }
    if (Engine::GameObject* holder = FindObject(root, Paths::RoomsHolder, missing)) roomsHolder = &holder->GetTransform();
    fadeImage = FindComponent<Engine::Image>(root, Paths::FadeImage, missing);
    coinsText = FindComponent<Engine::Text>(root, Paths::CoinsText, missing);
    pauseButton = FindComponent<Engine::Button>(root, Paths::PauseButton, missing);
    pausePanelObject = FindObject(root, Paths::PausePanel, missing);
    pausePanelCanvasGroup = FindComponent<Engine::CanvasGroup>(root, Paths::PausePanel, missing);
    pauseResumeButton = FindComponent<Engine::Button>(root, Paths::PauseResumeButton, missing);
    pauseExitButton = FindComponent<Engine::Button>(root, Paths::PauseExitButton, missing);
    currentDamageText = FindComponent<Engine::Text>(root, Paths::CurrentDamageText, missing);
    currentHpText = FindComponent<Engine::Text>(root, Paths::CurrentHpText, missing);
    invincibleFrame = FindObject(root, Paths::InvincibleFrame, missing);
    currentInvincibleText = FindComponent<Engine::Text>(root, Paths::CurrentInvincibleText, missing);
    movingSpeedFrame = FindObject(root, Paths::MovingSpeedFrame, missing);
    currentMovingSpeedText = FindComponent<Engine::Text>(root, Paths::CurrentMovingSpeedText, missing);

    // Fixed words of the layout follow the player's language; a key without a text keeps the layout's own words.
    {
        std::vector<std::string> labelErrors;
        // Has to run before the loop that logs the missing paths, because it adds its own
        // unresolved label paths to the same list.
        PageLayout::LocalizeLabels(root, description, missing, labelErrors);
        for (const std::string& error : labelErrors) Engine::Log::ErrorF("[UI Game]: {}", error);
    }

    // The contains test must come first: on a const json object, operator[] with an absent key is
    // undefined behaviour.
    if (description.contains("roomIndicator") && description["roomIndicator"].is_object() && roomsHolder.Get()) {
        // Copied into the member before the pool is made, since MakeRoomIndicator reads it each
        // time the pool asks for an object, which can be long after the description is gone.
        roomIndicatorTemplate = description["roomIndicator"];
        const std::string name = roomIndicatorTemplate.value("name", std::string("RoomIndicator"));
        roomIndicatorsPool = std::make_unique<Engine::ObjectPool>(
            name, [this]() -> Engine::GameObject& { return MakeRoomIndicator(); }, RoomIndicatorPoolSize, true,
            roomsHolder.Get());
    } else {
        Engine::Log::Error("[UI Game]: $.roomIndicator: missing (or no rooms holder); the level shows no rooms");
    }

    for (const std::string& path : missing)
        Engine::Log::ErrorF("[UI Game]: The layout has no usable object at \"{}\"", path);

    // Each subscription is kept in the page's list because its callback captures this; OnDestroy
    // empties the list so that no click reaches a destroyed page. A missing button is passed over.
    auto onClick = [this](Engine::Button* button, void (UIGame::*handler)()) {
        if (button != nullptr)
            subscriptions.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    onClick(pauseButton.Get(), &UIGame::OnPauseButtonClicked);
    onClick(pauseResumeButton.Get(), &UIGame::OnPauseResumeButtonClicked);
    onClick(pauseExitButton.Get(), &UIGame::OnPauseExitButtonClicked);
    auto tag = [](Engine::Button* button, UIGamepadButtonTag group) {
        if (button != nullptr) button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, group);
    };
    tag(pauseButton.Get(), UIGamepadButtonTag::Game);
    tag(pauseResumeButton.Get(), UIGamepadButtonTag::Pause);
    tag(pauseExitButton.Get(), UIGamepadButtonTag::Pause);

    // Overwrites what an earlier HUD stored here, so static callers such as CloseFirstPlayGameTip
    // act on the newest page.
    firstTipStatic = firstTip.Get();
    levelProgressionPanelStatic = progressionPanel.Get();
    // Starts in the classic arrangement, with caption and rooms but no clock; ShowTopContent
    // changes it for the other game type.
    SetActive(timerFrame.Get(), false);
    SetActive(areaText.Get() != nullptr ? &areaText.Get()->GetGameObject() : nullptr, true);
    SetActive(roomsHolder.Get() != nullptr ? &roomsHolder.Get()->GetGameObject() : nullptr, true);
}

// Factory for the pool. It has to return a reference, so when the template yields no root it
// creates a bare object instead; that one has no mark, which is logged, and its indicator is
// configured with null.
Engine::GameObject& UIGame::MakeRoomIndicator() {
    Engine::UiLayoutResult built = Engine::UiLayout::Build(roomIndicatorTemplate, roomsHolder.Get());
    for (const std::string& error : built.errors) Engine::Log::ErrorF("[UI Game]: $.roomIndicator{}", error);
    Engine::GameObject& object =
        built.root != nullptr ? *built.root : Engine::GameObject::Create("RoomIndicator", roomsHolder.Get());
    Engine::Transform* mark = object.GetTransform().Find(Paths::RoomComplete);
    if (mark == nullptr) Engine::Log::ErrorF("[UI Game]: The room indicator has no \"{}\" object", Paths::RoomComplete);
    object.AddComponent<UIRoomIndicator>().Configure(mark != nullptr ? &mark->GetGameObject() : nullptr);
    return object;
}

// Null is accepted: the show then skips the reveal, and the pause exit runs its second half at
// once instead of waiting for a curtain.
void UIGame::SetBlackFade(BlackFadeBehavior* curtain) { blackFade = curtain; }

void UIGame::Initialise() {
    if (Engine::RectTransform* area = joystick.Get(); area != nullptr && links.InitialiseJoystick) {
        // Without a page controller the joystick is still initialised, with a null canvas.
        const UIController* pages = Controller();
        links.InitialiseJoystick(*area, pages != nullptr ? pages->GetCanvas() : nullptr);
    }
    if (LevelProgressionPanel* panel = progressionPanel.Get()) panel->Initialise();
    ResetStatLabels();
}

void UIGame::OnDestroy() {
    subscriptions.clear();
    // The banner timer and both fades have callbacks or targets tied to this page, so they are
    // stopped before it goes away.
    GetRuntime().Timers().Cancel(bannerTimer);
    bannerFade.Kill();
    pauseFade.Kill();
    roomIndicators.clear();
    // Cleared only when they still point at this page's objects; if a newer HUD has been built,
    // the references belong to it and must survive.
    if (firstTipStatic.Get() == firstTip.Get()) firstTipStatic = nullptr;
    if (levelProgressionPanelStatic.Get() == progressionPanel.Get()) levelProgressionPanelStatic = nullptr;
}

void UIGame::PlayShowAnimation() {
    Call(links.HidePowerOverlay);
    if (Engine::Button* button = pauseButton.Get()) button->GetGameObject().SetActive(true);
    // The page counts as open at once, before the curtain has finished sliding away.
    ReportPageOpened();
    if (BlackFadeBehavior* curtain = blackFade.Get()) curtain->SlideReveal(true);
    Call(links.HideMenuBackground);
}

void UIGame::PlayHideAnimation() {
    Call(links.HideBanner);
    Call(links.HidePowerOverlay);
    ReportPageClosed();
}

// Goes through the buttons' own Click, so a back press runs the same handlers as a tap, and
// returns false when the needed button is missing.
bool UIGame::OnBackPressed() {
    // The pause button's twin: back opens the pause panel, and back on the open panel resumes.
    Engine::GameObject* panel = pausePanelObject.Get();
    if (panel != nullptr && panel->ActiveSelf()) {
        Engine::Button* resume = pauseResumeButton.Get();
        return resume != nullptr && resume->Click();
    }
    Engine::Button* pause = pauseButton.Get();
    return pause != nullptr && pause->Click();
}

// Classic only switches the top row and returns. Any other type swaps caption and rooms for the
// clock and shows the banner: held for 1 second, faded over 0.5, then switched off. Level 3 gives
// the first phrase, "3", then the second phrase.
void UIGame::ShowTopContent(GameType gameType, int level) {
    Engine::GameObject* caption = areaText.Get() != nullptr ? &areaText.Get()->GetGameObject() : nullptr;
    Engine::GameObject* rooms = roomsHolder.Get() != nullptr ? &roomsHolder.Get()->GetGameObject() : nullptr;
    if (gameType == GameType::Classic) {
        SetActive(timerFrame.Get(), false);
        SetActive(caption, true);
        SetActive(rooms, true);
        return;
    }
    SetActive(timerFrame.Get(), true);
    SetActive(caption, false);
    SetActive(rooms, false);
    SetActive(levelProgressionPanel.Get(), false);

    Engine::GameObject* banner = firstTip.Get();
    if (banner == nullptr) return;
    if (Engine::Text* text = firstTipText.Get()) {
        text->text =
            fmt::format("{} {} {}", LangString(LangKeys::LargeWaveOfTier), level, LangString(LangKeys::MonstersApproaching));
    }
    Engine::TimerService& timers = GetRuntime().Timers();
    // A second call while a banner is up restarts it: the old timer would otherwise hide the new
    // banner too early, and a fade cut short leaves a partial alpha, hence the reset to 1.
    timers.Cancel(bannerTimer);
    bannerFade.Kill();
    if (Engine::CanvasGroup* group = firstTipCanvasGroup.Get()) group->alpha = 1.0f;
    banner->SetActive(true);
    bannerTimer = timers.After(
        BannerHoldSeconds, Engine::TimeBase::Game,
        [this] {
            // Fetched again because the group may have gone during the hold; the banner is then
            // switched off without a fade.
            Engine::CanvasGroup* group = firstTipCanvasGroup.Get();
            if (group == nullptr) {
                HideBannerNow();
                return;
            }
            bannerFade = UiTweens::CanvasGroupAlpha(*group, 0.0f, BannerFadeSeconds).OnComplete([this] {
                HideBannerNow();
            });
        },
        this);
}

// Restores full alpha after switching the banner off, so it is not left transparent for the next
// time it is activated.
void UIGame::HideBannerNow() {
    SetActive(firstTip.Get(), false);
    if (Engine::CanvasGroup* group = firstTipCanvasGroup.Get()) group->alpha = 1.0f;
}

// 125 seconds splits into 2 and 5 and gives "02:05".
std::string UIGame::FormatTime(int seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

void UIGame::UpdateTime(int seconds) {
    if (Engine::Text* text = currentTimer.Get()) text->text = FormatTime(seconds);
}

// Used for coins, damage and health. The timed read-outs bypass it and print the plain number.
std::string UIGame::Format(int value) const {
    return links.FormatNumber ? links.FormatNumber(value) : std::to_string(value);
}

void UIGame::UpdateCoinsText(int amount) {
    if (Engine::Text* text = coinsText.Get()) text->text = Format(amount);
}

void UIGame::InitRoomsUI(int roomsCount) {
    // These plain pointers refer to pooled objects, so the list is emptied before the objects go
    // back to the pool.
    roomIndicators.clear();
    if (roomIndicatorsPool) {
        roomIndicatorsPool->ReturnToPoolEverything();
        for (int i = 0; i < roomsCount; ++i) {
            Engine::GameObject* object = roomIndicatorsPool->GetPooledObject(true);
            if (object == nullptr) break;
            // The pool may hand objects out in any order; moving each to the end makes the sibling
            // order match the room order.
            object->GetTransform().SetAsLastSibling();
            auto* indicator = object->GetComponent<UIRoomIndicator>();
            if (indicator == nullptr) continue;
            roomIndicators.push_back(indicator);
            indicator->Init();
            // Tests the list size, not i, so the first usable indicator is marked even if an
            // earlier object was skipped. With a count of 0 none is marked, and the caption below
            // is still set.
            if (roomIndicators.size() == 1) indicator->SetAsReached();
        }
    }
    if (Engine::Text* text = areaText.Get()) text->text = LevelSystem::LevelController::GetCurrentAreaText();
}

void UIGame::RefreshTexts() {
    // An empty caption stays empty, so a language change does not bring up an area name where none
    // was showing.
    if (Engine::Text* text = areaText.Get(); text != nullptr && !text->text.empty()) {
        text->text = LevelSystem::LevelController::GetCurrentAreaText();
    }
}

void UIGame::UpdateReachedRoomUI(int roomReachedIndex) {
    if (roomIndicators.empty()) return;
    const int count = static_cast<int>(roomIndicators.size());
    // The second modulo keeps the index in range for negative input too. With 3 indicators, 4
    // gives 1, and -1 gives (-1 + 3) % 3 = 2.
    const int index = ((roomReachedIndex % count) + count) % count;
    roomIndicators[static_cast<size_t>(index)]->SetAsReached();
}

void UIGame::SetCurrentDamageText(int value) {
    if (Engine::Text* text = currentDamageText.Get()) text->text = Format(value);
}

void UIGame::SetCurrentHpText(int value) {
    if (Engine::Text* text = currentHpText.Get()) text->text = Format(value);
}

namespace {

// A countdown of 2, 1, 0 shows "2", then "1", then hides the frame with "1" still in the text.
void SetTimedReadOut(Engine::Text* text, Engine::GameObject* frame, int value) {
    if (value > 0) {
        if (text != nullptr) text->text = std::to_string(value);
        SetActive(frame, true);
    } else {
        SetActive(frame, false);
    }
}

}  // namespace

void UIGame::SetCurrentInvincibleText(int value) {
    SetTimedReadOut(currentInvincibleText.Get(), invincibleFrame.Get(), value);
}

void UIGame::SetCurrentMovingSpeedText(int value) {
    SetTimedReadOut(currentMovingSpeedText.Get(), movingSpeedFrame.Get(), value);
}

void UIGame::ResetStatLabels() {
    // The casts drop the fraction, so 99.9 health reads as 99.
    if (links.GetMaxHealth) SetCurrentHpText(static_cast<int>(links.GetMaxHealth()));
    if (links.GetFirstGunDamage) {
        if (const std::optional<float> damage = links.GetFirstGunDamage())
            SetCurrentDamageText(static_cast<int>(*damage));
    }
    SetCurrentInvincibleText(0);
    SetCurrentMovingSpeedText(0);
}

void UIGame::ConnectLevelHooks(LevelSystem::LevelHooks& hooks) {
    // The hooks hold a Ref, not this, because they can outlive the page; each one checks it on
    // every call. Connecting another page replaces all five entries.
    Engine::Ref<UIGame> page = this;
    hooks.HudSetCoins = [page](int coins) {
        if (UIGame* hud = page.Get()) hud->UpdateCoinsText(coins);
    };
    hooks.HudInitRooms = [page](int roomsCount) {
        if (UIGame* hud = page.Get()) hud->InitRoomsUI(roomsCount);
    };
    hooks.HudSetRoomReached = [page](int roomReachedIndex) {
        if (UIGame* hud = page.Get()) hud->UpdateReachedRoomUI(roomReachedIndex);
    };
    hooks.HudSetTime = [page](int seconds) {
        if (UIGame* hud = page.Get()) hud->UpdateTime(seconds);
    };
    hooks.HudResetStatLabels = [page] {
        if (UIGame* hud = page.Get()) hud->ResetStatLabels();
    };
}

void UIGame::SetTimeScale(float scale) { GetRuntime().SetTimeScale(scale); }

void UIGame::OnPauseButtonClicked() {
    // Time stops before the panel is looked up, so the game freezes on the click and not at the
    // end of the fade.
    SetTimeScale(0.0f);
    UIGamepadButton::EnableTag(UIGamepadButtonTag::Pause);
    Engine::GameObject* panel = pausePanelObject.Get();
    if (panel == nullptr) return;
    panel->SetActive(true);
    // A resume fade may still be running, and its completion would switch the freshly opened panel
    // off again.
    pauseFade.Kill();
    if (Engine::CanvasGroup* group = pausePanelCanvasGroup.Get()) {
        group->alpha = 0.0f;
        // Unscaled, because the time scale is now 0 and a fade in game time would never advance.
        pauseFade = UiTweens::CanvasGroupAlpha(*group, 1.0f, PauseFadeSeconds).SetUnscaled();
    }
}

void UIGame::OnPauseResumeButtonClicked() {
    const bool active = links.IsGameActive();
    // With no active game the click changes nothing: the panel stays open and the time scale stays
    // as it was.
    if (!active) return;
    SetTimeScale(1.0f);
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Pause);
    pauseFade.Kill();
    if (Engine::CanvasGroup* group = pausePanelCanvasGroup.Get()) {
        // Play resumes at once while the panel fades for 0.3 seconds; the object is switched off
        // only at the end so the fade can be seen.
        pauseFade = UiTweens::CanvasGroupAlpha(*group, 0.0f, PauseFadeSeconds).SetUnscaled().OnComplete([this] {
            SetActive(pausePanelObject.Get(), false);
        });
    } else {
        SetActive(pausePanelObject.Get(), false);
    }
}

// First half of leaving a level: report it, store an endless run if the character lives, hide the
// page and close the curtain. The run is stored before OnLevelExit and UnloadLevel, while the
// level is still loaded. The time scale is not touched here, so an exit from the pause panel
// leaves it at 0 for OnCurtainClosedAfterExit to restore.
void UIGame::OnPauseExitButtonClicked() {
    using LevelSystem::LevelController;
    if (LevelController::IsWuJinLevel()) {
        GameTracker::TrackerEvent(WuJinLevelExitEvent);
        // A dead character's run is over: nothing to resume. Storing it pays its coins so far.
        const bool dead = links.IsCharacterDead && links.IsCharacterDead();
        if (!dead) {
            LevelController::StoreWuJinRun(links.GetActiveBuffers ? links.GetActiveBuffers()
                                                                  : std::vector<Buffer::PlayerBuffer>{});
        }
    } else {
        GameTracker::TrackerEvent(LevelExitEvent);
    }

    links.OnLevelExit();
    if (UIController* pages = Controller()) pages->HidePage<UIGame>();
    Call(links.DisableItemDrops);

    // Unloading and the switch to the menu wait for the curtain's callback, so they happen out of
    // sight. Without a curtain the same steps run straight through, with the second half last.
    if (BlackFadeBehavior* curtain = blackFade.Get()) {
        curtain->SlideHide(false, [this] { OnCurtainClosedAfterExit(); });
        CloseFirstPlayGameTip();
        Call(links.CloseWudi);
    } else {
        CloseFirstPlayGameTip();
        Call(links.CloseWudi);
        OnCurtainClosedAfterExit();
    }
}

// Second half of the exit. The old level is unloaded first, the menu is shown and the current
// level rebuilt, and only then is the curtain drawn back.
void UIGame::OnCurtainClosedAfterExit() {
    Call(links.UnloadLevel);
    // Leaving bypasses the resume handler, so its clean-up is done here: time scale, gamepad
    // group, fade and panel. Otherwise the menu would run with time stopped.
    SetTimeScale(1.0f);
    UIGamepadButton::DisableTag(UIGamepadButtonTag::Pause);
    pauseFade.Kill();
    SetActive(pausePanelObject.Get(), false);
    if (links.CrossFadeToMenuMusic) links.CrossFadeToMenuMusic(MenuMusicFadeSeconds, MenuMusicFadeSeconds);
    if (links.SetCameraEnemyShift) links.SetCameraEnemyShift(false);
    Call(links.ActivateMenuCamera);
    Call(links.ShowMainMenu);
    Call(links.LoadCurrentLevel);
    if (BlackFadeBehavior* curtain = blackFade.Get()) curtain->SlideReveal(true);
}

// Static, so callers need no page pointer. It cannot reach the page's banner timer; if that is
// still pending, it runs on and ends by hiding the already hidden banner and restoring its alpha.
void UIGame::CloseFirstPlayGameTip() {
    SetActive(firstTipStatic.Get(), false);
    Call(links.ResetTutorialCanvas);
}

}  // namespace Kelvarin
