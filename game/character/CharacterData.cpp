/*
 * Runs one roster entry, whose upgrade level picks the current stats and look from designer lists
 * read from JSON. The ReadJson overloads fill those lists, Initialise then points save at the
 * stored record or at the character's own one, and the upgrade and stage queries read the level
 * through that pointer. UpgradeCharacter raises the level, marks the record changed and tells
 * CharactersController, which also supplies the experience level and the selection that the unlock
 * and selection queries compare against.
 */
#include "game/character/CharacterData.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/character/CharactersController.h"
#include "game/character/UpgradeType.h"
#include "game/persistence/SaveController.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

Character::Character(CharacterType characterType, std::string characterName, int required,
                     std::vector<CharacterStageData> characterStages, std::vector<CharacterUpgrade> characterUpgrades)
    : type(characterType),
      name(std::move(characterName)),
      requiredLevel(required),
      stages(std::move(characterStages)),
      upgrades(std::move(characterUpgrades)) {}

// A copy is designer data plus the level it had, on a record of its own.
Character::Character(const Character& other)
    : type(other.type),
      name(other.name),
      requiredLevel(other.requiredLevel),
      lockedSprite(other.lockedSprite),
      stages(other.stages),
      upgrades(other.upgrades) {
    // save already points at this object's ownSave through its member initialiser, so only the
    // level is taken over. Copying the pointer itself would tie the copy to the other character's
    // record.
    ownSave.UpgradeLevel = other.save->UpgradeLevel;
}

Character& Character::operator=(const Character& other) {
    if (this == &other) return *this;
    type = other.type;
    name = other.name;
    requiredLevel = other.requiredLevel;
    lockedSprite = other.lockedSprite;
    stages = other.stages;
    upgrades = other.upgrades;
    ownSave.UpgradeLevel = other.save->UpgradeLevel;
    // Lets go of a record attached earlier by Initialise, so upgrades of this object stay in
    // ownSave until Initialise runs again.
    save = &ownSave;
    return *this;
}

std::string Character::SaveName() const { return "Character" + std::string(Upgrades::UpgradeEnumName(type)); }

void Character::Initialise() {
    CharacterSave* record = SaveController::IsSaveLoaded() ? SaveController::GetSaveObject<CharacterSave>(SaveName()) : nullptr;
    save = record != nullptr ? record : &ownSave;
    // Only UpgradeCharacter raises the level, within the list; a hand-edited or stale save must
    // still index the list.
    const int last = std::max(0, static_cast<int>(upgrades.size()) - 1);
    // With three upgrades last is 2, so a saved level of 5 becomes 2 and -1 becomes 0. An empty
    // list also gives a last of 0.
    if (save->UpgradeLevel < 0 || save->UpgradeLevel > last) {
        Engine::Log::ErrorF("[Characters]: {0} has upgrade level {1} outside 0..{2}, clamped", name, save->UpgradeLevel, last);
        save->UpgradeLevel = std::clamp(save->UpgradeLevel, 0, last);
        save->MarkChanged();
    }
}

CharacterUpgrade& Character::GetCurrentUpgrade() {
    // An empty list would make the upper bound below -1, less than the lower bound, which
    // std::clamp does not allow.
    ENGINE_ASSERT(!upgrades.empty(), "a character has at least one upgrade");
    // Clamped here as well because SetUpgradeLevel stores its argument unchecked. The reference is
    // into the list itself: CharactersController writes the health in play through it.
    return upgrades[static_cast<size_t>(std::clamp(save->UpgradeLevel, 0, static_cast<int>(upgrades.size()) - 1))];
}

const CharacterUpgrade& Character::GetCurrentUpgrade() const { return const_cast<Character*>(this)->GetCurrentUpgrade(); }

const CharacterUpgrade* Character::GetNextUpgrade() const {
    // With three upgrades, level 1 gives entry 2, while level 2 gives 3, which is past the end and
    // so returns null.
    const size_t next = static_cast<size_t>(save->UpgradeLevel + 1);
    return next < upgrades.size() ? &upgrades[next] : nullptr;
}

bool Character::IsMaxUpgrade() const { return GetNextUpgrade() == nullptr; }

const CharacterStageData& Character::GetCurrentStage() const {
    // Static, so the returned reference outlives the call.
    static const CharacterStageData none;
    if (stages.empty()) return none;
    const int top = std::min(save->UpgradeLevel, static_cast<int>(upgrades.size()) - 1);
    // Walks down from the current level to the nearest upgrade that changes the stage. With
    // changes at upgrade 0 (stage 0) and upgrade 3 (stage 1), level 2 shows stage 0 and level 4
    // shows stage 1.
    for (int i = top; i >= 0; --i) {
        const CharacterUpgrade& upgrade = upgrades[static_cast<size_t>(i)];
        if (!upgrade.changeStage) continue;
        if (upgrade.stageIndex >= 0 && upgrade.stageIndex < static_cast<int>(stages.size())) {
            return stages[static_cast<size_t>(upgrade.stageIndex)];
        }
        Engine::Log::ErrorF("[Characters]: {0} upgrade {1} names stage {2} of {3}", name, i, upgrade.stageIndex, stages.size());
        // A bad index ends the search instead of falling through to an older change, so the first
        // stage is shown. ReadJson reports such an index, but a roster built in code does not pass
        // through it.
        break;
    }
    return stages.front();
}

void Character::UpgradeCharacter() {
    const bool inRange = save->UpgradeLevel + 1 < static_cast<int>(upgrades.size());
    Engine::Log::InfoF("upgrades.IsInRange(save.UpgradeLevel + 1):{0}", inRange ? "True" : "False");
    if (!inRange) return;
    save->UpgradeLevel += 1;
    save->MarkChanged();
    // Comes last so that handlers asking for the current upgrade or the level total already see
    // the new step. The price is not charged anywhere in this method.
    CharactersController::OnCharacterUpgraded(*this);
}

bool Character::IsUnlocked() const { return CharactersController::CurrentExperienceLevel() >= requiredLevel; }

bool Character::IsSelected() const {
    const Character* selected = CharactersController::SelectedCharacter();
    // Compares types, not addresses, so a copy of the selected character also counts as selected.
    return selected != nullptr && selected->Type() == type;
}

void ReadJson(const Engine::JsonReader& reader, CharacterStats& out) {
    out.health = reader.Required<int>("health", {0, 1'000'000'000});
    out.bulletDamageMultiplier = reader.Required<float>("bulletDamageMultiplier", {0.0f, 1000.0f});
    out.power = reader.Required<int>("power", {0, 1'000'000'000});
    out.keyUpgradeNumber = reader.Optional<int>("keyUpgradeNumber", -1, {-1, 1'000'000});
}

void ReadJson(const Engine::JsonReader& reader, CharacterUpgrade& out) {
    out.currencyType = reader.Optional<LevelSystem::CurrencyType>("currencyType", LevelSystem::CurrencyType::Coin);
    out.price = reader.Required<int>("price", {0, 1'000'000'000});
    out.stats = reader.Required<CharacterStats>("stats");
    out.changeStage = reader.Optional<bool>("changeStage", false);
    out.stageIndex = reader.Optional<int>("stageIndex", 0, {0, 1000});
}

void ReadJson(const Engine::JsonReader& reader, CharacterStageData& out) {
    out.previewSprite = reader.Optional<std::string>("previewSprite", "");
    out.lockedSprite = reader.Optional<std::string>("lockedSprite", "");
    out.modelTemplate = reader.Required<std::string>("modelTemplate");
    // The fallback is the value already in out, so a missing entry keeps the offset set by the
    // struct.
    out.healthBarOffset = reader.Optional<Engine::Vector3>("healthBarOffset", out.healthBarOffset);
}

// Reads designer data only; save and the level stay untouched, so Initialise has to follow before
// the stored level applies.
void ReadJson(const Engine::JsonReader& reader, Character& out) {
    out.type = reader.Required<CharacterType>("type");
    out.name = reader.Required<std::string>("name");
    out.requiredLevel = reader.Required<int>("requiredLevel", {0, 100'000});
    out.lockedSprite = reader.Optional<std::string>("lockedSprite", "");
    out.stages = reader.Required<std::vector<CharacterStageData>>("stages");
    out.upgrades = reader.Required<std::vector<CharacterUpgrade>>("upgrades");
    if (out.stages.empty()) reader.FailAt("stages", "at least one stage", "an empty array");
    if (out.upgrades.empty()) reader.FailAt("upgrades", "at least one upgrade", "an empty array");
    for (size_t i = 0; i < out.upgrades.size(); ++i) {
        const CharacterUpgrade& u = out.upgrades[i];
        // Needs both lists read first. Upgrades that do not change the stage are skipped, as
        // GetCurrentStage ignores their index. With two stages, index 1 passes and index 2 fails.
        if (u.changeStage && u.stageIndex >= static_cast<int>(out.stages.size())) {
            reader.FailAt("upgrades", "stageIndex below the stage count", "stageIndex " + std::to_string(u.stageIndex) + " at upgrade " + std::to_string(i));
        }
    }
}

}  // namespace Kelvarin::Strandfire
