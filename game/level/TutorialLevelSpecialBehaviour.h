#pragma once
// The first level's tutorial, a level hook of the designer data:
//   "specialBehaviours": [{"type": "TutorialLevelSpecialBehaviour", "tutorialId": "FirstLevel"}]
//
// Until it is finished (save record "TUTORIAL:FirstLevel"), loading the level starts play at once
// (no play button); at the start of play the room's first enemy gets the floating label
// "KILL THE ENEMY" 3 units above it and a guide line on the floor from the character, the pause
// button hides and enemy deaths no longer open the exit. When that enemy dies the line points at
// the exit, which opens once every enemy of the room is dead; walking out finishes the tutorial
// for good. Once finished every hook returns at once and the level plays like any other.
//
// Play is started once per level load: not under the loading screen, not again when play has
// already begun (the main menu's own start of a new player's first level), and only after the
// load's call chain has run, so a replay that shows the menu after building the level still goes
// straight into play.
// The label and the line go when the level fails, completes or unloads; a replay starts the
// tutorial afresh. After a failure the exit rule stays, so a revived player can still finish.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/ITutorial.h"
#include "game/level/LevelSpecialBehaviour.h"
#include "game/level/TutorialLevelLinks.h"

#include <memory>

namespace Engine {
class Transform;
}

namespace Kelvarin {
class TutorialBaseSave;
}

namespace Kelvarin::LevelSystem {

class ILevelEnemy;
class LineNavigationArrowCase;
class TutorialLabelBehaviour;

class TutorialLevelSpecialBehaviour final : public LevelSpecialBehaviour, public ITutorial {
public:
    static constexpr const char* Kind = "TutorialLevelSpecialBehaviour";
    static constexpr const char* LabelText = "KILL THE ENEMY";
    [[nodiscard]] static Engine::Vector3 LabelOffset() { return {0.0f, 3.0f, 0.0f}; }

    // Reads "tutorialId" (a TutorialID member name; FirstLevel when left out).
    [[nodiscard]] static std::unique_ptr<LevelSpecialBehaviour> Make(const Engine::JsonReader& fields);

    TutorialLevelSpecialBehaviour();
    ~TutorialLevelSpecialBehaviour() override;
    TutorialLevelSpecialBehaviour(const TutorialLevelSpecialBehaviour&) = delete;
    TutorialLevelSpecialBehaviour& operator=(const TutorialLevelSpecialBehaviour&) = delete;

    // Class-wide: one wiring for every level that carries the hook.
    [[nodiscard]] static TutorialLevelLinks& Links() { return links; }

    // --- LevelSpecialBehaviour
    void OnLevelInitialised() override;
    void OnLevelLoaded() override;
    void OnLevelUnloaded() override;
    void OnLevelStarted() override;
    void OnLevelFailed() override;
    void OnLevelCompleted() override;
    void OnRoomEntered() override {}
    void OnRoomLeaved() override {}

    // --- ITutorial
    [[nodiscard]] TutorialID GetTutorialID() const override { return tutorialId; }
    [[nodiscard]] bool IsActive() const override;
    [[nodiscard]] bool IsFinished() const override;
    [[nodiscard]] bool IsInitialised() const override { return isInitialised; }
    [[nodiscard]] int Progress() const override;
    void Initialise() override;
    void StartTutorial() override;
    void FinishTutorial() override;
    void Unload() override;

    // --- read-outs
    [[nodiscard]] TutorialLabelBehaviour* Label() const { return tutorialLabelBehaviour.Get(); }
    [[nodiscard]] LineNavigationArrowCase* ArrowCase() const { return arrowCase.get(); }
    [[nodiscard]] ILevelEnemy* TargetEnemy() const { return enemyBehavior.Get(); }
    [[nodiscard]] Engine::Transform* FinishPoint() const { return finishPointTransform.Get(); }

private:
    void OnEnemyDied(ILevelEnemy& enemy);
    void OnPlayerExitLevel();
    // Drops what the current level load set up: label, line, listeners, a pending start.
    void Clear();
    [[nodiscard]] Engine::Transform* CharacterTransform() const;

    static inline TutorialLevelLinks links;

    TutorialID tutorialId = TutorialID::FirstLevel;
    bool isInitialised = false;
    Engine::Ref<Engine::Transform> finishPointTransform;
    Engine::Ref<TutorialLabelBehaviour> tutorialLabelBehaviour;
    TutorialBaseSave* saveData = nullptr;  // owned by the save system; set by Initialise
    std::unique_ptr<TutorialBaseSave> standInSave;  // only when the save system gave no record
    std::shared_ptr<LineNavigationArrowCase> arrowCase;
    Engine::Ref<ILevelEnemy> enemyBehavior;
    bool isTargetDead = false;
    bool isPauseButtonHidden = false;
    Engine::Subscription enemyDiedSubscription;
    Engine::Subscription exitSubscription;
    // A start of play waiting for the end of the load; dropped with the load.
    std::shared_ptr<int> pendingStart;
};

}  // namespace Kelvarin::LevelSystem
