/*
 * Holds the game scene's start-up and its page switches as handlers over one class-wide set of
 * links and flags. Awake collects the subsystem controllers found on the same object, and Start
 * initialises them between link calls, so Awake has to come first. After that the flow is driven
 * from outside: a level-end handler swaps pages and calls links in a fixed order, and isGameActive
 * keeps one level from ending twice. Completion takes two steps, because the level is unloaded
 * only when NotifyPageOpened reports the completion page.
 */
#include "game/startup/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/GameTracker.h"
#include "game/persistence/SaveController.h"

#include <utility>

namespace Kelvarin {

namespace {

constexpr float MenuMusicCrossFadeSeconds = 0.3f;
// The failure page has already granted a 3-second invincibility when the revive was chosen; this
// grant adds no time to it.
constexpr float WuJinReviveInvincibilityValue = 3.0f;

// Calling an empty std::function throws std::bad_function_call; the test turns an unset link into
// a no-op, so a scene can run with only some links wired.
template <typename F, typename... Args>
void Call(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}

}  // namespace

GameController::GameController(GameControllerLinks gameLinks) { links = std::move(gameLinks); }

// Replaces the whole set: a link filled in earlier through Links() is lost unless the new set
// carries it too.
void GameController::SetLinks(GameControllerLinks gameLinks) { links = std::move(gameLinks); }

void GameController::Reset() {
    instance.Reset();
    settings = nullptr;
    links = GameControllerLinks{};
    isGameActive = false;
    listensForCompletePage = false;
    listensForFailedPage = false;
}

// The interface pointer cannot tell whether its component still exists, so it is handed out only
// while the Ref stored beside it resolves.
IGameSubsystemController* GameController::Controller(ControllerSlot slot) const {
    const auto i = static_cast<size_t>(slot);
    return controllerComponents[i] ? controllers[i] : nullptr;
}

void GameController::Awake() {
    instance = Engine::Ref<GameController>(this);
    isGameActive = false;
    listensForCompletePage = false;
    listensForFailedPage = false;
    SaveController::Initialise(false, false, -1.0f);

    const std::vector<IGameSubsystemController*> found = GetGameObject().GetComponents<IGameSubsystemController>();
    // The first component that reports a slot wins, and a later one with the same slot is ignored.
    for (int i = 0; i < ControllerSlotCount; ++i) {
        const auto slot = static_cast<ControllerSlot>(i);
        for (IGameSubsystemController* c : found) {
            if (c->Slot() != slot) continue;
            controllers[static_cast<size_t>(i)] = c;
            // The interface does not derive from Component, so a cross-cast is needed to get
            // something a Ref can track.
            controllerComponents[static_cast<size_t>(i)] = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(c));
            break;
        }
        // A missing controller is only logged; start-up goes on, and InitialiseController skips
        // the empty slot.
        if (controllers[static_cast<size_t>(i)] == nullptr) {
            Engine::Log::ErrorF("Scripts Holder doesn't have {0} script added to it", ControllerTypeName(slot));
        }
    }
}

void GameController::InitialiseController(ControllerSlot slot) {
    if (IGameSubsystemController* c = Controller(slot)) c->Initialise();
}

// This order differs from the enum's: Tutorials comes second here but tenth there. The player is
// spawned after the subsystems are initialised and before the pages are created.
void GameController::Start() {
    Engine::Log::Info("GameController Start");
    Call(links.PlayMenuMusic);
    Call(links.InitialiseUiPages);
    InitialiseController(ControllerSlot::Currencies);
    InitialiseController(ControllerSlot::Tutorials);
    InitialiseController(ControllerSlot::Upgrades);
    InitialiseController(ControllerSlot::Particles);
    InitialiseController(ControllerSlot::FloatingText);
    Call(links.InitialiseGameSettings);
    Call(links.InitialiseLevelController);
    InitialiseController(ControllerSlot::Experience);
    InitialiseController(ControllerSlot::Weapons);
    InitialiseController(ControllerSlot::Characters);
    InitialiseController(ControllerSlot::Balance);
    InitialiseController(ControllerSlot::Enemies);
    InitialiseController(ControllerSlot::Buffs);
    Call(links.SpawnPlayer);
    Call(links.CreateUiPages);
    ShowPage(GamePage::MainMenu);
    Call(links.SetCameraEnemyShift, false);
    Call(links.LoadCurrentLevel);
}

void GameController::OnDestroy() {
    // A newer controller may already have taken over in its Awake; the test keeps the old one from
    // clearing it.
    if (instance.Get() == this) instance.Reset();
}

void GameController::ShowPage(GamePage page) { Call(links.ShowPage, page); }

void GameController::HidePage(GamePage page, std::function<void()> then) {
    if (links.HidePage) {
        links.HidePage(page, std::move(then));
    } else if (then) {
        // With no page system nothing would call back later, and a flow such as OnReplayLevel
        // would stop before loading its level.
        then();
    }
}

void GameController::OnGameStarted() { isGameActive = true; }

void GameController::LevelComplete() {
    if (!isGameActive) return;
    Call(links.FillCompletePage);
    // Raised before ShowPage, because a page system may report the opening from inside that call;
    // raised later, the report would be missed and the level would stay loaded.
    listensForCompletePage = true;
    Call(links.CheckWeaponUpdateState);
    HidePage(GamePage::Game);
    ShowPage(GamePage::Complete);
    Call(links.CloseFirstPlayTip);
    isGameActive = false;
}

void GameController::NotifyPageOpened(GamePage page) {
    if (listensForCompletePage && page == GamePage::Complete) {
        // Cleared first, so opening the page again does not unload a second time.
        listensForCompletePage = false;
        Call(links.UnloadLevel);
    }
    if (listensForFailedPage && page == GamePage::GameOver) listensForFailedPage = false;
}

void GameController::OnLevelCompleteClosed() {
    HidePage(GamePage::Complete, [] {
        if (links.NeedCharacterSuggestion && links.NeedCharacterSuggestion()) {
            ShowPage(GamePage::CharacterSuggestion);
        } else {
            ShowMainMenuAfterLevelComplete();
        }
    });
}

void GameController::OnCharacterSugessionClosed() { ShowMainMenuAfterLevelComplete(); }

void GameController::ShowMainMenuAfterLevelComplete() {
    Call(links.CrossFadeToMenuMusic, MenuMusicCrossFadeSeconds);
    Call(links.SetCameraEnemyShift, false);
    Call(links.ActivateMenuCamera);
    ShowPage(GamePage::MainMenu);
    Call(links.GainCompletedLevelXp);
    // Saved after the experience grant, so that the save can include it.
    SaveController::Save(true);
    Call(links.LoadCurrentLevel);
}

void GameController::OnLevelExit() { isGameActive = false; }

void GameController::ShowGameOverAfterHud() {
    HidePage(GamePage::Game, [] {
        ShowPage(GamePage::GameOver);
        listensForFailedPage = true;
    });
}

void GameController::OnLevelFailded() {
    if (!isGameActive) return;
    ShowGameOverAfterHud();
    Call(links.OnLevelFailed);
    Call(links.CloseFirstPlayTip);
    isGameActive = false;
}

// Neither tests nor clears isGameActive, so a later OnLevelFailded for the same level still passes
// its check.
void GameController::OnLevelFirstFailed() { ShowGameOverAfterHud(); }

void GameController::OnReplayLevel() {
    isGameActive = true;
    Call(links.CrossFadeToMenuMusic, MenuMusicCrossFadeSeconds);
    Call(links.SetCameraEnemyShift, false);
    Call(links.ActivateMenuCamera);
    // Unloading happens at once, while loading waits until the failure page is hidden.
    Call(links.UnloadLevel);
    HidePage(GamePage::GameOver, [] {
        Call(links.LoadCurrentLevel);
        ShowPage(GamePage::MainMenu);
    });
}

void GameController::OnRevive() {
    // OnLevelFailded cleared the flag; without this the revived level could neither complete nor
    // fail.
    isGameActive = true;
    HidePage(GamePage::GameOver, [] {
        Call(links.ReviveCharacter);
        ShowPage(GamePage::Game);
        GameTracker::TrackerEvent("level_revive");
    });
}

void GameController::OnWuJinRevive() {
    isGameActive = true;
    HidePage(GamePage::GameOver, [] {
        ShowPage(GamePage::Game);
        Call(links.AddBuffer, Buffer::PlayerBuffer{.bufferType = Buffer::BufferType::WuDi,
                                                   .value = WuJinReviveInvincibilityValue,
                                                   .duration = 0});
        Call(links.ReceiveWuJin);
        Call(links.OnPlayerReceiveInWuJin);
        GameTracker::TrackerEvent("level_revive_wujin");
    });
}

}  // namespace Kelvarin
