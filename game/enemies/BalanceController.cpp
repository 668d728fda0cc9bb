/*
 * Turns the gap between required and current power into a difficulty and hands out the matching
 * preset. UpdateDifficulty does the work from static state: it takes the level, computes the
 * requirement and the gap, classifies it and refreshes the label. Initialise registers one
 * controller as the instance, which supplies the presets and switches and holds the subscriptions
 * that trigger updates. Without an instance the difficulty can still be computed, but presets and
 * label are unavailable.
 */
#include "game/enemies/BalanceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharactersController.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/WeaponsController.h"
#include "game/enemies/EnemyContent.h"
#include "game/enemies/EnemyEnumName.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"

#include <cmath>

namespace Kelvarin::Strandfire {
namespace {

// The label's place on the canvas: top-left anchored, below the HUD's top bar.
constexpr Engine::Vector2 DevTextCorner{0.0f, 1.0f};
constexpr Engine::Vector2 DevTextSize{300.0f, 145.0f};
constexpr Engine::Vector2 DevTextPosition{35.0f, -325.0f};
constexpr float DevTextFontSize = 28.0f;

// A level source that is set has the last word: when it returns null there is no fallback to the
// level controller.
const LevelSystem::LevelData* CurrentLevel(const BalanceController::LevelSource& source) {
    return source ? source() : LevelSystem::LevelController::CurrentLevelData();
}

}  // namespace

// Only the registered controller clears the pointer, so destroying an older one leaves its
// successor in place.
BalanceController::~BalanceController() {
    if (instance == this) instance = nullptr;
}

// Setting settingsGiven makes a later Initialise keep these values instead of the loaded ones.
void BalanceController::SetSettings(const BalanceSettings& settings) {
    showDevText = settings.showDevText;
    disableDifficulty = settings.disableDifficulty;
    difficultyPresets = settings.difficultyPresets;
    settingsGiven = true;
}

void BalanceController::Initialise() {
    // Reset has to come before the new registration: it reaches the previous controller through
    // instance and drops its subscriptions, so two controllers never answer the same event.
    Reset();
    instance = this;
    if (!settingsGiven) {
        if (const BalanceSettings* loaded = EnemyContent::Balance()) {
            SetSettings(*loaded);
        } else {
            Engine::Log::Error("[Balance Controller] No difficulty presets are loaded");
        }
    }
    // Reset clears the list of the registered controller only; this covers an object that was
    // initialised before but is no longer the instance.
    subscriptions.clear();
    // The events pass arguments that UpdateDifficulty does not take. It is static, so the adapter
    // captures nothing.
    const auto update = [](CharacterType, Character&) { UpdateDifficulty(); };
    subscriptions.push_back(CharactersController::OnCharacterUpgradedEvent.Subscribe(update));
    subscriptions.push_back(CharactersController::OnCharacterSelectedEvent.Subscribe(update));
    subscriptions.push_back(WeaponsController::OnWeaponUpgraded.Subscribe(&BalanceController::UpdateDifficulty));
    subscriptions.push_back(WeaponsController::OnNewWeaponSelected.Subscribe(&BalanceController::UpdateDifficulty));
    if (showDevText) CreateDevText();
}

void BalanceController::CreateDevText() {
    // A second Initialise keeps the label that already exists.
    if (devText) return;
    Engine::Transform* canvas = links.GetMainCanvas ? links.GetMainCanvas() : nullptr;
    if (canvas == nullptr) {
        Engine::Log::Error("[Balance Controller] No main canvas for the dev text");
        return;
    }
    Engine::GameObject& label = Engine::GameObject::Create(std::string(DevTextName), canvas);
    Engine::Transform& transform = label.GetTransform();
    transform.SetLocalPosition(Engine::Vector3{0.0f});
    transform.SetLocalRotation(Engine::Math::Identity());
    transform.SetLocalScale(Engine::Vector3{1.0f});
    Engine::RectTransform& rect = Engine::RectTransform::Ensure(label);
    // With both anchors and the pivot on one corner, the size delta is the label's real size and
    // the position is the offset of its top-left corner.
    rect.SetAnchors(DevTextCorner, DevTextCorner);
    rect.SetPivot(DevTextCorner);
    rect.SetSizeDelta(DevTextSize);
    rect.SetAnchoredPosition(DevTextPosition);
    Engine::Text& text = label.AddComponent<Engine::Text>();
    text.fontSize = DevTextFontSize;
    text.alignment = Engine::UiTextAlign::UpperLeft;
    devText = Engine::Ref<Engine::Text>(&text);
}

void BalanceController::UpdateDifficulty() {
    const LevelSystem::LevelData* level = CurrentLevel(levelSource);
    const bool disabled = instance != nullptr && instance->disableDifficulty;
    if (level == nullptr || disabled) {
        currentDifficulty = Difficulty::Default;
    } else {
        // For example, a requirement of 150 against a current power of 120 gives a gap of 5 steps,
        // which is Normal.
        const int required = level->RequiredUpg();
        powerRequirement =
            WeaponsController::GetCeilingKeyPower(required) + CharactersController::GetCeilingUpgradePower(required);
        upgradesDifference = ComputeUpgradesDifference(powerRequirement, CurrentGeneralPower());
        currentDifficulty = ClassifyDifficulty(upgradesDifference);
    }
    if (level != nullptr) RefreshDevText();
}

void BalanceController::RefreshDevText() {
    if (instance == nullptr || !instance->showDevText) return;
    Engine::Text* label = instance->devText.Get();
    if (label == nullptr) return;
    // The indices count from zero: world 0 and level 4 read "lvl: 1-5".
    label->text = fmt::format("lvl: {}-{}\npwr: {}/{}\nupg: {}\ndif: {}", LevelSystem::ActiveRoom::CurrentWorldIndex() + 1,
                              LevelSystem::ActiveRoom::CurrentLevelIndex() + 1, CurrentGeneralPower(), powerRequirement,
                              upgradesDifference, LowerCaseName(currentDifficulty));
}

DifficultySettings BalanceController::GetActiveDifficultySettings() {
    if (instance != nullptr) {
        // The first preset with the right difficulty wins. Default needs an entry of its own, or a
        // lookup with the difficulty switched off ends in the logged fallback below.
        for (const DifficultySettings& preset : instance->difficultyPresets) {
            if (preset.difficulty == currentDifficulty) return preset;
        }
    }
    Engine::Log::Error("[Balance Controller] Difficulty preset not found for: " + EnumName(currentDifficulty));
    if (instance != nullptr && !instance->difficultyPresets.empty()) return instance->difficultyPresets.front();
    return DifficultySettings{};
}

// A missing character, weapon track or stage adds nothing, so the sum is 0 when nothing is
// selected.
int BalanceController::CurrentGeneralPower() {
    int power = 0;
    if (const Character* character = CharactersController::SelectedCharacter()) {
        power += character->GetCurrentUpgrade().stats.power;
    }
    if (Upgrades::BaseWeaponUpgrade* track = WeaponsController::GetCurrentWeaponUpgrade()) {
        if (const Upgrades::BaseWeaponUpgradeStage* stage = track->GetCurrentStage()) power += stage->power;
    }
    return power;
}

int BalanceController::ComputeUpgradesDifference(int requirement, int currentPower) {
    // The cast to float keeps the fraction for the rounding: a shortfall of 15 gives 2.5 and then
    // 2, one of 21 gives 3.5 and then 4. A player above the requirement gets a negative gap.
    const float steps = static_cast<float>(requirement - currentPower) / PowerPerUpgrade;
    // nearbyint follows the default rounding mode: to nearest, halves to even (2.5 -> 2, 3.5 -> 4).
    return static_cast<int>(std::nearbyint(steps));
}

// The tests rely on the limits rising: 2 is Easy, 3 is Normal, 7 is Medium and 13 is Hard.
// Negative gaps are Easy.
Difficulty BalanceController::ClassifyDifficulty(int difference) {
    if (difference < EasyBelow) return Difficulty::Easy;
    if (difference < NormalBelow) return Difficulty::Normal;
    if (difference < MediumBelow) return Difficulty::Medium;
    return Difficulty::Hard;
}

Engine::Text* BalanceController::DevText() { return instance != nullptr ? instance->devText.Get() : nullptr; }

void BalanceController::OnDestroy() {
    subscriptions.clear();
    if (instance == this) instance = nullptr;
}

void BalanceController::Reset() {
    // The subscriptions go first, because once instance is null this function can no longer reach
    // them.
    if (instance != nullptr) instance->subscriptions.clear();
    instance = nullptr;
    currentDifficulty = Difficulty::Default;
    powerRequirement = 0;
    upgradesDifference = 0;
}

void BalanceController::ResetAll() {
    Reset();
    links = BalanceLinks{};
    levelSource = {};
}

}  // namespace Kelvarin::Strandfire
