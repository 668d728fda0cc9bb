/*
 * Adds granted experience points to the save record, raises the level when the next requirement is
 * met and drives the progress bar through the links. Initialise has to run first: it picks the
 * table and the record, then publishes the instance the static calls go through. A grant stores
 * its points before the effects and the level test, since both read the stored total.
 */
#include "game/persistence/ExperienceController.h"

#include "engine/core/Log.h"
#include "game/persistence/EconomyDatabases.h"
#include "game/persistence/SaveController.h"

#include <algorithm>
#include <limits>

namespace Kelvarin {
namespace {

// Adds in 64 bits and clamps back to int, so 2147483647 + 1 stays 2147483647 instead of
// overflowing.
int SaturatedSum(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

void ExperienceController::Initialise() {
    if (database == nullptr) database = EconomyDatabases::Experience();
    if (database == nullptr) {
        Engine::Log::Error("[Experience]: No experience database: every level needs 0 points");
    } else {
        database->Initialise();
    }
    save = SaveController::IsSaveLoaded() ? SaveController::GetSaveObject<ExperienceSave>(ExperienceSave::UniqueName)
                                          : nullptr;
    // The accessors dereference `save` unchecked, so it must never be null; progress held in
    // `ownSave` lasts no longer than this component.
    if (save == nullptr) save = &ownSave;
    instance = this;
    if (links.SetBarFill) links.SetBarFill(ProgressFraction());
}

const ExperienceLevelData* ExperienceController::CurrentLevelData() const {
    return database != nullptr ? database->GetLevelData(CurrentLevel()) : nullptr;
}

const ExperienceLevelData* ExperienceController::NextLevelData() const {
    return database != nullptr ? database->GetLevelData(SaturatedSum(CurrentLevel(), 1)) : nullptr;
}

float ExperienceController::ProgressFraction() const {
    const ExperienceLevelData* current = CurrentLevelData();
    const ExperienceLevelData* next = NextLevelData();
    if (current == nullptr || next == nullptr) return 0.0f;
    const int c = current->experienceRequired;
    const int n = next->experienceRequired;
    // Past the table's end both lookups clamp to the last entry; returning here avoids dividing by
    // zero. Otherwise, with requirements 100 and 250, 175 points give 75 / 150 = 0.5.
    if (c == n) return 0.0f;
    return std::clamp(static_cast<float>(ExperiencePoints() - c) / static_cast<float>(n - c), 0.0f, 1.0f);
}

void ExperienceController::GainExperience(int amount) {
    // Taken wide: a stored total near the largest int (an edited save) must not wrap.
    SetExperiencePoints(SaturatedSum(ExperiencePoints(), amount));

    const std::optional<Engine::Vector3> character =
        links.CharacterPosition ? links.CharacterPosition() : std::optional<Engine::Vector3>{};
    const Engine::Vector3 from = character.value_or(Engine::Vector3(0.0f));
    if (links.ShowFloatingText && character) {
        links.ShowFloatingText(FloatingTextStyle, "+" + std::to_string(amount), from + FloatingTextOffset());
    }

    // The bar moves once the gain animation lands, to the fraction of that moment.
    Engine::Ref<ExperienceController> self(this);
    // Holds a Ref instead of `this` because the animation may end after the controller is gone;
    // the link is tested again since Reset may have emptied it meanwhile.
    auto fill = [self] {
        ExperienceController* controller = self.Get();
        if (controller != nullptr && links.SetBarFill) links.SetBarFill(controller->ProgressFraction());
    };
    if (links.PlayGainAnimation) {
        links.PlayGainAnimation(from, fill);
    } else {
        fill();
    }

    // One level per grant, however many points arrived; the next grant takes the next step.
    const ExperienceLevelData* next = NextLevelData();
    // With requirements 0, 100 and 250, a grant of 300 at level 1 stops at level 2.
    if (next != nullptr && ExperiencePoints() >= next->experienceRequired) {
        SetCurrentLevel(SaturatedSum(CurrentLevel(), 1));
        OnLevelIncreased.Raise();
    }
    OnExperienceGained.Raise();
}

void ExperienceController::GainXPPoints(int amount) {
    if (instance == nullptr) {
        Engine::Log::ErrorF("[Experience]: {} points granted before the experience controller exists", amount);
        return;
    }
    instance->GainExperience(amount);
}

int ExperienceController::GetXpPointsRequiredForLevel(int level) {
    if (instance == nullptr || instance->database == nullptr) return 0;
    const ExperienceLevelData* data = instance->database->GetLevelData(level);
    return data != nullptr ? data->experienceRequired : 0;
}

int ExperienceController::CurrentExperienceLevel() { return instance != nullptr ? instance->CurrentLevel() : 1; }

void ExperienceController::OnDestroy() {
    // A controller destroyed after another one has initialised must not clear the newer instance.
    if (instance == this) instance = nullptr;
}

void ExperienceController::Reset() {
    instance = nullptr;
    links = {};
    OnExperienceGained.Clear();
    OnLevelIncreased.Clear();
}

}  // namespace Kelvarin
