#pragma once
// The game scene's owner of the subsystem controllers: it initialises the save system when its
// object is created, initialises everything in the fixed start-up order before its first frame,
// and switches the pages at the end of a level (complete, failed, revive, replay).
//
// The subsystem controllers are components on the same object implementing
// IGameSubsystemController; the level flow, pages, camera and the rest are reached through
// GameControllerLinks. State is class-wide; a new game controller (a new game scene) and Reset
// start it over.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/startup/GameControllerLinks.h"
#include "game/core/IGameSubsystemController.h"

#include <array>

namespace Kelvarin::LevelSystem {
class GameSettings;
}

namespace Kelvarin {

class GameController final : public Engine::Behaviour {
public:
    GameController() = default;
    explicit GameController(GameControllerLinks gameLinks);

    [[nodiscard]] static GameController* Instance() { return instance.Get(); }

    // The game settings everyone reads (borrowed; set by the start-up wiring).
    [[nodiscard]] static LevelSystem::GameSettings* Settings() { return settings; }
    static void SetSettings(LevelSystem::GameSettings* gameSettings) { settings = gameSettings; }

    [[nodiscard]] static GameControllerLinks& Links() { return links; }
    static void SetLinks(GameControllerLinks gameLinks);

    // A level is being played and has not ended.
    [[nodiscard]] static bool IsGameActive() { return isGameActive; }

    // The controller found for a slot when the object was created (null when missing).
    [[nodiscard]] IGameSubsystemController* Controller(ControllerSlot slot) const;

    // --- page flow
    static void OnGameStarted();
    // Shows the completion page; only while a level is active.
    static void LevelComplete();
    static void OnLevelCompleteClosed();
    static void OnCharacterSugessionClosed();
    static void OnLevelExit();
    // Shows the failure page; only while a level is active.
    static void OnLevelFailded();
    // The endless mode's first death: the same page switch, the level stays active.
    static void OnLevelFirstFailed();
    static void OnReplayLevel();
    static void OnRevive();
    static void OnWuJinRevive();
    // The page system reports every page that finished opening here.
    static void NotifyPageOpened(GamePage page);

    // Forgets the class-wide state (tests, a new launch).
    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void ShowMainMenuAfterLevelComplete();
    static void ShowPage(GamePage page);
    // Runs `then` once `page` is hidden (at once when no page system is linked).
    static void HidePage(GamePage page, std::function<void()> then = {});
    static void ShowGameOverAfterHud();
    void InitialiseController(ControllerSlot slot);

    std::array<Engine::Ref<Engine::Component>, ControllerSlotCount> controllerComponents;
    std::array<IGameSubsystemController*, ControllerSlotCount> controllers{};

    static inline Engine::Ref<GameController> instance;
    static inline LevelSystem::GameSettings* settings = nullptr;
    static inline GameControllerLinks links;
    static inline bool isGameActive = false;
    static inline bool listensForCompletePage = false;
    static inline bool listensForFailedPage = false;
};

}  // namespace Kelvarin
