/*
 * Runs the level flow against fixture content, with probe components and counting hooks in place
 * of real gameplay and UI. Constructing a LevelFlowWorld resets the static controller, loads
 * templates and settings, installs the enemy factory and hooks, and spawns the player; a test then
 * steps the runtime and reads the counters. The controller, active room, vibration backend and
 * current content library are static, so two worlds cannot live side by side: building the second
 * resets the controller under the first. The destructor resets the controller and vibration and
 * clears the current library.
 */
#pragma once
// A small game for the level-flow tests: the fixture content under tests/fixtures/levels (two
// worlds; world A's first level has three rooms), probe components standing in for the
// character, enemies and pedestal, and a runtime driven by hand.
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "game/core/Vibration.h"
#include "game/level/ActiveRoom.h"
#include "game/level/GameSettings.h"
#include "game/level/ILevelCharacter.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/ILevelPedestal.h"
#include "game/level/LevelComponentTypes.h"
#include "game/level/LevelContent.h"
#include "game/level/LevelController.h"
#include "game/level/LevelEnums.h"
#include "game/level/NavMeshController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Kelvarin::LevelSystem::Testing {

inline std::filesystem::path LevelFixtureRoot() {
    return std::filesystem::path(STRANDFIRE_TESTS_DIR) / "fixtures" / "levels";
}

// Records what the level flow asked of the character.
class ProbeCharacter final : public Engine::Behaviour, public ILevelCharacter {
public:
    std::vector<bool> Reloads;  // resetHealth of every Reload
    // Filled by SetPosition only. A pedestal moves the transform directly, so its placement leaves
    // no entry here.
    std::vector<Engine::Vector3> Positions;
    // Both factors start at 0, so a test can tell a factor that was never set from a neutral 1.
    float SpeedBeiLv = 0.0f;
    float HealthBeiLv = 0.0f;
    int NavMeshUpdates = 0;
    int Activations = 0;
    int AgentActivations = 0;
    int AgentDisables = 0;
    int Disables = 0;
    int ExitWalks = 0;
    int LevelLoads = 0;
    int DetectorResets = 0;
    bool Active = false;

    void SetPosition(Engine::Vector3 position) override {
        Positions.push_back(position);
        GetTransform().SetPosition(position);
    }
    void Reload(bool resetHealth) override { Reloads.push_back(resetHealth); }
    void SetSpeedBeiLv(float factor) override { SpeedBeiLv = factor; }
    void SetHealthBeiLv(float factor) override { HealthBeiLv = factor; }
    // Activate(false) clears Active but counts nowhere, so Activations holds the true calls alone
    // and Disables holds only calls to Disable.
    void Activate(bool active) override {
        Active = active;
        if (active) ++Activations;
    }
    void ActivateMovement() override {}
    void ActivateAgent() override { ++AgentActivations; }
    void DisableAgent() override { ++AgentDisables; }
    void Disable() override {
        Active = false;
        ++Disables;
    }
    // The walk is not simulated: Active drops within the call and the position stays, so a test
    // can check the exit without running the walk's seconds.
    void MoveForwardAndDisable(float /*seconds*/) override {
        Active = false;
        ++ExitWalks;
    }
    void OnLevelLoaded() override { ++LevelLoads; }
    void ResetDetector() override { ++DetectorResets; }
    void OnNavMeshUpdated() override { ++NavMeshUpdates; }
};

// An enemy that does nothing by itself: it dies when a test sets Dead, and that write notifies
// nobody.
class ProbeEnemy final : public Engine::Behaviour, public ILevelEnemy {
public:
    bool Dead = false;
    int Level = 0;
    std::vector<Engine::Vector3> Path;
    float VisionRange = 0.0f;
    // A count rather than a flag, so a survivor that is started again with a later wave can be
    // told from one started once.
    int Initialisations = 0;
    int Unloads = 0;
    // Starts with one currency and one heal entry; ResetDrop replaces the whole list, it does not
    // append.
    std::vector<DropData> Drops{DropData(DropableItemType::Currency, CurrencyType::Coin,
                                         Strandfire::WeaponType::Dummy, 3),
                                DropData(DropableItemType::Heal, CurrencyType::Coin, Strandfire::WeaponType::Dummy, 1)};
    // Shared so a test can still read it after the enemy's object is gone.
    std::shared_ptr<int> UnloadCounter = std::make_shared<int>(0);

    [[nodiscard]] bool IsDead() const override { return Dead; }
    void SetLevel(int level) override { Level = level; }
    void SetPathPoints(const std::vector<Engine::Vector3>& points) override { Path = points; }
    void SetVisionRange(float range) override { VisionRange = range; }
    void Initialise() override { ++Initialisations; }
    void Unload() override {
        ++Unloads;
        // Take a copy of the pointer while the enemy still exists; the copy shares this int and
        // keeps it alive, whereas Unloads goes with the object.
        ++*UnloadCounter;
    }
    void ResetDrop(std::vector<DropData> drops) override { Drops = std::move(drops); }
};

// Puts the character half a unit above the pedestal's position: a pedestal at (0, 0, 2) gives (0,
// 0.5, 2).
class ProbePedestal final : public Engine::Behaviour, public ILevelPedestal {
public:
    int Placements = 0;
    void PlaceCharacter(Engine::GameObject& playerObject) override {
        ++Placements;
        playerObject.GetTransform().SetPosition(GetTransform().Position() + Engine::Vector3(0.0f, 0.5f, 0.0f));
    }
};

// The hooks the tests watch.
struct HookLog {
    int CurtainHides = 0;
    int CurtainReveals = 0;
    std::vector<int> RoomsReached;
    int GameStarted = 0;
    int LoadingReady = 0;
    int BuffClears = 0;
    int CompleteClosed = 0;
    bool HoldCurtain = false;  // keep the curtain closed until Release()
    LevelHooks::Done heldCurtain;

    // The callback is moved out before it runs. If it closes the curtain again while HoldCurtain
    // is set, the new callback is kept for the next Release, and a Release with nothing held does
    // nothing.
    void Release() {
        if (heldCurtain) std::exchange(heldCurtain, {})();
    }
};

class LevelFlowWorld {
public:
    explicit LevelFlowWorld(bool withEnemies = true) {
        LevelController::Reset();
        Vibration::Reset();
        Vibration::SetBackend([this](int, float) { ++Vibrations; });
        Engine::LayerTable::ResetActive();
        // The game's sound names (the null backend learns names only).
        Engine::AudioSystem::Get(runtime).LoadRecipes(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json");
        content = std::make_unique<Engine::ContentLibrary>(LevelFixtureRoot());
        // Types are registered before the templates load, so the component names used there can be
        // resolved.
        RegisterTypes(content->Components());
        EXPECT_TRUE(content->LoadTemplates().empty());
        content->MakeCurrent();
        load = LoadLevelContent(*content);
        // ADD_FAILURE does not return, so one run lists all the load errors instead of only the
        // first.
        for (const auto& error : load.errors) ADD_FAILURE() << error.Message();
        // A borrowed pointer: load keeps ownership, so it must not be replaced while the world is
        // in use.
        settings = load.settings.get();
        settings->Initialise();

        LevelController::Initialise(*settings);
        // Without enemies no factory is installed here. With them, the template name is the prefix
        // plus the enum name, so each enemy type in the fixture rooms needs a matching "Enemy_"
        // template.
        if (withEnemies) {
            ActiveRoom::SetEnemyFactory([this](const EnemyEntityData& slot, Engine::Transform& parent) {
                return content->Templates().Instantiate("Enemy_" + std::string(EnumName(slot.EnemyType)),
                                                        slot.Position, slot.Rotation, &parent);
            });
        }
        // Hooks go in before the player is spawned, so whatever the spawn reports through them is
        // counted.
        WireHooks();
        LevelController::SpawnPlayer();
    }

    // This body runs before the members are destroyed, so the runtime and the content still exist
    // while the controller is reset.
    ~LevelFlowWorld() {
        LevelController::Reset();
        Vibration::Reset();
        Engine::ContentLibrary::ClearCurrent();
    }

    // The hooks and the vibration backend capture this, so a copy would leave them counting into
    // the original.
    LevelFlowWorld(const LevelFlowWorld&) = delete;
    LevelFlowWorld& operator=(const LevelFlowWorld&) = delete;

    static void RegisterTypes(Engine::ComponentRegistry& registry) {
        // Fields left out of a template give a solid unit box centred on its object.
        registry.Register<Engine::BoxCollider>("BoxCollider", [](Engine::BoxCollider& c, Engine::ComponentFields& f) {
            c.SetCenter(f.Optional<Engine::Vector3>("center", Engine::Vector3(0.0f)));
            c.SetSize(f.Optional<Engine::Vector3>("size", Engine::Vector3(1.0f)));
            c.SetTrigger(f.Optional<bool>("isTrigger", false));
        });
        registry.Register<ProbeCharacter>("ProbeCharacter");
        registry.Register<ProbeEnemy>("ProbeEnemy");
        registry.Register<ProbePedestal>("ProbePedestal");
        RegisterLevelComponentTypes(registry);
    }

    void WireHooks() {
        LevelHooks& hooks = LevelController::Hooks();
        // Unless held, the callback runs inside the hook call, so whatever waits for the covered
        // screen happens before the hook returns.
        hooks.CurtainSlideHide = [this](LevelHooks::Done onCovered) {
            ++Hooks.CurtainHides;
            if (Hooks.HoldCurtain) {
                Hooks.heldCurtain = std::move(onCovered);
            } else {
                onCovered();
            }
        };
        hooks.CurtainSlideReveal = [this] { ++Hooks.CurtainReveals; };
        hooks.HudSetRoomReached = [this](int reached) { Hooks.RoomsReached.push_back(reached); };
        hooks.OnGameStarted = [this] { ++Hooks.GameStarted; };
        hooks.MarkLoadingReady = [this] { ++Hooks.LoadingReady; };
        hooks.ClearBuffs = [this] { ++Hooks.BuffClears; };
        hooks.OnLevelCompleteClosed = [this] { ++Hooks.CompleteClosed; };
    }

    [[nodiscard]] ProbeCharacter& Character() const {
        auto* probe = dynamic_cast<ProbeCharacter*>(LevelController::CharacterBehaviour());
        EXPECT_NE(probe, nullptr);
        return *probe;
    }

    // The pointers are raw and in the room's order. Fetch them again after enemies are added or
    // unloaded, because an earlier list does not follow the room.
    [[nodiscard]] static std::vector<ProbeEnemy*> Enemies() {
        std::vector<ProbeEnemy*> probes;
        for (ILevelEnemy* enemy : ActiveRoom::Enemies()) probes.push_back(dynamic_cast<ProbeEnemy*>(enemy));
        return probes;
    }

    // Only sets the flags. To have the controller notice a cleared room, a test also calls
    // LevelController::OnEnemyKilled.
    static void KillAll() {
        for (ProbeEnemy* enemy : Enemies()) enemy->Dead = true;
    }

    // Frames until the room's navigation mesh is ready (the build runs on a worker).
    bool WaitForNavMesh(int frameCap = 100000) {
        // The cap turns a build that never finishes into a false result instead of a hang, and the
        // yield gives the worker a chance to run. A mesh that is already ready costs no frame.
        for (int i = 0; i < frameCap && !NavMeshController::IsNavMeshCalculated(); ++i) {
            runtime.Frame(1.0f / 60.0f);
            std::this_thread::yield();
        }
        return NavMeshController::IsNavMeshCalculated();
    }

    // Const because it writes to the controller's save and not to this object.
    void SetSave(int world, int level) const {
        LevelController::GetLevelSave()->WorldIndex = world;
        LevelController::GetLevelSave()->LevelIndex = level;
    }

    Engine::LogCapture log;  // before the runtime: captures its whole life
    // Members are destroyed in reverse order, so load and content go before the runtime does.
    Engine::Runtime runtime;
    std::unique_ptr<Engine::ContentLibrary> content;
    LevelContentLoad load;
    GameSettings* settings = nullptr;
    HookLog Hooks;
    int Vibrations = 0;
};

}  // namespace Kelvarin::LevelSystem::Testing
