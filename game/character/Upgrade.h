#pragma once
// An upgrade track: an array of stages and the saved index of the current one. Stage 0 is the
// state before anything was bought (for weapons: locked). BaseUpgrade is what the track registry
// and pages see; Upgrade<T> holds the stages of one stage type.
//
// Until SetSave attaches the record from the save file, a track keeps its level in a record of
// its own, so a track is usable (tests, tools) without the save system.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/character/UpgradeSavableObject.h"
#include "game/character/UpgradeStage.h"
#include "game/character/UpgradeType.h"

#include <string>
#include <utility>
#include <vector>

namespace Kelvarin::Upgrades {

class BaseUpgrade {
public:
    BaseUpgrade(UpgradeType type, std::string trackTitle) : upgradeType(type), title(std::move(trackTitle)) {}
    virtual ~BaseUpgrade() = default;
    BaseUpgrade(const BaseUpgrade&) = delete;
    BaseUpgrade& operator=(const BaseUpgrade&) = delete;

    [[nodiscard]] UpgradeType Type() const { return upgradeType; }
    [[nodiscard]] const std::string& Title() const { return title; }

    // --- virtual slots, in order
    [[nodiscard]] virtual int UpgradesCount() const = 0;
    [[nodiscard]] virtual const BaseUpgradeStage* GetBaseStage(int index) const = 0;
    virtual void Initialise() {}
    // To the next stage and OnUpgraded; nothing at the last stage.
    virtual void UpgradeStage();
    virtual void SetSave(UpgradeSavableObject* record);
    // Back to stage 0 and OnUpgraded.
    virtual void ResetUpgrade();

    [[nodiscard]] int UpgradeLevel() const { return save->upgradeLevel; }
    void SetUpgradeLevel(int level) {
        save->upgradeLevel = level;
        save->MarkChanged();
    }
    [[nodiscard]] bool IsMaxedOut() const { return UpgradeLevel() + 1 >= UpgradesCount(); }
    [[nodiscard]] bool IsInRange(int index) const { return index >= 0 && index < UpgradesCount(); }

    // The price of the stage at `level`; -1 past the last stage.
    [[nodiscard]] int GetUpgradeCost(int level) const;
    // Its preview picture; "" when there is no such stage.
    [[nodiscard]] std::string GetPreviewImage(int level) const;
    // To the last stage and OnUpgraded (debug panel).
    void TestMaxUpgrade();
    void InvokeOnUpgraded() { OnUpgraded.Raise(); }

    Engine::Event<> OnUpgraded;

protected:
    // Brings a stored level outside the stage array back to the last stage (logged); false when
    // the track has no stages at all.
    bool CorrectLevel();

private:
    UpgradeType upgradeType;
    std::string title;
    UpgradeSavableObject ownSave;
    UpgradeSavableObject* save = &ownSave;
};

template <typename T>
class Upgrade : public BaseUpgrade {
public:
    Upgrade(UpgradeType type, std::string trackTitle, std::vector<T> stages)
        : BaseUpgrade(type, std::move(trackTitle)), upgrades(std::move(stages)) {}

    [[nodiscard]] int UpgradesCount() const override { return static_cast<int>(upgrades.size()); }
    [[nodiscard]] const BaseUpgradeStage* GetBaseStage(int index) const override { return GetStage(index); }

    [[nodiscard]] const std::vector<T>& Stages() const { return upgrades; }
    // The current stage; a stored level outside the array is corrected to the last stage first.
    // Null only for a track without stages.
    [[nodiscard]] const T* GetCurrentStage() {
        if (!CorrectLevel()) return nullptr;
        return &upgrades[static_cast<size_t>(UpgradeLevel())];
    }
    [[nodiscard]] const T* GetNextStage() const { return GetStage(UpgradeLevel() + 1); }
    [[nodiscard]] const T* GetStage(int index) const {
        return IsInRange(index) ? &upgrades[static_cast<size_t>(index)] : nullptr;
    }
    void TestUpgrade() { UpgradeStage(); }

private:
    std::vector<T> upgrades;
};

}  // namespace Kelvarin::Upgrades
