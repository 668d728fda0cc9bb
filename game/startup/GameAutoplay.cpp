/*
 * Plays the game unattended: it steers the character through a pilot component, presses the
 * buttons of the pages that open, spends coins on upgrades and writes progress lines to a report
 * callback. Level events start and close an attempt and its statistics, while OnPageOpened picks
 * the answer to each page. Page presses run from delayed timers that first check through a Ref
 * that the page still exists and is on screen, then reschedule themselves while a button does not
 * accept the click. Purchases go through the pages' own buttons, with AutopilotShopper deciding
 * what to buy or equip. Counters such as upgradesBought, attemptUpgrades and buffsTaken are shared
 * between the page handlers that raise them and the report methods that print and reset them.
 */
#include "game/startup/GameAutoplay.h"

#include "game/buffs/AbstractChestBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/buffs/BufferType.h"
#include "game/buffs/UIChestReward.h"
#include "game/buffs/UIOpenChestPanel.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/character/AutopilotControl.h"
#include "game/character/AutopilotShopper.h"
#include "game/character/CharacterData.h"
#include "game/character/CharactersController.h"
#include "game/character/Control.h"
#include "game/character/UpgradePurchase.h"
#include "game/character/UpgradeType.h"
#include "game/character/WeaponData.h"
#include "game/character/WeaponsController.h"
#include "game/enemies/BalanceController.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/TutorialLevelSpecialBehaviour.h"
#include "game/persistence/CurrenciesController.h"
#include "game/startup/GameController.h"
#include "game/ui/BaseUpgradeTutorial.h"
#include "game/ui/RewardedVideoButton.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UICharacterSuggestion.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/persistence/GameData.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIController.h"
#include "game/ui/UIHouseAd.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPage.h"
#include "game/ui/UIWeaponPage.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>

namespace Kelvarin {

using LevelSystem::LevelController;

GameAutoplay::GameAutoplay(Engine::Runtime& owner, Report reportLine) : runtime(owner), report(std::move(reportLine)) {
    // Both clocks are read at the start so that ReportLevelEnd can give game seconds and wall
    // seconds side by side. levelName must be set before StartAttempt, which compares it with the
    // last attempt's level to choose the attempt number.
    subscriptions.push_back(LevelController::OnLevelStartedEvent.Subscribe([this] {
        levelStartTime = runtime.GetTime().time;
        levelStartWall = std::chrono::steady_clock::now();
        levelName = LevelController::GetCurrentAreaText();
        StartAttempt();
    }));
    subscriptions.push_back(LevelController::OnLevelCompletedEvent.Subscribe([this] {
        ReportLevelEnd("completed");
        ReportAttempt(true);
    }));
    // The timer keeps repeating for the life of this object, between levels too; ReportStatus
    // itself drops the ticks that fall outside gameplay.
    statusTimer = runtime.Timers().Repeat(StatusEverySeconds, Engine::TimeBase::Game, [this] { ReportStatus(); });
    subscriptions.push_back(LevelController::OnPlayerDiedEvent.Subscribe([this] {
        // The coins picked up are paid to the wallet right after this event; the line follows the
        // payout (timers run later in the same frame) so it tells what the player now owns.
        const int collected = LevelController::LastLevelMoneyCollected();
        // Counted at once and not in the delayed report, so the total is already right if
        // ReportAttempt runs first. Endless deaths raise it too, but StartAttempt sets it back to
        // 0 before the next campaign attempt.
        ++attemptDeaths;
        if (LevelController::IsWuJinLevel()) {
            deathReport = runtime.Timers().After(0.0f, Engine::TimeBase::Real, [this, collected] { ReportEndlessRun(collected); });
            return;
        }
        deathReport = runtime.Timers().After(0.0f, Engine::TimeBase::Real,
                                             [this, collected] { ReportLevelEnd("died", collected); });
    }));
}

// The callbacks of both timers capture this, so neither may fire after the object is gone.
GameAutoplay::~GameAutoplay() {
    runtime.Timers().Cancel(statusTimer);
    runtime.Timers().Cancel(deathReport);
}

// Builds the pilot and gives it its view of the level as callbacks. They query the room, drops,
// chests and bullets afresh at each call, so the pilot holds no lists that a room change would
// make stale. Only a Ref to the component is kept, which is why its users check Get() for null.
void GameAutoplay::CreatePilot() {
    using LevelSystem::ActiveRoom;
    Engine::GameObject& object = runtime.CreateObject("[AUTOPILOT]");
    auto& control = object.AddComponent<Strandfire::AutopilotControl>();
    // The seed is drawn from the runtime's own generator, so the pilot's randomness follows from
    // the runtime's random sequence and not from a separate source.
    control.SetSeed(runtime.Rng().NextU64());

    Strandfire::AutopilotLinks links;
    links.Enemies = [](std::vector<Engine::Vector3>& out) {
        // A tutorial target replaces the room's enemies instead of joining them: while there is
        // one, the pilot sees just that single position.
        if (AppendTutorialTarget(out)) return;
        for (const LevelSystem::ILevelEnemy* enemy : ActiveRoom::GetAliveEnemies()) {
            // The enemy interface is cast across to Component because the position comes from the
            // transform; an enemy that is no component is left out.
            if (const auto* component = dynamic_cast<const Engine::Component*>(enemy)) {
                out.push_back(component->GetTransform().Position());
            }
        }
    };
    links.Pickups = [](std::vector<Engine::Vector3>& out) { LevelSystem::Drop::GetActivePickupPositions(out); };
    links.ChestZones = [](std::vector<Engine::Vector3>& out) { Buffer::AbstractChestBehavior::GetChestZonesToOpen(out); };
    links.OpenExit = []() -> std::optional<Engine::Vector3> {
        const LevelSystem::ExitPointBehaviour* exit = ActiveRoom::GetExitPointBehaviour();
        // Until the exit is activated the pilot is told there is none, so it does not head for a
        // closed door.
        if (exit == nullptr || !exit->IsExitActivated()) return std::nullopt;
        return exit->GetTransform().Position();
    };
    links.Threats = [](std::vector<Strandfire::AutopilotLinks::Threat>& out) {
        for (const Strandfire::EnemyBulletBehavior* bullet : Strandfire::EnemyBulletBehavior::InFlight()) {
            const Engine::Transform& t = bullet->GetTransform();
            // A threat is a position and a velocity, the velocity being the bullet's forward
            // direction scaled by its speed: forward (0, 0, 1) at speed 10 gives (0, 0, 10).
            out.push_back({t.Position(), t.Forward() * bullet->Speed()});
        }
    };
    // The links go in before TakeControl, so the pilot can already see the level when it becomes
    // the current control.
    control.SetLinks(std::move(links));
    pilot = Engine::Ref<Strandfire::AutopilotControl>(&control);
    TakeControl();
}

// Appends at most one position, the target of the first tutorial hook that still has a living
// target and is not finished. The result says whether it did, and false leaves `out` untouched, so
// the caller can fill in the normal enemies.
bool GameAutoplay::AppendTutorialTarget(std::vector<Engine::Vector3>& out) {
    const LevelSystem::LevelData* level = LevelController::CurrentLevelData();
    if (level == nullptr) return false;
    for (const auto& hook : level->SpecialBehaviours()) {
        const auto* tutorial = dynamic_cast<const LevelSystem::TutorialLevelSpecialBehaviour*>(hook.get());
        // Null covers three cases at once: the hook is no tutorial, it has no target, or the
        // target is no component.
        const auto* target = tutorial != nullptr ? dynamic_cast<const Engine::Component*>(tutorial->TargetEnemy()) : nullptr;
        // The null test has to come first: a target that is set proves that `tutorial` and its
        // TargetEnemy() are set as well, which the next two conditions dereference.
        if (target == nullptr || tutorial->TargetEnemy()->IsDead() || tutorial->IsFinished()) continue;
        out.push_back(target->GetTransform().Position());
        return true;
    }
    return false;
}

// Returns the first upgrade tutorial that is guiding the player right now, or null, also when
// there is no tutorial controller yet. It is asked again at every use, since a tour can end
// between two presses.
const BaseUpgradeTutorial* GameAutoplay::GuidingTour() {
    const TutorialController* tutorials = TutorialController::Instance();
    if (tutorials == nullptr) return nullptr;
    for (const auto& tutorial : tutorials->Tutorials()) {
        const auto* tour = dynamic_cast<const BaseUpgradeTutorial*>(tutorial.get());
        if (tour != nullptr && tour->IsGuiding()) return tour;
    }
    return nullptr;
}

// True only when a tour points at a button and that button accepted the click. False lets the
// caller go on with its own plan.
bool GameAutoplay::PressTourButton() {
    const BaseUpgradeTutorial* tour = GuidingTour();
    Engine::Button* pointed = tour != nullptr ? tour->PointedButton() : nullptr;
    return pointed != nullptr && pointed->Click();
}

// True means that a tour was guiding when the page opened, not that anything was pressed. The
// caller must then not start BuyOnPage itself, because the timer below does so after the tour's
// press; otherwise two shopping chains would run on the same page.
bool GameAutoplay::FollowTourOnPage(UIPage& page, Purchase kind) {
    if (GuidingTour() == nullptr) return false;
    Engine::Ref<UIPage> ref(&page);
    // The tour lifts its panel once the page is open; the pilot reads it first, as a player would.
    runtime.Timers().After(
        PagePressDelaySeconds, Engine::TimeBase::Real,
        [this, ref, kind] {
            UIPage* p = ref.Get();
            if (p == nullptr || !p->IsPageDisplayed()) return;
            // The click does not tell the price, so it is taken from the wallet: 500 coins before
            // and 380 after mean a price of 120.
            const int coinsBefore = CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
            if (PressTourButton()) {
                ++upgradesBought;
                ++attemptUpgrades;
                ReportPurchase(kind, coinsBefore - CurrenciesController::Get(LevelSystem::CurrencyType::Coin));
            }
            // Runs whether or not the tour's button took the press, since BuyOnPage also closes
            // the page once there is nothing left to buy or equip.
            BuyOnPage(*p, kind);
        },
        &page);
    return true;
}

// Makes the pilot the current control again if it still exists; otherwise the current control
// stays as it is.
void GameAutoplay::TakeControl() {
    if (Strandfire::AutopilotControl* control = pilot.Get()) Strandfire::Control::SetCurrentControl(control);
}

// Chooses the reaction by the page's exact type; a page of a type not listed is left alone. The
// upgrade pages follow a guiding tour first and shop by themselves only without one.
void GameAutoplay::OnPageOpened(UIPage& page, std::type_index type) {
    if (OnHouseAdShown(page, type)) return;
    if (type == std::type_index(typeid(UIMainMenu))) {
        OnMainMenuShown(page);
    } else if (type == std::type_index(typeid(UIWeaponPage))) {
        if (!FollowTourOnPage(page, Purchase::Weapon)) BuyOnPage(page, Purchase::Weapon);
    } else if (type == std::type_index(typeid(UICharactersPanel))) {
        if (!FollowTourOnPage(page, Purchase::Character)) BuyOnPage(page, Purchase::Character);
    } else if (type == std::type_index(typeid(UIComplete))) {
        // The closures here hold plain page pointers. PressWhenReady calls them only after its Ref
        // has shown that the page exists and is displayed, and that order must be kept.
        auto* complete = dynamic_cast<UIComplete*>(&page);
        PressWhenReady(page, [complete] { return complete->GetContinueButton(); }, PagePressDelaySeconds);
    } else if (type == std::type_index(typeid(UICharacterSuggestion))) {
        auto* suggestion = dynamic_cast<UICharacterSuggestion*>(&page);
        PressWhenReady(page, [suggestion] { return suggestion->GetContinueButton(); }, PagePressDelaySeconds);
    } else if (type == std::type_index(typeid(Buffer::UIOpenChestPanel))) {
        auto* choice = dynamic_cast<Buffer::UIOpenChestPanel*>(&page);
        PressWhenReady(page, [this, choice] { return ChooseBuff(*choice); }, PagePressDelaySeconds);
    } else if (type == std::type_index(typeid(UIEndlessGameOver))) {
        auto* result = dynamic_cast<UIEndlessGameOver*>(&page);
        PressWhenReady(page, [result] { return result->BackHome(); }, PagePressDelaySeconds);
    } else if (type == std::type_index(typeid(UIGameOver))) {
        auto* over = dynamic_cast<UIGameOver*>(&page);
        // The revive when it is offered; otherwise the replay, once it can be pressed.
        PressWhenReady(
            page,
            [this, over]() -> Engine::Button* {
                // Asked again at every try, so a revive button that becomes interactable between
                // two tries is still preferred. Returning a replay button that is null or not yet
                // ready just leads to another try.
                Engine::Button* revive = over->ReviveButtonButton();
                if (revive != nullptr && revive->IsInteractable()) return revive;
                Engine::Button* replay = over->ContinueButton();
                // An attempt is lost only when the replay is about to be pressed, since until then
                // a revive could continue it. Later tries may pass here again, but ReportAttempt
                // has closed the attempt by then and prints nothing more. Endless runs have their
                // own report.
                if (replay != nullptr && replay->IsInteractable() && !LevelController::IsWuJinLevel()) ReportAttempt(false);
                return replay;
            },
            PagePressDelaySeconds);
    }
}

// Returns true when the page was the ad and has been dealt with, which ends the dispatch in
// OnPageOpened.
bool GameAutoplay::OnHouseAdShown(UIPage& page, std::type_index type) {
    if (type != std::type_index(typeid(UIHouseAd))) return false;
    // A player sits the countdown out and closes the ad; its close button wakes when it is over.
    auto* ad = dynamic_cast<UIHouseAd*>(&page);
    PressWhenReady(page, [ad] { return ad->GetCloseButton(); }, PagePressDelaySeconds);
    return true;
}

bool GameAutoplay::IsUnderHouseAd(const UIPage& page) {
    const UIController* pages = UIController::TryInstance();
    const auto* ad = pages != nullptr ? pages->GetPage<UIHouseAd>() : nullptr;
    // The ad does not count as covering itself; without that test its own close button would never
    // be pressed.
    return ad != nullptr && ad != &page && ad->IsPageDisplayed();
}

// Tries once after `delaySeconds`, then every PressRetrySeconds until the click is accepted or the
// page is gone or hidden; the number of tries has no limit. `button` is called at each try instead
// of once up front, because which button is right, and whether it exists, can change while the
// page is open.
void GameAutoplay::PressWhenReady(UIPage& page, std::function<Engine::Button*()> button, float delaySeconds) {
    Engine::Ref<UIPage> ref(&page);
    runtime.Timers().After(
        delaySeconds, Engine::TimeBase::Real,
        [this, ref, button = std::move(button)]() mutable {
            UIPage* p = ref.Get();
            if (p == nullptr || !p->IsPageDisplayed()) return;
            // Under an ad the try is put off without calling `button`, because some of these
            // callbacks also record or report their choice.
            Engine::Button* target = IsUnderHouseAd(*p) ? nullptr : button();
            if (target != nullptr && target->Click()) return;
            PressWhenReady(*p, std::move(button), PressRetrySeconds);
        },
        &page);
}

// Makes one decision each time the menu is shown, in a fixed order: the tour's button, an upgrade
// page, the endless mode if wanted, then the next level. An accepted press ends the turn, and a
// refused one falls through to the next choice.
void GameAutoplay::OnMainMenuShown(UIPage& menu) {
    Engine::Ref<UIPage> ref(&menu);
    runtime.Timers().After(
        UIMainMenu::FirstStartDelaySeconds + MenuPlayDelaySeconds, Engine::TimeBase::Game,
        [this, ref] {
            auto* m = dynamic_cast<UIMainMenu*>(ref.Get());
            // A new player's first level starts by itself and hides the menu first.
            if (m == nullptr || !m->IsPageDisplayed() || LevelController::IsGameplayActive()) return;
            if (PressTourButton()) return;
            // The upgrade pages first, through their tabs; the menu comes back after each and is
            // looked at again.
            Engine::Button* tab = nullptr;
            // Asks only for the kind of page. What exactly to buy or equip is worked out again on
            // the page by PressShopButton, from the coins owned at that moment.
            switch (NextPurchase()) {
                case Purchase::Weapon: tab = m->GetWeaponTab().Button(); break;
                case Purchase::Character: tab = m->GetCharacterTab().Button(); break;
                case Purchase::None: break;
            }
            if (tab != nullptr && tab->Click()) return;
            Engine::Button* endlessButton = m->EndlessButton();
            if (endless && endlessButton != nullptr && endlessButton->IsInteractable() && endlessButton->Click()) return;
            m->PlayButton();
        },
        &menu);
}

// Names the page worth opening. A purchase comes before an equip, and an equip alone is also
// reason enough to open a page. Buying takes place in BuyOnPage, so nothing is spent here.
GameAutoplay::Purchase GameAutoplay::NextPurchase() {
    using Strandfire::AutopilotShopper;
    switch (AutopilotShopper::BestPurchase().kind) {
        case AutopilotShopper::Kind::Weapon: return Purchase::Weapon;
        case AutopilotShopper::Kind::Character: return Purchase::Character;
        // Breaks instead of returning, so that with nothing to buy the checks for a stronger
        // weapon or character below still run.
        case AutopilotShopper::Kind::None: break;
    }
    if (AutopilotShopper::StrongerWeapon() != Strandfire::WeaponType::Dummy) return Purchase::Weapon;
    // The character found is not used, only whether there is one; StrongerCharacter needs a
    // variable to write to.
    if (Strandfire::CharacterType stronger{}; AutopilotShopper::StrongerCharacter(stronger)) return Purchase::Character;
    return Purchase::None;
}

// Goes straight to the shopper without pages or presses, and leaves the upgrade counters of this
// class unchanged.
int GameAutoplay::SpendCoins() { return Strandfire::AutopilotShopper::SpendAndEquip(); }

// Does one step per timer tick and carries its state in the arguments of the next call.
// `failedPresses` counts tries in a row that paid nothing: two purchases and then a refused press
// give 0, 0, 1. Once `closing` is set it stays set, so a page whose close button is slow is not
// shopped on again.
void GameAutoplay::BuyOnPage(UIPage& page, Purchase kind, int failedPresses, bool closing) {
    Engine::Ref<UIPage> ref(&page);
    runtime.Timers().After(
        PressRetrySeconds, Engine::TimeBase::Real,
        [this, ref, kind, failedPresses, closing] {
            auto* upgrades = dynamic_cast<UIUpgradesPageCore*>(ref.Get());
            // Stricter than the displayed test used elsewhere: the page must have reached the
            // Shown state. In any other state the chain ends without another try.
            if (upgrades == nullptr || upgrades->State() != UIPageState::Shown) return;
            bool pressed = false;
            // The two cheap tests must stand before PressShopButton, which really buys or equips;
            // evaluated first, it would still spend coins after the limit or while closing. Its
            // result is false when this page has nothing more to offer, and then the page is
            // closed.
            if (!closing && failedPresses < MaxFailedPresses && PressShopButton(*upgrades, kind, pressed)) {
                // A page that is still announcing a new character ignores the press: tried again.
                BuyOnPage(*upgrades, kind, pressed ? 0 : failedPresses + 1);
                return;
            }
            if (Engine::Button* close = upgrades->CloseButton(); close != nullptr && close->Click()) return;
            BuyOnPage(*upgrades, kind, failedPresses, true);  // the close button is not ready yet
        },
        &page);
}

// Makes one purchase or, if the best purchase is not on this page, one equip. The result says
// whether something was tried; `pressed` is set only when coins were paid and is never cleared
// here, so the caller passes it in as false.
bool GameAutoplay::PressShopButton(UIUpgradesPageCore& page, Purchase kind, bool& pressed) {
    using Strandfire::AutopilotShopper;
    // Gives null when the item's kind does not belong to the page that is open, so a weapon is
    // never looked up among the characters or the reverse.
    const auto panelOf = [&page](const AutopilotShopper::Choice& item) -> UIUpgradeAbstractPanel* {
        if (auto* weapons = dynamic_cast<UIWeaponPage*>(&page); weapons != nullptr && item.kind == AutopilotShopper::Kind::Weapon) {
            return weapons->GetPanel(item.weapon);
        }
        if (auto* characters = dynamic_cast<UICharactersPanel*>(&page);
            characters != nullptr && item.kind == AutopilotShopper::Kind::Character) {
            return characters->GetPanel(item.character);
        }
        return nullptr;
    };
    const AutopilotShopper::Kind pageKind = kind == Purchase::Weapon ? AutopilotShopper::Kind::Weapon : AutopilotShopper::Kind::Character;
    const AutopilotShopper::Choice buy = AutopilotShopper::BestPurchase();
    // BestPurchase weighs weapons and characters together. If its answer belongs to the other
    // page, nothing is bought here even if something on this page could be, and only the equip
    // step remains.
    if (buy.kind == pageKind) {
        UIUpgradeAbstractPanel* panel = panelOf(buy);
        Engine::Button* button = panel != nullptr ? panel->BuyButton() : nullptr;
        if (button == nullptr) return false;
        const int coinsBefore = CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
        if (button->Click()) {
            const int paid = coinsBefore - CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
            // An accepted click does not prove a sale, a smaller wallet does: 900 coins before and
            // 650 after count as a purchase for 250. With no difference `pressed` stays false and
            // BuyOnPage counts a failed try.
            if (paid > 0) {
                pressed = true;
                ++upgradesBought;
                ++attemptUpgrades;
                ReportChoice(buy, paid);
            }
        }
        return true;
    }
    AutopilotShopper::Choice equip;
    equip.kind = pageKind;
    if (pageKind == AutopilotShopper::Kind::Weapon) {
        equip.weapon = AutopilotShopper::StrongerWeapon();
        // WeaponType::Dummy is the answer for no stronger weapon, so there is nothing to equip.
        if (equip.weapon == Strandfire::WeaponType::Dummy) return false;
    } else if (!AutopilotShopper::StrongerCharacter(equip.character)) {
        return false;
    }
    UIUpgradeAbstractPanel* panel = panelOf(equip);
    if (panel == nullptr) return false;
    Engine::Button* select = panel->SelectButton();
    // Falls back to selecting the item directly when the panel has no select button or the button
    // refuses the click.
    if (select == nullptr || !select->Click()) panel->SelectItem();
    // An equip counts as a try, not as progress: a selection that does not take cannot loop.
    if (panel->IsItemSelected()) ReportEquip(kind);
    return true;
}

// Used after a tour's press, where the pilot does not know which item the button belonged to, so
// it names the weapon or character in use at that moment. It must run after the click, so that the
// level and the wallet printed already include the purchase.
void GameAutoplay::ReportPurchase(Purchase kind, int price) {
    if (!report) return;
    using Strandfire::CharactersController;
    using Strandfire::WeaponsController;
    const int wallet = CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
    if (kind == Purchase::Weapon) {
        const Strandfire::WeaponData* weapon = WeaponsController::GetCurrentWeapon();
        const Upgrades::BaseUpgrade* track = weapon != nullptr ? WeaponsController::GetWeaponUpgrade(weapon->type) : nullptr;
        report(fmt::format("autoplay bought weapon upgrade {} stage {} for {} coins, wallet {} coins",
                           weapon != nullptr ? Upgrades::UpgradeEnumName(weapon->upgradeType) : "?",
                           track != nullptr ? track->UpgradeLevel() : -1, price, wallet));
    } else {
        const Strandfire::Character* character = CharactersController::SelectedCharacter();
        report(fmt::format("autoplay bought character upgrade {} step {} for {} coins, wallet {} coins",
                           character != nullptr ? Upgrades::UpgradeEnumName(character->Type()) : "?",
                           character != nullptr ? character->GetCurrentUpgradeIndex() : -1, price, wallet));
    }
}

// Unlike ReportPurchase it knows the item bought and looks that one up, since it need not be the
// one equipped.
void GameAutoplay::ReportChoice(const Strandfire::AutopilotShopper::Choice& choice, int price) {
    if (!report) return;
    using Strandfire::CharactersController;
    using Strandfire::WeaponsController;
    const int wallet = CurrenciesController::Get(LevelSystem::CurrencyType::Coin);
    if (choice.kind == Strandfire::AutopilotShopper::Kind::Weapon) {
        const Strandfire::WeaponData* weapon = WeaponsController::GetWeaponData(choice.weapon);
        const Upgrades::BaseUpgrade* track = WeaponsController::GetWeaponUpgrade(choice.weapon);
        report(fmt::format("autoplay bought weapon upgrade {} stage {} for {} coins, wallet {} coins",
                           weapon != nullptr ? Upgrades::UpgradeEnumName(weapon->upgradeType) : "?",
                           track != nullptr ? track->UpgradeLevel() : -1, price, wallet));
    } else {
        const Strandfire::Character* character = CharactersController::GetCharacter(choice.character);
        report(fmt::format("autoplay bought character upgrade {} step {} for {} coins, wallet {} coins",
                           Upgrades::UpgradeEnumName(choice.character),
                           character != nullptr ? character->GetCurrentUpgradeIndex() : -1, price, wallet));
    }
}

// Reads the current selection, so it is called only after the panel has confirmed that the item is
// selected.
void GameAutoplay::ReportEquip(Purchase kind) {
    if (!report) return;
    using Strandfire::CharactersController;
    using Strandfire::WeaponsController;
    if (kind == Purchase::Weapon) {
        const Strandfire::WeaponData* weapon = WeaponsController::GetCurrentWeapon();
        report(fmt::format("autoplay equipped weapon {}", weapon != nullptr ? Upgrades::UpgradeEnumName(weapon->type) : "?"));
    } else {
        const Strandfire::Character* character = CharactersController::SelectedCharacter();
        report(fmt::format("autoplay equipped character {}", character != nullptr ? Upgrades::UpgradeEnumName(character->Type()) : "?"));
    }
}

// Numbers the tries at a level in a row: levels A, A, B give #1, #2, #1, and going back to A
// starts at #1 again because only the last level is remembered. Endless runs are not attempts.
// attemptUpgrades is deliberately not reset here, as the upgrades bought in the menu before the
// start belong to this attempt.
void GameAutoplay::StartAttempt() {
    if (LevelController::IsWuJinLevel()) return;
    if (levelName != attemptLevel) {
        attemptLevel = levelName;
        attemptNumber = 0;
    }
    ++attemptNumber;
    attemptDeaths = 0;
    attemptBuffs.clear();
    attemptOpen = true;
}

// Prints one line per attempt; attemptOpen makes a second call do nothing until StartAttempt opens
// the next one. With three deaths a won attempt shows 3 revives and a lost one 2, and the lower
// bound keeps a lost attempt without deaths from showing -1.
void GameAutoplay::ReportAttempt(bool won) {
    if (!attemptOpen) return;
    attemptOpen = false;
    const LevelSystem::LevelData* level = LevelController::CurrentLevelData();
    const bool boss = level != nullptr && level->Type() == LevelSystem::LevelType::Boss;
    // Copied because a win resets the counter before the line is printed. Only a win resets it, so
    // it adds up over lost attempts: two upgrades, a loss, one more upgrade and a win report 2 and
    // then 3. The reset stands before the report test so that the count does not depend on anyone
    // listening.
    const int upgrades = attemptUpgrades;
    // Every death of a campaign attempt but a lost attempt's last one was answered with a revive.
    const int revives = std::max(0, attemptDeaths - (won ? 0 : 1));
    if (won) attemptUpgrades = 0;
    if (!report) return;
    report(fmt::format("autoplay attempt {} #{}: {} after {:.1f} game s, boss {}, {} deaths, {} revives, {} coins picked up, "
                       "wallet {} coins, {} upgrades, power {} of {} recommended, strength {:.0f}, buffs {}",
                       attemptLevel, attemptNumber, won ? "won" : "lost", runtime.GetTime().time - levelStartTime, boss ? 1 : 0,
                       attemptDeaths, revives, LevelController::LastLevelMoneyCollected(),
                       CurrenciesController::Get(LevelSystem::CurrencyType::Coin), upgrades,
                       Strandfire::BalanceController::CurrentGeneralPower(), Strandfire::BalanceController::PowerRequirement(),
                       Strandfire::AutopilotShopper::Strength(), attemptBuffs.size()));
}

void GameAutoplay::ReportStatus() {
    if (!report || !LevelController::IsGameplayActive()) return;
    // Indexed by the numeric value of the pilot's mode, so the names must follow the order of that
    // enum and cover all its values; a mode added there without a name here would read past the
    // end.
    static constexpr const char* Modes[] = {"idle", "approach", "strafe", "collect", "chest", "exit"};
    const Strandfire::AutopilotControl* control = pilot.Get();
    if (LevelController::IsWuJinLevel()) {
        // The round counts from 0 and the line from 1, so round 0 prints as wave 1. The room index
        // below is treated the same way.
        report(fmt::format("autoplay endless wave {}, clock {}: {} enemies left, pilot {}, {} coins picked up",
                           LevelController::WuJinRound() + 1, LevelController::FormatWuJinTime(LevelController::CurTime()),
                           LevelSystem::ActiveRoom::GetAliveEnemies().size(),
                           control != nullptr ? Modes[static_cast<int>(control->CurrentMode())] : "off",
                           LevelController::LastLevelMoneyCollected()));
        return;
    }
    const auto* level = LevelController::CurrentLevelData();
    report(fmt::format("autoplay {} room {}/{}: {} enemies left, pilot {}, {} coins picked up",
                       LevelController::GetCurrentAreaText(), LevelController::CurrentRoomIndex() + 1,
                       level != nullptr ? level->Rooms().size() : 0, LevelSystem::ActiveRoom::GetAliveEnemies().size(),
                       control != nullptr ? Modes[static_cast<int>(control->CurrentMode())] : "off",
                       LevelController::LastLevelMoneyCollected()));
}

Engine::Button* GameAutoplay::ChooseBuff(Buffer::UIOpenChestPanel& choice) {
    using Buffer::BufferType;
    // Health when hurt, otherwise what kills faster; an option behind an ad is left alone (the
    // pilot does not sit through ads), and with nothing free it closes the page.
    const auto* character = Strandfire::CharacterBehaviour::Instance();
    // Hurt means strictly below half health: 49 of 100 is hurt, 50 of 100 is not. Without a
    // character it is false.
    const bool hurt = character != nullptr && character->CurrentHealth() < 0.5f * character->MaxHealth();
    // When hurt the order is HpTiShen 5, then ShangHaiTiShen and WuDi 4, GongSu 3, YiSuTiShen 1.
    // Otherwise it is ShangHaiTiShen 4, GongSu 3, WuDi 2, and 1 for the other two. A type not
    // listed scores 0 and loses to each of these.
    const auto score = [hurt](BufferType type) {
        switch (type) {
            case BufferType::HpTiShen: return hurt ? 5 : 1;
            case BufferType::ShangHaiTiShen: return 4;
            case BufferType::GongSu: return 3;
            case BufferType::WuDi: return hurt ? 4 : 2;
            case BufferType::YiSuTiShen: return 1;
        }
        return 0;
    };
    Buffer::UIChestReward* best = nullptr;
    for (int i = 0; i < 3; ++i) {
        Buffer::UIChestReward* option = choice.Option(i);
        if (option == nullptr || option->Reward().IsPlayAd() || option->GetMoreButton() == nullptr) continue;
        // The strict comparison lets the earlier option win a tie.
        if (best == nullptr || score(option->Reward().GetBufferType()) > score(best->Reward().GetBufferType())) best = option;
    }
    if (best == nullptr) return choice.CloseChestPanel();
    // The name goes into two lists with different lifetimes: buffsTaken is emptied by the report
    // after each death or level end, while attemptBuffs lasts until the next StartAttempt and so
    // still counts the buffs taken before a revive.
    buffsTaken.emplace_back(Buffer::BufferTypeName(best->Reward().GetBufferType()));
    attemptBuffs.push_back(buffsTaken.back());
    return best->GetMoreButton();
}

// `coins` was read when the player died and is passed in, as this runs from a timer after the
// payout. The run is counted even when nobody listens to the reports.
void GameAutoplay::ReportEndlessRun(int coins) {
    ++endlessRuns;
    if (!report) return;
    const std::string buffs = buffsTaken.empty() ? "no buffs" : fmt::format("buffs {}", fmt::join(buffsTaken, " "));
    buffsTaken.clear();
    report(fmt::format("autoplay endless run {}: survived {} s, {} waves, best time {} s, {} coins, {}", endlessRuns,
                       LevelController::CurTime(), LevelController::WuJinRound() + 1,
                       Game::GameData::GameData::wuJinBestTime.Value(), coins, buffs));
}

// `paidOut` is given for a death and left empty for a completed level, where that part of the line
// is omitted. Game and wall seconds differ whenever game time does not run at real speed.
void GameAutoplay::ReportLevelEnd(const std::string& result, std::optional<int> paidOut) {
    if (!report) return;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - levelStartWall;
    // The text must be built before the list is cleared; the clearing makes the next report start
    // with no buffs.
    const std::string buffs = buffsTaken.empty() ? "no buffs" : fmt::format("buffs {}", fmt::join(buffsTaken, " "));
    buffsTaken.clear();
    // The upgrades shown are those bought since the last completed level: 7 in total with 4 at
    // that point prints 3. The current area text stands in when no level start has set levelName.
    report(fmt::format("autoplay {}: {} after {:.1f} game s ({:.1f} wall s), {}wallet {} coins, {} upgrades bought before it, {}",
                       levelName.empty() ? LevelController::GetCurrentAreaText() : levelName, result,
                       runtime.GetTime().time - levelStartTime, wall.count(),
                       paidOut ? fmt::format("{} coins paid out, ", *paidOut) : std::string(),
                       CurrenciesController::Get(LevelSystem::CurrencyType::Coin), upgradesBought - upgradesBeforeLevel, buffs));
    // Moves the mark only on success, so repeated deaths at one level show a growing total of what
    // it took to beat it. The test relies on the exact word that the level-completed handler
    // passes in.
    if (result == "completed") upgradesBeforeLevel = upgradesBought;
}

}  // namespace Kelvarin
