#pragma once
// The autopilot's hands, for `--autoplay`: the pilot control that steers the character through
// the rooms (it moves the thumb, nothing else) and the page buttons a player presses between
// fights: play on the main menu, continue on the completion and suggestion pages, revive when
// offered, replay after a final death. Between levels it spends the coins as a sensible player
// would, on the upgrade pages: the step of any owned weapon or unlocked character that makes the
// squad strongest per coin (AutopilotShopper), and it equips a weapon or character once it is
// stronger than the one in use. It opens the page with its menu tab, presses the item's buy or
// select button and closes the page again, then looks at the menu once more. One line per
// purchase, per level end (with the coins paid out at a death) and per finished attempt of a level
// goes to the progress report.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/TimerService.h"
#include "game/character/AutopilotShopper.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {
class Button;
}  // namespace Engine

namespace Kelvarin {
namespace Buffer {
class UIOpenChestPanel;
}

namespace Strandfire {
class AutopilotControl;
}
class BaseUpgradeTutorial;
class UIPage;
class UIUpgradesPageCore;

class GameAutoplay final {
public:
    using Report = std::function<void(const std::string& line)>;

    static constexpr float MenuPlayDelaySeconds = 0.5f;   // after the menu's own first-start check
    static constexpr float PagePressDelaySeconds = 1.0f;  // a player reads the page first
    static constexpr float PressRetrySeconds = 0.5f;      // a button that is not ready yet
    static constexpr float StatusEverySeconds = 10.0f;    // a progress line while a level is played

    GameAutoplay(Engine::Runtime& owner, Report report);
    ~GameAutoplay();
    GameAutoplay(const GameAutoplay&) = delete;
    GameAutoplay& operator=(const GameAutoplay&) = delete;

    // In the game scene: the pilot object, seeded from the runtime's random stream, with its
    // view of the room (enemies, pickups, the open exit).
    void CreatePilot();
    // The HUD's joystick woke and took the controls: the pilot takes them back.
    void TakeControl();
    // Every page that opens: the pilot answers the ones that wait for a player.
    void OnPageOpened(UIPage& page, std::type_index type);

    // The upgrade page the pilot wants next: the one of its best purchase, else the one where a
    // stronger item waits to be equipped; none when there is nothing to do.
    enum class Purchase { None, Weapon, Character };
    [[nodiscard]] static Purchase NextPurchase();
    // Spends the wallet at once with the same choices and equips the same way, without the pages
    // (tests that only need a stronger squad); how many upgrades were bought.
    static int SpendCoins();

    // Endless runs instead of the campaign once the endless button is open: the pilot survives as
    // long as it can, revives once, and after the final death reports the run and starts another.
    void SetEndless(bool on) { endless = on; }
    [[nodiscard]] bool IsEndless() const { return endless; }

    [[nodiscard]] Strandfire::AutopilotControl* Pilot() const { return pilot.Get(); }
    [[nodiscard]] int UpgradesBought() const { return upgradesBought; }

private:
    // Presses what `button` gives once the page has been read, again until the page has gone
    // (a button that is not interactable yet is tried later).
    void PressWhenReady(UIPage& page, std::function<Engine::Button*()> button, float delaySeconds);
    void OnMainMenuShown(UIPage& menu);
    // The house-ad page: closed once its countdown allows. False for any other page.
    bool OnHouseAdShown(UIPage& page, std::type_index type);
    // An open house ad covers every other page: nothing under it can be pressed.
    [[nodiscard]] static bool IsUnderHouseAd(const UIPage& page);
    // On an open upgrade page: the item's panel selected, its buy button pressed while `kind` is
    // still the purchase to make (one press per step), then the close button.
    // A page that takes no purchase after this many presses is closed (the menu decides again).
    static constexpr int MaxFailedPresses = 10;
    void BuyOnPage(UIPage& page, Purchase kind, int failedPresses = 0, bool closing = false);
    // One press on an open upgrade page of `kind`: the buy button of the best purchase's panel,
    // else the select button of the stronger item's panel. False when neither is on this page.
    bool PressShopButton(UIUpgradesPageCore& page, Purchase kind, bool& pressed);
    void ReportPurchase(Purchase kind, int price);
    void ReportChoice(const Strandfire::AutopilotShopper::Choice& choice, int price);
    void ReportEquip(Purchase kind);
    // Per attempt of a level (a start through its completion or its final death): deaths, revives,
    // buffs, coins and the power against the recommended power, for the balance report.
    void StartAttempt();
    void ReportAttempt(bool won);
    // `paidOut`: the coins of the run paid to the wallet at a death.
    void ReportLevelEnd(const std::string& result, std::optional<int> paidOut = std::nullopt);
    // The option the pilot takes on the buff choice, or the close button.
    Engine::Button* ChooseBuff(Buffer::UIOpenChestPanel& choice);
    void ReportStatus();
    // One line per finished endless run: time survived, waves, best time, coins, buffs.
    void ReportEndlessRun(int coins);
    // The upgrade tour leading the player now, if one is.
    [[nodiscard]] static const BaseUpgradeTutorial* GuidingTour();
    // Presses what a running tour points at (its tab, its panel's buy button); false when none.
    static bool PressTourButton();
    // On an upgrade page a tour has led to: its buy button first, then the pilot's own buying.
    // False when no tour leads.
    bool FollowTourOnPage(UIPage& page, Purchase kind);
    // The first-level tutorial's labelled enemy while it lives: a new player follows the line to
    // it before anything else. False when no tutorial target stands.
    static bool AppendTutorialTarget(std::vector<Engine::Vector3>& out);

    Engine::Runtime& runtime;
    Report report;
    Engine::Ref<Strandfire::AutopilotControl> pilot;
    std::vector<Engine::Subscription> subscriptions;
    Engine::TimerHandle statusTimer;
    Engine::TimerHandle deathReport;
    bool endless = false;
    int endlessRuns = 0;
    float levelStartTime = 0.0f;
    std::chrono::steady_clock::time_point levelStartWall = std::chrono::steady_clock::now();
    std::string levelName;
    int upgradesBought = 0;
    std::vector<std::string> buffsTaken;  // since the last level line
    int upgradesBeforeLevel = 0;
    // The attempt under way.
    std::string attemptLevel;
    int attemptNumber = 0;
    int attemptDeaths = 0;
    int attemptUpgrades = 0;  // bought before this level's first attempt and since
    std::vector<std::string> attemptBuffs;
    bool attemptOpen = false;
};

}  // namespace Kelvarin
