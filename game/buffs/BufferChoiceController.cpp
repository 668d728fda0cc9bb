/*
 * Runs a buff choice from the draw to the next endless round. ShowBufferSelect holds the wave
 * timer and ShowChoice fills the page and installs the handlers; ClickReward or OnCloseReward then
 * grants buffs and hands over to StartNextWuJinRound. An ad option splits this in two, with
 * `waitingForAd` blocking both handlers until the ad's callback finishes the choice.
 */
#include "game/buffs/BufferChoiceController.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/analytics/GameTracker.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/IWuJinRounds.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelHooks.h"
#include "game/persistence/GameData.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

namespace Kelvarin::Buffer {
namespace {

constexpr const char* LogPrefix = "[Buffer Choice]";

// Looked up afresh on each use and null when no page is registered, so callers must check. The
// error is logged here and they can simply skip their step.
UIOpenChestPanel* Page() {
    UIController* pages = UIController::TryInstance();
    UIOpenChestPanel* page = pages != nullptr ? pages->GetPage<UIOpenChestPanel>() : nullptr;
    if (page == nullptr) Engine::Log::ErrorF("{}: no buff choice page is registered", LogPrefix);
    return page;
}

BufferManager* Manager() {
    BufferManager* manager = BufferManager::Instance();
    if (manager == nullptr) Engine::Log::ErrorF("{}: no buff manager", LogPrefix);
    return manager;
}

}  // namespace

// The endless mode has to be handed in again through SetWuJinRounds after this.
void BufferChoiceController::Reset() {
    wuJinRounds = nullptr;
    waitingForAd = false;
}

void BufferChoiceController::ShowBufferSelect() {
    if (wuJinRounds != nullptr && wuJinRounds->HasWaveTimer()) wuJinRounds->PauseWaveTimer();
    ShowChoice();
}

std::vector<ChestReward> BufferChoiceController::DrawOptions() {
    std::vector<ChestReward> options;
    BufferManager* manager = Manager();
    if (manager == nullptr) return options;
    // Order matters: an offer's place in the draw is its place on the page.
    for (const PlayerBuffer& offer : manager->GetRandomBuffer()) options.push_back(ChestReward::FromOffer(offer));
    return options;
}

void BufferChoiceController::ShowChoice() {
    UIOpenChestPanel* page = Page();
    if (page == nullptr) return;
    page->ShowInit(DrawOptions(), 0, 0);
    page->onClickReward = [](const ChestReward& option) { ClickReward(option); };
    page->onClose = [] { OnCloseReward(); };
}

void BufferChoiceController::ClickReward(const ChestReward& option) {
    if (waitingForAd) return;
    GameTracker::TrackerEvent(fmt::format("select_{}_buffer", BufferTypeName(option.GetBufferType())));
    if (!option.IsPlayAd()) {
        Grant(option);
        GrantChoiceInvincibility();
        HidePage();
        StartNextWuJinRound(true);
        return;
    }
    // The page stays up and the game stopped until the ad answers.
    waitingForAd = true;
    // `option` is captured by value, since the answer may come after the caller's reference has
    // ended.
    Game::AD::AdManager::Instance().ShowRewardAd(GetBufferPlacement, [option](bool success) {
        waitingForAd = false;
        if (success) {
            Grant(option);
            GrantChoiceInvincibility();
        } else if (UIOpenChestPanel* page = Page()) {
            // Nothing is granted, not even the invincibility the page announces.
            page->ShowRequestErrorTip();
        }
        HidePage();
        // A failed ad still ends the choice: the page hides and the next round starts with a
        // restarted timer, just as after a success.
        StartNextWuJinRound(true);
    });
}

void BufferChoiceController::OnCloseReward() {
    // An ad option is being answered: that answer closes the choice.
    if (waitingForAd) return;
    GameTracker::TrackerEvent(CloseBufferEvent);
    GrantChoiceInvincibility();
    // The page is not hidden here, as the close button does that after this handler. False resumes
    // the wave timer that ShowBufferSelect paused instead of starting it over.
    StartNextWuJinRound(false);
}

void BufferChoiceController::RecoverBuffer() {
    const LevelSystem::WuJinSaveData* run = Game::GameData::GameData::wuJinLevelSaveData.Value();
    if (run == nullptr) return;
    if (BufferManager* manager = Manager()) manager->RecoverBuffer(*run);
}

// The hooks look up the manager when they are called, not when they are connected, so they may be
// connected before a manager exists.
void BufferChoiceController::ConnectLevelHooks(LevelSystem::LevelHooks& hooks) {
    hooks.ClearBuffs = [] {
        if (BufferManager* manager = Manager()) manager->OnEnterGame();
    };
    hooks.RecoverBuffer = [] { RecoverBuffer(); };
    hooks.ShowBufferSelect = [] { ShowBufferSelect(); };
}

void BufferChoiceController::Grant(const ChestReward& option) {
    if (BufferManager* manager = Manager()) manager->ApplyBuffer(BufferManager::CovertRewardToPlayerBuffer(option));
}

void BufferChoiceController::GrantChoiceInvincibility() {
    if (BufferManager* manager = Manager()) {
        manager->ApplyBuffer(PlayerBuffer{.bufferType = BufferType::WuDi,
                                          .value = ChoiceInvincibilityValue,
                                          .duration = ChoiceInvincibilitySeconds});
    }
}

void BufferChoiceController::HidePage() {
    if (UIOpenChestPanel* page = Page()) page->Hide();
}

void BufferChoiceController::StartNextWuJinRound(bool restartTimer) {
    if (!LevelSystem::LevelController::IsWuJinLevel()) return;
    // The round number goes up before the check below, so round 4 becomes 5 even when no endless
    // mode is there to add enemies.
    LevelSystem::LevelController::SetWuJinRound(LevelSystem::LevelController::WuJinRound() + 1);
    if (wuJinRounds == nullptr) {
        Engine::Log::ErrorF("{}: an endless round is due but no endless mode is built", LogPrefix);
        return;
    }
    wuJinRounds->AddRandomEnemy(RoundEnemyBatches);
    if (restartTimer) {
        wuJinRounds->StartTimer();
    } else {
        wuJinRounds->ResumeWaveTimer();
    }
}

}  // namespace Kelvarin::Buffer
