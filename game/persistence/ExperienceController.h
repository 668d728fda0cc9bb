#pragma once
// ExperienceController: the player's experience level and points, kept in the save record
// "Experience". A completed level's points arrive through GainXPPoints; reaching the next
// level's requirement raises the level by one (at most one per grant). The experience level
// unlocks characters (the character progression reads CurrentLevel).
//
// The component sits on the game controller's object; Initialise makes it the instance.
// Reset() (a new game scene, every test) forgets the instance, the links and the event handlers.
// Experience changes are not saved on their own: the forced save after a completed level writes
// them. Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/persistence/ExperienceDatabase.h"
#include "game/persistence/ExperienceSave.h"
#include "game/core/IGameSubsystemController.h"

#include <functional>
#include <optional>
#include <string>

namespace Kelvarin {

// Calls into modules above this one (floating texts, the menu's experience bar, the
// character), filled by the start-up wiring.
struct ExperienceLinks {
    // The player character's world position, if there is one.
    Link<std::optional<Engine::Vector3>()> CharacterPosition{"ExperienceController", "CharacterPosition"};
    // Shows `text` in the floating-text style `style` at `position`, unrotated, scale 1.
    Link<void(const std::string& style, const std::string& text, Engine::Vector3 position)> ShowFloatingText{"ExperienceController", "ShowFloatingText"};
    // The bar's gain animation from a world position; `onComplete` runs when it ends (at
    // once when the link is empty).
    Link<void(Engine::Vector3 from, std::function<void()> onComplete)> PlayGainAnimation{"ExperienceController", "PlayGainAnimation"};
    // Moves the bar's fill to the progress fraction (0..1).
    Link<void(float fraction)> SetBarFill{"ExperienceController", "SetBarFill"};
};

class ExperienceController final : public Engine::Component, public IGameSubsystemController {
public:
    // Where the points text floats, from the character's position.
    [[nodiscard]] static Engine::Vector3 FloatingTextOffset() { return {3.0f, 6.0f, 0.0f}; }
    static constexpr const char* FloatingTextStyle = "Stars";


    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Experience; }
    // Takes this component's database (SetDatabase) or the one loaded with the content, the save
    // record, numbers the levels and becomes the instance.
    void Initialise() override;
    // Not owned; must outlive the game scene.
    void SetDatabase(ExperienceDatabase* experienceDatabase) { database = experienceDatabase; }

    void GainExperience(int amount);

    [[nodiscard]] int CurrentLevel() const { return save->currentLevel; }
    void SetCurrentLevel(int level) {
        save->currentLevel = level;
        save->MarkChanged();
    }
    [[nodiscard]] int ExperiencePoints() const { return save->currentExperiencePoints; }
    void SetExperiencePoints(int points) {
        save->currentExperiencePoints = points;
        save->MarkChanged();
    }
    // Null for an empty table.
    [[nodiscard]] const ExperienceLevelData* CurrentLevelData() const;
    [[nodiscard]] const ExperienceLevelData* NextLevelData() const;
    // (points - current requirement) / (next - current) clamped to [0, 1]; 0 at the last level.
    [[nodiscard]] float ProgressFraction() const;

    // --- class-wide
    // Forwards to the instance; without one, logged and dropped.
    static void GainXPPoints(int amount);
    // 0 for an empty table or before Initialise.
    [[nodiscard]] static int GetXpPointsRequiredForLevel(int level);
    // 1 without an instance (a fresh player).
    [[nodiscard]] static int CurrentExperienceLevel();
    [[nodiscard]] static ExperienceController* Instance() { return instance; }
    [[nodiscard]] static ExperienceLinks& Links() { return links; }
    static void Reset();

    static inline Engine::Event<> OnExperienceGained;
    static inline Engine::Event<> OnLevelIncreased;

protected:
    void OnDestroy() override;

private:
    ExperienceDatabase* database = nullptr;
    ExperienceSave ownSave;
    ExperienceSave* save = &ownSave;

    static inline ExperienceController* instance = nullptr;
    static inline ExperienceLinks links;
};

}  // namespace Kelvarin
