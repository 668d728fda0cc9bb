#pragma once
// CharactersController: the roster in play, class-wide. Unlocking by experience level, the
// selection, upgrades, the maximum health (85 + 15 x the upgrade levels of all characters) and
// the key-upgrade power of the difficulty rules.
//
// Start-up selects by assignment only: the character is spawned later, and the level's
// SetUpCharacter hook applies the selection to it (ApplySelectedCharacter). A later
// SelectCharacter (the characters page) hands the new stats and model to the character in play
// through Links(), which the game sets once that character exists.
//
// The experience level is read through SetExperienceLevelSource; without a source it is 1.
// Main thread only.
#include "game/core/Link.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/character/CharactersDatabase.h"
#include "game/core/IGameSubsystemController.h"

#include <functional>
#include <vector>

namespace Kelvarin::Strandfire {

// The character in play, filled by the start-up wiring.
struct CharacterInPlayLinks {
    // Stats with `health` already set to MaxHp().
    Link<void(const CharacterStats& stats)> SetStats{"CharactersController", "SetStats"};
    Link<void(const CharacterStageData& stage, bool playParticle, bool playAnimation)> SetGraphics{"CharactersController", "SetGraphics"};
    Link<void()> PlayUpgradeSound{"CharactersController", "PlayUpgradeSound"};
};

class CharactersController final : public Engine::Component, public IGameSubsystemController {
public:
    static constexpr CharacterType DEFAULT_CHARACTER_TYPE = CharacterType::Character_01;
    static constexpr int BaseMaxHp = 85;
    static constexpr int MaxHpPerUpgradeLevel = 15;

    using CharacterCallback = Engine::Event<CharacterType, Character&>;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Characters; }
    void Initialise() override;

    // The roster (not owned). Without one, the database loaded at start-up.
    void SetDatabase(CharactersDatabase* charactersDatabase) { database = charactersDatabase; }

    [[nodiscard]] static CharactersController* Instance() { return charactersController; }
    [[nodiscard]] static CharacterInPlayLinks& Links() { return links; }
    static void SetExperienceLevelSource(std::function<int()> source) { experienceLevel = std::move(source); }
    [[nodiscard]] static int CurrentExperienceLevel() { return experienceLevel ? experienceLevel() : 1; }

    [[nodiscard]] static Character* SelectedCharacter() { return selectedCharacter; }
    [[nodiscard]] static CharactersDatabase* GetDatabase() { return activeDatabase; }
    [[nodiscard]] static Character* GetCharacter(CharacterType type);
    [[nodiscard]] static int GetCharacterIndex(CharacterType type);
    [[nodiscard]] static bool IsCharacterUnlocked(CharacterType type);
    // Changes the selection, saves the type and hands the character in play its stats and model.
    static void SelectCharacter(CharacterType type);
    // What spawning calls: the selected character's stats (health = MaxHp()) and its current
    // stage, particle and animation off. Safe with empty links.
    static void ApplySelectedCharacter(const CharacterInPlayLinks& target);
    static void OnCharacterUpgraded(Character& character);
    // Hands the selected character's stats and stage to the character in play (after a purchase);
    // with `animate` a changed model arrives with its particle and animation.
    static void HandSelectedToCharacterInPlay(bool animate = false);

    [[nodiscard]] static int GetCurrentLevelTotal();
    [[nodiscard]] static int MaxHp();
    [[nodiscard]] static int GetCeilingUpgradePower(int currentKeyUpgrade);
    [[nodiscard]] static int BasePower() { return basePower; }
    [[nodiscard]] static const std::vector<const CharacterUpgrade*>& KeyUpgrades() { return keyUpgrades; }
    [[nodiscard]] static Character* LastUnlockedCharacter();
    [[nodiscard]] static Character* NextCharacterToUnlock();

    static inline CharacterCallback OnCharacterSelectedEvent;
    static inline CharacterCallback OnCharacterUpgradedEvent;

    // Forgets the roster state (Initialise starts with it); links, source and handlers stay.
    static void Reset();
    // Also drops links, the experience source and every event handler (tests, a new scene).
    static void ResetAll();

private:
    static void HandStats(Character& character, const CharacterInPlayLinks& target, bool animate = false);

    CharactersDatabase* database = nullptr;

    static inline CharactersController* charactersController = nullptr;
    static inline CharactersDatabase* activeDatabase = nullptr;
    static inline Character* selectedCharacter = nullptr;
    static inline CharacterGlobalSave ownSave;
    static inline CharacterGlobalSave* characterSave = nullptr;
    static inline std::vector<const CharacterUpgrade*> keyUpgrades;
    static inline int basePower = 0;
    static inline CharacterInPlayLinks links;
    static inline std::function<int()> experienceLevel;
};

}  // namespace Kelvarin::Strandfire
