// The developer's debug panel joined to the shipped game, in developer builds (--dev) only: the
// hidden tap area and the panel under the page controller's root, its commands on the level flow,
// the wallet and the progression, and the skip-ads switch on the ad manager. The stored debug flag
// sets the panel up at start-up only here, so a player's build never opens it.
#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/character/CharactersController.h"
#include "game/character/CharactersDatabase.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/GameData.h"
#include "game/startup/GameBootstrap.h"
#include "game/ui/DebugPanel.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Kelvarin {
namespace {

constexpr const char* DebugPanelLayout = "UI/Pages/DebugPanel.json";
constexpr int DebugCoins = 1000;
constexpr int DebugCardsPerWeapon = 100;

// Experience up to the level of the last character to unlock, and cards for every weapon.
void UnlockAll() {
    int highestLevel = 1;
    if (const auto* characters = Strandfire::CharactersController::GetDatabase()) {
        for (const Strandfire::Character& character : characters->Characters()) highestLevel = std::max(highestLevel, character.RequiredLevel());
    }
    if (const ExperienceController* experience = ExperienceController::Instance()) {
        const int missing = ExperienceController::GetXpPointsRequiredForLevel(highestLevel) - experience->ExperiencePoints();
        if (missing > 0) ExperienceController::GainXPPoints(missing);
    }
    for (const Strandfire::WeaponData* weapon : Strandfire::WeaponsController::Weapons()) {
        if (weapon != nullptr) Strandfire::WeaponsController::AddCard(weapon->type, DebugCardsPerWeapon);
    }
}

}  // namespace

void GameBootstrap::CreateDebugPanel(Engine::Transform* root) {
    if (!options.DevMode) return;
    constexpr std::string_view prefix = "[Debug Panel]";
    const auto description = PageLayout::LoadDescription(options.Content->PathOf(DebugPanelLayout).string(), prefix);
    if (!description) return;
    using LevelSystem::LevelController;
    DebugCommands commands;
    commands.NextLevel = [] { LevelController::NextLevelDev(); };
    commands.PreviousLevel = [] { LevelController::PrevLevelDev(); };
    commands.ReloadRoom = [] { LevelController::ReloadRoom(); };
    commands.AddCoins = [] { CurrenciesController::Add(LevelSystem::CurrencyType::Coin, DebugCoins); };
    commands.UnlockAll = [] { UnlockAll(); };
    commands.SetSkipAd = [](bool skip) { Game::AD::AdManager::Instance().SetSkipAd(skip); };
    DebugPanel* panel = DebugPanel::Create(*description, root, std::move(commands));
    if (panel == nullptr) return;
    debugPanel = Engine::Ref<DebugPanel>(panel);
    (void)DebugEntry::Create(*description, root, *panel);
    if (Game::GameData::GameData::isOpenDebug.Value()) panel->SetUp();
}

}  // namespace Kelvarin
