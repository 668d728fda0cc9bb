#pragma once
// The roster entries (designer data inside CharactersDatabase): a character's upgrade list, its
// looks (stages) and its saved upgrade level. Save record "Character" + the type's member name.
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "game/level/LevelEnums.h"
#include "game/persistence/ISaveObject.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire {

enum class CharacterType {
    Character_01 = 0,
    Character_02 = 1,
    Character_03 = 2,
    Character_04 = 3,
    Character_05 = 4,
    Character_06 = 5,
    Character_07 = 6,
    Character_08 = 7,
    Character_09 = 8,
    Character_10 = 9,
};

struct CharacterStats {
    // The designer's value; overwritten with the maximum health whenever the stats are handed to
    // the character in play, so later readers of this upgrade see that value.
    int health = 0;
    float bulletDamageMultiplier = 1.0f;
    int power = 0;
    int keyUpgradeNumber = -1;  // -1: ordinary upgrade; else its key number, 0 the base
};

struct CharacterUpgrade {
    LevelSystem::CurrencyType currencyType = LevelSystem::CurrencyType::Coin;
    int price = 0;  // paid to reach this step (never for step 0)
    CharacterStats stats;
    bool changeStage = false;  // from this step on the character shows stages[stageIndex]
    int stageIndex = 0;
};

struct CharacterStageData {
    std::string previewSprite;
    std::string lockedSprite;
    std::string modelTemplate;  // object template of the model given to the character in play
    Engine::Vector3 healthBarOffset{0.0f, 2.2f, 0.0f};
};

class CharacterSave final : public ISaveObject {
public:
    int UpgradeLevel = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override { return {{"UpgradeLevel", UpgradeLevel}}; }
    void FromJson(const nlohmann::ordered_json& json) override { UpgradeLevel = SavedInt(json, "UpgradeLevel", UpgradeLevel); }
    void CheckRanges(SaveRecordCheck& check) const override {
        if (UpgradeLevel < 0) check.Broken(fmt::format("UpgradeLevel {} is negative", UpgradeLevel));
    }
};

class CharacterGlobalSave final : public ISaveObject {
public:
    static constexpr const char* UniqueName = "characters";
    CharacterType SelectedCharacterType = CharacterType::Character_01;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override {
        return {{"SelectedCharacterType", static_cast<int>(SelectedCharacterType)}};
    }
    void FromJson(const nlohmann::ordered_json& json) override {
        SelectedCharacterType =
            static_cast<CharacterType>(SavedInt(json, "SelectedCharacterType", static_cast<int>(SelectedCharacterType)));
    }
    void CheckRanges(SaveRecordCheck& check) const override {
        const int type = static_cast<int>(SelectedCharacterType);
        if (type < static_cast<int>(CharacterType::Character_01) || type > static_cast<int>(CharacterType::Character_10)) {
            check.Broken(fmt::format("SelectedCharacterType {} is no character", type));
        }
    }
};

class Character final {
public:
    Character() = default;
    Character(const Character& other);
    Character& operator=(const Character& other);

    [[nodiscard]] CharacterType Type() const { return type; }
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int RequiredLevel() const { return requiredLevel; }
    [[nodiscard]] const std::string& LockedSprite() const { return lockedSprite; }
    [[nodiscard]] const std::vector<CharacterStageData>& Stages() const { return stages; }
    [[nodiscard]] std::vector<CharacterUpgrade>& Upgrades() { return upgrades; }
    [[nodiscard]] const std::vector<CharacterUpgrade>& Upgrades() const { return upgrades; }
    [[nodiscard]] const CharacterSave& Save() const { return *save; }
    // "Character" + the type's member name.
    [[nodiscard]] std::string SaveName() const;

    // Attaches the saved record (null: a record of its own, for runs without the save system).
    void Initialise();
    [[nodiscard]] CharacterUpgrade& GetCurrentUpgrade();
    [[nodiscard]] const CharacterUpgrade& GetCurrentUpgrade() const;
    // Null at the last upgrade.
    [[nodiscard]] const CharacterUpgrade* GetNextUpgrade() const;
    [[nodiscard]] int GetCurrentUpgradeIndex() const { return save->UpgradeLevel; }
    [[nodiscard]] bool IsMaxUpgrade() const;
    // The look of the latest stage change at or below the current upgrade; stages[0] otherwise.
    [[nodiscard]] const CharacterStageData& GetCurrentStage() const;
    // One step up the list and CharactersController::OnCharacterUpgraded; nothing at the last.
    void UpgradeCharacter();
    // The experience level has reached the required level.
    [[nodiscard]] bool IsUnlocked() const;
    [[nodiscard]] bool IsSelected() const;

    // For tools and tests that build a roster in code.
    Character(CharacterType characterType, std::string characterName, int required,
              std::vector<CharacterStageData> characterStages, std::vector<CharacterUpgrade> characterUpgrades);
    void SetUpgradeLevel(int level) { save->UpgradeLevel = level; }

private:
    friend void ReadJson(const Engine::JsonReader& reader, Character& out);
    CharacterType type = CharacterType::Character_01;
    std::string name;
    int requiredLevel = 1;
    std::string lockedSprite;
    std::vector<CharacterStageData> stages;
    std::vector<CharacterUpgrade> upgrades;
    CharacterSave ownSave;
    CharacterSave* save = &ownSave;
};

void ReadJson(const Engine::JsonReader& reader, CharacterStats& out);
void ReadJson(const Engine::JsonReader& reader, CharacterUpgrade& out);
void ReadJson(const Engine::JsonReader& reader, CharacterStageData& out);
void ReadJson(const Engine::JsonReader& reader, Character& out);

}  // namespace Kelvarin::Strandfire

namespace Engine {

template <>
struct EnumNames<Kelvarin::Strandfire::CharacterType> {
    using E = Kelvarin::Strandfire::CharacterType;
    static constexpr std::array<EnumEntry<E>, 10> Entries{{{"Character_01", E::Character_01},
                                                           {"Character_02", E::Character_02},
                                                           {"Character_03", E::Character_03},
                                                           {"Character_04", E::Character_04},
                                                           {"Character_05", E::Character_05},
                                                           {"Character_06", E::Character_06},
                                                           {"Character_07", E::Character_07},
                                                           {"Character_08", E::Character_08},
                                                           {"Character_09", E::Character_09},
                                                           {"Character_10", E::Character_10}}};
};

}  // namespace Engine
