/*
 * Keeps the class-wide roster state: the active database, the selected character, the record that
 * stores the selection and a sorted list of key upgrades. Initialise has to run first, as it fills
 * all of these; until then the character lookups answer null, -1 or false. A new selection is
 * written to the record, handed to the character in play through the links and then announced by
 * an event. Upgrades arrive from Character and are passed on as a sound and an event.
 */
#include "game/character/CharactersController.h"

#include "engine/core/Log.h"
#include "game/character/ProgressionDatabases.h"
#include "game/persistence/SaveController.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

void CharactersController::Initialise() {
    // Clears the static state first, so a second run neither lists the key upgrades twice nor
    // keeps pointers into an earlier database.
    Reset();
    charactersController = this;
    if (database == nullptr) database = ProgressionDatabases::Characters();
    characterSave = SaveController::IsSaveLoaded()
                        ? SaveController::GetSaveObject<CharacterGlobalSave>(CharacterGlobalSave::UniqueName)
                        : nullptr;
    if (characterSave == nullptr) characterSave = &ownSave;
    if (database == nullptr) {
        Engine::Log::Error("[Characters]: No characters database is loaded");
        return;
    }
    activeDatabase = database;
    database->Initialise();

    // Assignment only: the character in play does not exist yet, spawning applies the selection.
    Character* saved = database->GetCharacter(characterSave->SelectedCharacterType);
    // A saved character that is absent or still locked gives way to the default one, which is
    // taken without an unlock check. The record keeps the saved type, so that choice can return at
    // a later start once its level is reached.
    selectedCharacter = saved != nullptr && saved->IsUnlocked() ? saved : database->GetCharacter(DEFAULT_CHARACTER_TYPE);
    if (selectedCharacter == nullptr && !database->characters.empty()) {
        Engine::Log::Error("[Characters]: The roster has no Character_01, the first character is selected");
        selectedCharacter = &database->characters.front();
    }

    for (Character& character : database->characters) {
        for (const CharacterUpgrade& upgrade : character.Upgrades()) {
            if (upgrade.stats.keyUpgradeNumber == -1) continue;
            // Stores addresses inside the roster, so the character and upgrade vectors must not be
            // resized or replaced while this list is in use.
            keyUpgrades.push_back(&upgrade);
            // If several upgrades carry the number 0, the last one in roster order sets the base
            // power.
            if (upgrade.stats.keyUpgradeNumber == 0) basePower = upgrade.stats.power;
        }
    }
    // GetCeilingUpgradePower relies on this ascending order; equal numbers keep their roster
    // order.
    std::stable_sort(keyUpgrades.begin(), keyUpgrades.end(), [](const CharacterUpgrade* a, const CharacterUpgrade* b) {
        return a->stats.keyUpgradeNumber < b->stats.keyUpgradeNumber;
    });
}

Character* CharactersController::GetCharacter(CharacterType type) {
    return activeDatabase != nullptr ? activeDatabase->GetCharacter(type) : nullptr;
}

int CharactersController::GetCharacterIndex(CharacterType type) {
    if (activeDatabase == nullptr) return -1;
    const auto& roster = activeDatabase->characters;
    for (size_t i = 0; i < roster.size(); ++i) {
        if (roster[i].Type() == type) return static_cast<int>(i);
    }
    return -1;
}

bool CharactersController::IsCharacterUnlocked(CharacterType type) {
    const Character* character = GetCharacter(type);
    return character != nullptr && character->IsUnlocked();
}

void CharactersController::SelectCharacter(CharacterType type) {
    // Choosing the current character again writes nothing, hands nothing over and raises no event.
    if (selectedCharacter != nullptr && selectedCharacter->Type() == type) return;
    Character* character = GetCharacter(type);
    if (character == nullptr) return;
    selectedCharacter = character;
    if (characterSave == nullptr) characterSave = &ownSave;
    characterSave->SelectedCharacterType = type;
    characterSave->MarkChanged();
    HandStats(*character, links);
    // Raised last, when the record and the character in play already have the new selection.
    // Unlocking is not tested in this method, so a caller that cares must ask IsCharacterUnlocked
    // first.
    OnCharacterSelectedEvent.Raise(type, *character);
}

void CharactersController::ApplySelectedCharacter(const CharacterInPlayLinks& target) {
    if (selectedCharacter == nullptr) {
        Engine::Log::Error("[Characters]: No character is selected, the character in play keeps its stats");
        return;
    }
    HandStats(*selectedCharacter, target);
}

void CharactersController::HandSelectedToCharacterInPlay(bool animate) {
    if (selectedCharacter != nullptr) HandStats(*selectedCharacter, links, animate);
}

// The shared last step of selecting, spawning and refreshing after a purchase. Each link is tested
// before its call, so an unset one is skipped.
void CharactersController::HandStats(Character& character, const CharacterInPlayLinks& target, bool animate) {
    CharacterStats& stats = character.GetCurrentUpgrade().stats;
    stats.health = MaxHp();  // later readers of this upgrade (difficulty) see the health in play
    if (target.SetStats) target.SetStats(stats);
    if (target.SetGraphics) target.SetGraphics(character.GetCurrentStage(), animate, animate);
}

// Character::UpgradeCharacter calls this after raising the level. The new stats are not handed
// over here; that takes HandSelectedToCharacterInPlay.
void CharactersController::OnCharacterUpgraded(Character& character) {
    if (links.PlayUpgradeSound) links.PlayUpgradeSound();
    OnCharacterUpgradedEvent.Raise(character.Type(), character);
}

int CharactersController::GetCurrentLevelTotal() {
    int total = 0;
    if (activeDatabase != nullptr) {
        for (const Character& character : activeDatabase->characters) total += character.GetCurrentUpgradeIndex();
    }
    Engine::Log::InfoF("GetCurrentLevelTotal\xEF\xBC\x9A{0}", total);
    return total;
}

// Levels 2, 1 and 0 add up to 3, giving 85 + 15 * 3 = 130. Locked characters count too, and
// without a database the result is 85.
int CharactersController::MaxHp() { return BaseMaxHp + MaxHpPerUpgradeLevel * GetCurrentLevelTotal(); }

int CharactersController::GetCeilingUpgradePower(int currentKeyUpgrade) {
    if (keyUpgrades.empty()) {
        Engine::Log::Error("[Characters]: No key upgrades are loaded");
        return 0;
    }
    // Searches from the highest number down for the first one not above the request. With key
    // numbers 0, 2 and 5, a request for 4 gives the power of number 2.
    for (auto it = keyUpgrades.rbegin(); it != keyUpgrades.rend(); ++it) {
        if ((*it)->stats.keyUpgradeNumber <= currentKeyUpgrade) return (*it)->stats.power;
    }
    // Reached when the request lies below the smallest number, for example 1 in a list that starts
    // at 2; the lowest entry then answers.
    return keyUpgrades.front()->stats.power;
}

Character* CharactersController::LastUnlockedCharacter() {
    return activeDatabase != nullptr ? activeDatabase->GetLastUnlockedCharacter(CurrentExperienceLevel()) : nullptr;
}

Character* CharactersController::NextCharacterToUnlock() {
    return activeDatabase != nullptr ? activeDatabase->GetNextCharacterToUnlock(CurrentExperienceLevel()) : nullptr;
}

void CharactersController::Reset() {
    charactersController = nullptr;
    activeDatabase = nullptr;
    selectedCharacter = nullptr;
    // Returns the fallback record to its default type, so a run without a loaded save does not
    // inherit the previous selection.
    ownSave = CharacterGlobalSave{};
    characterSave = nullptr;
    keyUpgrades.clear();
    basePower = 0;
}

void CharactersController::ResetAll() {
    Reset();
    links = CharacterInPlayLinks{};
    experienceLevel = nullptr;
    OnCharacterSelectedEvent.Clear();
    OnCharacterUpgradedEvent.Clear();
}

}  // namespace Kelvarin::Strandfire
