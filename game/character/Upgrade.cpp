/*
 * Holds the parts of an upgrade track that do not depend on its stage type. The level lives in the
 * record that save points to, and the methods that move it mark that record changed before raising
 * OnUpgraded, so listeners read the new level.
 */
#include "game/character/Upgrade.h"

namespace Kelvarin::Upgrades {

void ReadBaseStageFields(const Engine::JsonReader& reader, BaseUpgradeStage& out) {
    out.price = reader.Required<int>("price", {0, 1'000'000'000});
    out.currencyType = reader.Optional<LevelSystem::CurrencyType>("currencyType", LevelSystem::CurrencyType::Coin);
    out.previewSprite = reader.Optional<std::string>("previewSprite", "");
}

void BaseUpgrade::UpgradeStage() {
    Engine::Log::InfoF("UpgradeLevel + 1:{0},{1}", UpgradeLevel() + 1, title);
    // With 4 stages, level 3 stops here: no change and no event.
    if (!IsInRange(UpgradeLevel() + 1)) return;
    save->upgradeLevel += 1;
    save->MarkChanged();
    OnUpgraded.Raise();
}

void BaseUpgrade::SetSave(UpgradeSavableObject* record) {
    // A missing record (no save system) keeps the track on its own record.
    save = record != nullptr ? record : &ownSave;
}

void BaseUpgrade::ResetUpgrade() {
    save->upgradeLevel = 0;
    save->MarkChanged();
    OnUpgraded.Raise();
}

int BaseUpgrade::GetUpgradeCost(int level) const {
    const BaseUpgradeStage* stage = GetBaseStage(level);
    return stage != nullptr ? stage->price : -1;
}

std::string BaseUpgrade::GetPreviewImage(int level) const {
    const BaseUpgradeStage* stage = GetBaseStage(level);
    return stage != nullptr ? stage->previewSprite : std::string();
}

void BaseUpgrade::TestMaxUpgrade() {
    save->upgradeLevel = UpgradesCount() - 1;
    save->MarkChanged();
    OnUpgraded.Raise();
}

// With 5 stages a stored 9 becomes 4, and so does a negative level. OnUpgraded is not raised.
bool BaseUpgrade::CorrectLevel() {
    if (UpgradesCount() == 0) return false;
    if (!IsInRange(UpgradeLevel())) {
        save->upgradeLevel = UpgradesCount() - 1;
        save->MarkChanged();
        Engine::Log::Error("[Perks]: Perk level is out of range!");
    }
    return true;
}

}  // namespace Kelvarin::Upgrades
