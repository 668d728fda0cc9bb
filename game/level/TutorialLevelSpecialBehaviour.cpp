#include "game/level/TutorialLevelSpecialBehaviour.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/analytics/GameTracker.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/LineNavigationArrowCase.h"
#include "game/level/TutorialLabelBehaviour.h"
#include "game/persistence/SaveController.h"
#include "game/persistence/TutorialBaseSave.h"

#include <array>
#include <string>

namespace Kelvarin::LevelSystem {
namespace {

Engine::Transform* TransformOf(ILevelEnemy* enemy) {
    auto* component = dynamic_cast<Engine::Component*>(enemy);
    return component != nullptr ? &component->GetTransform() : nullptr;
}

}  // namespace

std::unique_ptr<LevelSpecialBehaviour> TutorialLevelSpecialBehaviour::Make(const Engine::JsonReader& fields) {
    auto behaviour = std::make_unique<TutorialLevelSpecialBehaviour>();
    if (!fields.IsObject() || !fields.Has("tutorialId")) return behaviour;
    const std::string name = fields.Required<std::string>("tutorialId");
    constexpr std::array ids{TutorialID::None, TutorialID::FirstLevel, TutorialID::CharacterUpgrade, TutorialID::WeaponUpgrade};
    for (const TutorialID id : ids) {
        if (TutorialIDName(id) == name) {
            behaviour->tutorialId = id;
            return behaviour;
        }
    }
    fields.FailAt("tutorialId", "one of None, FirstLevel, CharacterUpgrade, WeaponUpgrade", "\"" + name + "\"");
    return behaviour;
}

TutorialLevelSpecialBehaviour::TutorialLevelSpecialBehaviour() = default;
TutorialLevelSpecialBehaviour::~TutorialLevelSpecialBehaviour() = default;

bool TutorialLevelSpecialBehaviour::IsActive() const { return saveData != nullptr && saveData->isActive; }
bool TutorialLevelSpecialBehaviour::IsFinished() const { return saveData != nullptr && saveData->isFinished; }
int TutorialLevelSpecialBehaviour::Progress() const { return saveData != nullptr ? saveData->progress : 0; }

Engine::Transform* TutorialLevelSpecialBehaviour::CharacterTransform() const {
    Engine::GameObject* player = LevelController::PlayerObject();
    return player != nullptr ? &player->GetTransform() : nullptr;
}

// ------------------------------------------------------------------------------ level hooks

void TutorialLevelSpecialBehaviour::OnLevelInitialised() {
    // Whatever a previous load of this level left (a game that ended mid-tutorial) goes first.
    Clear();
    isInitialised = false;
    links.ActivateTutorial(*this);
}

void TutorialLevelSpecialBehaviour::Initialise() {
    isInitialised = true;
    const std::string name = TutorialBaseSave::UniqueName(tutorialId);
    saveData = SaveController::GetSaveObject<TutorialBaseSave>(name);
    if (saveData == nullptr) {
        Engine::Log::ErrorF("[Tutorial]: No save record {}: the tutorial's progress is not kept", name);
        if (!standInSave) standInSave = std::make_unique<TutorialBaseSave>();
        saveData = standInSave.get();
    }
}

void TutorialLevelSpecialBehaviour::OnLevelLoaded() {
    ExitPointBehaviour* gate = ActiveRoom::GetExitPointBehaviour();
    finishPointTransform = gate != nullptr ? Engine::Ref<Engine::Transform>(gate->GetTransform()) : nullptr;
    StartTutorial();
}

void TutorialLevelSpecialBehaviour::StartTutorial() {
    if (saveData == nullptr || saveData->isFinished) return;
    if (!saveData->isActive) {
        saveData->isActive = true;
        saveData->MarkChanged();
    }
    GameTracker::TrackerEvent("begin_tutorial");

    // Not under the loading screen, and only once the load's call chain is done: a replay shows
    // the menu after building the level, and play must come after that. Nothing when play has
    // begun meanwhile (the main menu starts a new player's first level too) or the level went.
    // The menu is hidden the usual way, so that it shows again after the level.
    pendingStart = std::make_shared<int>(0);
    links.AfterLoadingScreen([pending = std::weak_ptr<int>(pendingStart)] {
        if (pending.expired() || !LevelController::IsLevelLoaded() || LevelController::IsGameplayActive()) return;
        LevelController::OnGameStarted(false);
    });
}

void TutorialLevelSpecialBehaviour::OnLevelStarted() {
    if (saveData == nullptr || saveData->isFinished) return;
    pendingStart.reset();
    // One run per load, however often play is reported started.
    if (enemyBehavior.Get() != nullptr || isTargetDead) return;

    const std::vector<ILevelEnemy*> enemies = ActiveRoom::Enemies();
    ILevelEnemy* enemy = enemies.empty() ? nullptr : enemies.front();
    Engine::Transform* enemyTransform = TransformOf(enemy);
    Engine::Transform* character = CharacterTransform();
    if (enemyTransform == nullptr || character == nullptr) {
        // The exit keeps opening by itself, so the level stays playable.
        Engine::Log::Error("[Tutorial]: The first room has no enemy (or no character) to point at");
        return;
    }
    LevelController::EnableManualExitActivation();
    enemyBehavior = Engine::Ref<ILevelEnemy>(enemy, *dynamic_cast<Engine::Component*>(enemy));

    arrowCase = links.RegisterLineArrow(*character, enemyTransform->Position());
    if (arrowCase) arrowCase->FixArrowToTarget(*enemyTransform);
    tutorialLabelBehaviour = links.CreateTutorialLabel(LabelText, *enemyTransform, LabelOffset());

    links.SetPauseButtonVisible(false);
    isPauseButtonHidden = true;
    enemyDiedSubscription = links.SubscribeEnemyDied([this](ILevelEnemy& died) { OnEnemyDied(died); });
}

void TutorialLevelSpecialBehaviour::OnEnemyDied(ILevelEnemy& enemy) {
    if (isTargetDead) {
        // The exit is opened by hand while the tutorial runs: the last of the others opens it.
        LevelController::ActivateExit();
        return;
    }
    if (&enemy != enemyBehavior.Get()) return;
    isTargetDead = true;
    if (arrowCase) {
        arrowCase->DisableArrow();
        arrowCase.reset();
    }
    if (TutorialLabelBehaviour* label = tutorialLabelBehaviour.Get()) label->Disable();
    tutorialLabelBehaviour.Reset();

    Engine::Transform* character = CharacterTransform();
    if (const Engine::Transform* exit = finishPointTransform.Get(); exit != nullptr && character != nullptr) {
        arrowCase = links.RegisterLineArrow(*character, exit->Position());
    }
    LevelController::ActivateExit();
    exitSubscription = LevelController::OnPlayerExitLevelEvent.Subscribe([this] { OnPlayerExitLevel(); });
}

void TutorialLevelSpecialBehaviour::OnPlayerExitLevel() {
    exitSubscription.Reset();
    enemyDiedSubscription.Reset();
    if (arrowCase) {
        arrowCase->DisableArrow();
        arrowCase.reset();
    }
    FinishTutorial();
}

void TutorialLevelSpecialBehaviour::FinishTutorial() {
    if (saveData == nullptr) return;
    saveData->isFinished = true;
    saveData->MarkChanged();
    GameTracker::TrackerEvent("end_tutorial");
    isInitialised = false;
    if (isPauseButtonHidden) links.SetPauseButtonVisible(true);
    isPauseButtonHidden = false;
}

void TutorialLevelSpecialBehaviour::Unload() {
    if (arrowCase) {
        arrowCase->DisableArrow();
        arrowCase.reset();
    }
    if (TutorialLabelBehaviour* label = tutorialLabelBehaviour.Get()) label->Disable();
    tutorialLabelBehaviour.Reset();
}

void TutorialLevelSpecialBehaviour::OnLevelFailed() {
    // The failure page covers the room; the label and the line go with the run. The exit rule
    // stays for a revive.
    Unload();
}

void TutorialLevelSpecialBehaviour::OnLevelCompleted() { Clear(); }

void TutorialLevelSpecialBehaviour::OnLevelUnloaded() { Clear(); }

void TutorialLevelSpecialBehaviour::Clear() {
    Unload();
    pendingStart.reset();
    enemyDiedSubscription.Reset();
    exitSubscription.Reset();
    enemyBehavior.Reset();
    isTargetDead = false;
    if (isPauseButtonHidden && links.SetPauseButtonVisible) links.SetPauseButtonVisible(true);
    isPauseButtonHidden = false;
}

}  // namespace Kelvarin::LevelSystem
