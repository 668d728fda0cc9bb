#pragma once
// The level flow's buff choice: draws three offers, shows them on the choice page with the
// standard handlers and carries out what the player does there.
//
//   take a free option   the option and 3 s of invincibility
//   take an ad option    a rewarded ad ("GetBuffer"): on success the option and 3 s of
//                        invincibility; on failure nothing, and the failure notice for 3 s
//   close                3 s of invincibility
// Every outcome hides the page; in an endless level the next round starts (round + 1, one batch of
// random enemies, the wave timer again: restarted after a choice, resumed after a close). Analytics:
// "select_<type>_buffer" for a choice, "close_buffer" for a close.
//
// It sits with the buffs rather than in the level controller because it drives the page, the ads
// and the buff table, all above the level flow; the level flow reaches it through its hooks
// (ConnectLevelHooks). Class-wide state; Reset() forgets it (tests, a new game scene). Main thread.
#include "game/buffs/ChestReward.h"

#include <vector>

namespace Kelvarin::LevelSystem {
struct LevelHooks;
}

namespace Kelvarin::Buffer {

class IWuJinRounds;

class BufferChoiceController final {
public:
    static constexpr const char* GetBufferPlacement = "GetBuffer";
    static constexpr const char* CloseBufferEvent = "close_buffer";
    // The invincibility every outcome brings: value 3, 3 s.
    static constexpr float ChoiceInvincibilityValue = 3.0f;
    static constexpr int ChoiceInvincibilitySeconds = 3;
    // Random enemy batches an endless round adds.
    static constexpr int RoundEnemyBatches = 1;

    BufferChoiceController() = delete;

    // Holds the endless wave timer (when there is one), then ShowChoice.
    static void ShowBufferSelect();
    // Draws three offers and shows them with the standard handlers; the wave timer is left alone
    // (the collapsed chest opens the choice this way).
    static void ShowChoice();
    // The options of a fresh draw, in the draw's order; empty without a buff manager.
    [[nodiscard]] static std::vector<ChestReward> DrawOptions();
    // The standard choice handler. Clicks that come while an ad is awaited are ignored.
    static void ClickReward(const ChestReward& option);
    // The standard close handler (run by the close button before the page hides).
    static void OnCloseReward();
    // An endless level has started: the buffs of a saved run come back (nothing without one).
    static void RecoverBuffer();

    // The endless mode's waves; null while none is built (an endless level then logs the rounds
    // it cannot start). Borrowed: it must outlive its use or be set back to null.
    static void SetWuJinRounds(IWuJinRounds* rounds) { wuJinRounds = rounds; }
    [[nodiscard]] static bool IsWaitingForAd() { return waitingForAd; }

    // Fills the level flow's buff entries: ClearBuffs (the table goes at every level load),
    // RecoverBuffer and ShowBufferSelect.
    static void ConnectLevelHooks(LevelSystem::LevelHooks& hooks);

    static void Reset();

private:
    static void Grant(const ChestReward& option);
    static void GrantChoiceInvincibility();
    static void HidePage();
    static void StartNextWuJinRound(bool restartTimer);

    static inline IWuJinRounds* wuJinRounds = nullptr;
    static inline bool waitingForAd = false;
};

}  // namespace Kelvarin::Buffer
