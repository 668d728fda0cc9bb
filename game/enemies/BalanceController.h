#pragma once
// BalanceController: what the current level asks of the player against what the player has.
// The requirement is the power of the weapon key stage and of the character key upgrade at the
// level's required upgrade number; the gap to the player's current power, in upgrade steps of 6
// power rounded to nearest (halves to even), picks the Difficulty, and that picks the preset
// whose heal factor the enemies' drops use. The main menu shows the requirement as the
// recommended power.
//
// UpdateDifficulty runs on every level load (the level flow's hook) and whenever the character
// or weapon is upgraded or switched (subscribed in Initialise). With showDevText a label
// "[BALANCE DEV TEXT]" under the main canvas reads out level, power, gap and difficulty.
//
// Class-wide state, as the game has one balance; Reset() (a new game scene, tests) clears it.
// Initialise after the weapons and characters controllers. Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/enemies/BalanceSettings.h"
#include "game/core/IGameSubsystemController.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin::LevelSystem {
class LevelData;
}

namespace Kelvarin::Strandfire {

// Calls into modules above this one, filled by the start-up wiring.
struct BalanceLinks {
    // The main UI canvas the developer label goes under.
    Link<Engine::Transform*()> GetMainCanvas{"BalanceController", "GetMainCanvas"};
};

class BalanceController final : public Engine::Component, public IGameSubsystemController {
public:
    static constexpr std::string_view DevTextName = "[BALANCE DEV TEXT]";
    // Power of one upgrade step.
    static constexpr float PowerPerUpgrade = 6.0f;
    // Gaps (in upgrade steps) below which the difficulty is Easy, Normal, Medium; Hard from the last.
    static constexpr int EasyBelow = 3;
    static constexpr int NormalBelow = 7;
    static constexpr int MediumBelow = 13;

    using LevelSource = std::function<const LevelSystem::LevelData*()>;

    BalanceController() = default;
    ~BalanceController() override;
    BalanceController(const BalanceController&) = delete;
    BalanceController& operator=(const BalanceController&) = delete;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Balance; }
    void Initialise() override;

    // Designer data. Without SetSettings before Initialise, the settings loaded at start-up.
    bool showDevText = false;
    bool disableDifficulty = false;
    std::vector<DifficultySettings> difficultyPresets;
    void SetSettings(const BalanceSettings& settings);

    [[nodiscard]] static BalanceController* Instance() { return instance; }
    [[nodiscard]] static BalanceLinks& Links() { return links; }
    // Where the current level comes from; empty: the level controller's current level.
    static void SetLevelSource(LevelSource source) { levelSource = std::move(source); }

    static void UpdateDifficulty();
    // The preset of CurrentDifficulty; a miss is logged and gives preset 0 (a neutral preset when
    // there is none at all).
    [[nodiscard]] static DifficultySettings GetActiveDifficultySettings();
    // The selected character's current upgrade power plus the selected weapon's current stage power.
    [[nodiscard]] static int CurrentGeneralPower();

    [[nodiscard]] static Difficulty CurrentDifficulty() { return currentDifficulty; }
    [[nodiscard]] static int PowerRequirement() { return powerRequirement; }
    [[nodiscard]] static int UpgradesDifference() { return upgradesDifference; }

    // (requirement - power) / 6 in single precision, to nearest with halves to even.
    [[nodiscard]] static int ComputeUpgradesDifference(int requirement, int currentPower);
    [[nodiscard]] static Difficulty ClassifyDifficulty(int upgradesDifference);

    // The developer label; null without showDevText or a canvas.
    [[nodiscard]] static Engine::Text* DevText();

    // Forgets the class-wide state (Initialise starts with it); links and the level source stay.
    static void Reset();
    // Also drops the links and the level source.
    static void ResetAll();

protected:
    void OnDestroy() override;

private:
    void CreateDevText();
    static void RefreshDevText();

    bool settingsGiven = false;
    Engine::Ref<Engine::Text> devText;
    std::vector<Engine::Subscription> subscriptions;

    static inline BalanceController* instance = nullptr;
    static inline Difficulty currentDifficulty = Difficulty::Default;
    static inline int powerRequirement = 0;
    static inline int upgradesDifference = 0;
    static inline BalanceLinks links;
    static inline LevelSource levelSource;
};

}  // namespace Kelvarin::Strandfire
