/*
 * Drives the in-level HUD page from its shipped JSON layouts and checks what a player would
 * notice: texts, visible frames, fades, room marks, the pause panel and the level preview strip.
 * The page reaches the rest of the game through a static table of callbacks, and the fixture fills
 * that table with fixed answers and with lambdas that append their name to a journal. Tests build
 * the HUD, clear the journal, act, advance the runtime with RunSeconds and compare the result, so
 * both the calls and their order are covered. Much of the state is static (callbacks, game and
 * level flags, gamepad tags), so it has to be put back between tests. A second fixture adds level
 * worlds and preview pools for the strip.
 */
#include "game/ui/UIGame.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "game/level/LevelController.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/WorldData.h"
#include "game/startup/GameController.h"
#include "game/ui/LevelPreviewBaseBehaviour.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/LevelPreviewSimpleBehaviour.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UIRoomIndicator.h"
#include "tests/game/level/LevelTestData.h"
#include "tests/game/ui/MainMenuTestWorld.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Kelvarin::GameType;
using Kelvarin::UIGame;
using Strings = std::vector<std::string>;

// The shipped page controller, curtain and HUD over the menu test world (save, English texts, analytics
// sink), with HUD links that write every call into the journal.
class GameHudTest : public MenuTest::MenuWorld {
public:
    // Null until BuildHud has run. The fixture does not own the page: it lives on a game object,
    // so a test that destroys that object must also null this pointer.
    UIGame* hud = nullptr;
    // Written by the InitialiseJoystick callback. A value other than null therefore proves that
    // the page made the call while it was being built.
    Engine::RectTransform* joystickArea = nullptr;
    // Read by the IsCharacterDead callback at the moment of the call, so a test may change it
    // after the page exists.
    bool characterDead = false;

    // State behind these static calls outlives a single test, so it is cleared before anything is
    // built. The callbacks are wired last, after UIGame::Reset, so that the reset cannot touch
    // them.
    GameHudTest() {
        UIGame::Reset();
        Kelvarin::UIGamepadButton::Reset();
        Kelvarin::GameController::Reset();
        Kelvarin::LevelSystem::LevelController::SetWuJinLevel(false);
        WireHudLinks();
    }
    // The callbacks capture this fixture and must not be called once it is gone. The clock and
    // round go back to 0 as well, because the endless exit test sets them to 75 and 2.
    ~GameHudTest() override {
        UIGame::Reset();
        Kelvarin::GameController::Reset();
        Kelvarin::LevelSystem::LevelController::SetWuJinLevel(false);
        Kelvarin::LevelSystem::LevelController::SetCurTime(0);
        Kelvarin::LevelSystem::LevelController::SetWuJinRound(0);
    }

    // Kept apart from the constructor because ASSERT macros need a function returning void, and
    // because a test may have to prepare things before the page loads, as BuildPanel does with its
    // pools.
    void BuildHud() {
        controller = Kelvarin::UIController::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/UIController.json");
        ASSERT_NE(controller, nullptr);
        curtain = Kelvarin::BlackFadeBehavior::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/BlackFade.json");
        ASSERT_NE(curtain, nullptr);
        // The capture has to exist before Load, since the messages of interest are logged while
        // the layout is being read.
        Engine::LogCapture log;
        hud = UIGame::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/Game.json", &controller->GetTransform());
        ASSERT_NE(hud, nullptr);
        // Lines below the error level are tolerated. EXPECT rather than ASSERT lets one run list
        // every error line.
        for (const Engine::LogLine& line : log.Lines())
            EXPECT_NE(line.level, Engine::LogLevel::Error) << "the shipped layout has every object: " << line.text;
        hud->SetBlackFade(curtain);
        ASSERT_TRUE(controller->RegisterPage(*hud));
    }

    [[nodiscard]] bool Has(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // One flag per room, in the order of RoomIndicators(), so a whole row can be compared with a
    // literal vector.
    [[nodiscard]] std::vector<bool> Reached() const {
        std::vector<bool> marks;
        for (const Kelvarin::UIRoomIndicator* indicator : hud->RoomIndicators()) marks.push_back(indicator->IsReached());
        return marks;
    }
    // Counts the objects under the holder instead of the indicator list. An indicator left
    // switched on from an earlier level would not be in the list but would show up here.
    [[nodiscard]] int ActiveIndicatorObjects() const {
        const Engine::Transform& holder = *hud->RoomsHolder();
        int active = 0;
        for (int i = 0; i < holder.ChildCount(); ++i) active += holder.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
        return active;
    }

private:
    void WireHudLinks() {
        Kelvarin::UIGameLinks& links = UIGame::Links();
        // From 1000 up the value is divided and given one decimal, so 1500 becomes "1.5K", while
        // 999 stays "999".
        links.FormatNumber = [](int value) {
            return value >= 1000 ? fmt::format("{:.1f}K", value / 1000.0) : std::to_string(value);
        };
        // The fraction is deliberate: truncating 85.9 gives 85 and rounding gives 86, so the
        // expected text tells the two apart.
        links.GetMaxHealth = [] { return 85.9f; };
        links.GetFirstGunDamage = [] { return std::optional<float>(1234.7f); };
        links.IsCharacterDead = [this] { return characterDead; };
        links.CloseWudi = [this] { Note("CloseWudi"); };
        // Keeps the address of the area so a test can compare it with the page's own; the canvas
        // is not needed.
        links.InitialiseJoystick = [this](Engine::RectTransform& area, Engine::Canvas*) {
            joystickArea = &area;
            Note("InitialiseJoystick");
        };
        links.UnloadLevel = [this] { Note("UnloadLevel"); };
        links.LoadCurrentLevel = [this] { Note("LoadCurrentLevel"); };
        links.DisableItemDrops = [this] { Note("DisableItemDrops"); };
        // A single buffer with duration -1, which the endless exit test later looks for in the
        // saved run.
        links.GetActiveBuffers = [] {
            return std::vector<Kelvarin::Buffer::PlayerBuffer>{{Kelvarin::Buffer::BufferType::GongSu, 0.2f, -1}};
        };
        // The arguments go into the journal text, so a changed fade time fails the exit test just
        // as a missing call does.
        links.CrossFadeToMenuMusic = [this](float out, float in) { Note(fmt::format("CrossFadeToMenuMusic({}, {})", out, in)); };
        links.SetCameraEnemyShift = [this](bool on) { Note(fmt::format("SetCameraEnemyShift({})", on)); };
        links.ActivateMenuCamera = [this] { Note("ActivateMenuCamera"); };
        links.ShowMainMenu = [this] { Note("ShowMainMenu"); };
        // Resuming from pause depends on this answer. Forwarding it lets a test allow or refuse a
        // resume with OnGameStarted and OnLevelExit.
        links.IsGameActive = [] { return Kelvarin::GameController::IsGameActive(); };
        links.OnLevelExit = [] { Kelvarin::GameController::OnLevelExit(); };
        links.HidePowerOverlay = [this] { Note("HidePowerOverlay"); };
        links.HideMenuBackground = [this] { Note("HideMenuBackground"); };
        links.ResetTutorialCanvas = [this] { Note("ResetTutorialCanvas"); };
        links.HideBanner = [this] { Note("HideBanner"); };
    }
};

}  // namespace

// Minutes are the whole quotient by 60 and seconds the remainder: 3725 gives 62 and 5, shown as
// "62:05". There is no hour field, so 6000 seconds widens the minutes to "100:00".
TEST(GameHudTime, ClockShowsWholeMinutesUncappedAndTwoDigitSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "00:00"}, {5, "00:05"}, {59, "00:59"}, {60, "01:00"},
                          {3599, "59:59"}, {3725, "62:05"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(UIGame::FormatTime(c.seconds), c.text) << c.seconds;
}

// Nothing is called after BuildHud, so every value checked here must come from loading and
// registering the page. 1234.7 damage passes through the short format and ends as "1.2K".
TEST_F(GameHudTest, InitialiseHandsTheJoystickItsAreaAndFillsTheStatsFromTheCharacter) {
    BuildHud();
    ASSERT_NE(joystickArea, nullptr);
    EXPECT_EQ(joystickArea, hud->JoystickArea());
    EXPECT_EQ(joystickArea->GetGameObject().Name(), "Joystick");
    EXPECT_EQ(hud->CurrentHpText()->text, "85") << "maximum health is truncated, then formatted";
    EXPECT_EQ(hud->CurrentDamageText()->text, "1.2K");
    EXPECT_FALSE(hud->InvincibleFrame()->ActiveSelf());
    EXPECT_FALSE(hud->MovingSpeedFrame()->ActiveSelf());
    EXPECT_FALSE(hud->TimerFrame()->ActiveSelf()) << "the page starts in the classic layout";
    EXPECT_TRUE(hud->AreaText()->GetGameObject().ActiveSelf());
    EXPECT_EQ(UIGame::FirstTipStatic(), hud->FirstTip());
}

TEST_F(GameHudTest, UpdateTimeWritesTheClockText) {
    BuildHud();
    hud->UpdateTime(3725);
    EXPECT_EQ(hud->CurrentTimer()->text, "62:05");
}

TEST_F(GameHudTest, CoinAndStatTextsUseTheShortNumberFormatAndFallBackToWholeNumbers) {
    BuildHud();
    hud->UpdateCoinsText(1500);
    hud->SetCurrentDamageText(999);
    hud->SetCurrentHpText(2500);
    EXPECT_EQ(hud->CoinsText()->text, "1.5K");
    EXPECT_EQ(hud->CurrentDamageText()->text, "999");
    EXPECT_EQ(hud->CurrentHpText()->text, "2.5K");

    // The page has to consult the callback at each update. Clearing it now must change the next
    // text to plain digits, and a missing formatter is a valid state.
    UIGame::Links().FormatNumber = nullptr;
    hud->UpdateCoinsText(1500);
    EXPECT_EQ(hud->CoinsText()->text, "1500");
}

TEST_F(GameHudTest, TimedReadOutsShowPositiveSecondsAndHideAtZeroKeepingTheLastText) {
    BuildHud();
    // Pairs a setter with the text and frame it controls, so both read-outs go through the same
    // sequence of values.
    struct ReadOut {
        const char* name;
        std::function<void(int)> set;
        Engine::Text* text;
        Engine::GameObject* frame;
    };
    UIGame& page = *hud;
    const ReadOut readOuts[] = {
        {"invincibility", [&page](int v) { page.SetCurrentInvincibleText(v); }, page.CurrentInvincibleText(),
         page.InvincibleFrame()},
        {"speed", [&page](int v) { page.SetCurrentMovingSpeedText(v); }, page.CurrentMovingSpeedText(),
         page.MovingSpeedFrame()},
    };
    // The order matters: 7 leaves a text behind, 0 and -3 must hide the frame without overwriting
    // it, and 1, the smallest positive value, must bring the frame back with a new text.
    for (const ReadOut& r : readOuts) {
        r.set(7);
        EXPECT_TRUE(r.frame->ActiveSelf()) << r.name;
        EXPECT_EQ(r.text->text, "7") << r.name;
        r.set(0);
        EXPECT_FALSE(r.frame->ActiveSelf()) << r.name;
        EXPECT_EQ(r.text->text, "7") << r.name << ": hiding keeps the last text";
        r.set(-3);
        EXPECT_FALSE(r.frame->ActiveSelf()) << r.name;
        EXPECT_EQ(r.text->text, "7") << r.name;
        r.set(1);
        EXPECT_TRUE(r.frame->ActiveSelf()) << r.name;
        EXPECT_EQ(r.text->text, "1") << r.name;
    }
}

TEST_F(GameHudTest, RoomIndicatorsAreRebuiltPerLevelAndReachedRoomsWrapAround) {
    BuildHud();
    hud->UpdateReachedRoomUI(2);  // no level yet: nothing to mark, nothing breaks
    EXPECT_TRUE(hud->RoomIndicators().empty());

    // Four rooms are one more than the pool starts with, which forces it to create an indicator
    // during the build.
    hud->InitRoomsUI(4);
    EXPECT_EQ(Reached(), (std::vector<bool>{true, false, false, false})) << "the first room is reached at once";
    EXPECT_EQ(ActiveIndicatorObjects(), 4) << "the pool of 3 grows";
    EXPECT_EQ(hud->AreaText()->text, Kelvarin::LevelSystem::LevelController::GetCurrentAreaText());

    // Indices count from 0, so 2 marks the third room. Room 1 stays unmarked: reaching a room does
    // not fill in the ones before it.
    hud->UpdateReachedRoomUI(2);
    EXPECT_EQ(Reached(), (std::vector<bool>{true, false, true, false}));
    hud->UpdateReachedRoomUI(5);  // 5 mod 4
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, true, false}));
    // 4 mod 4 is 0 and the first room is already marked, so the row must stay as it was.
    hud->UpdateReachedRoomUI(4);  // the number of rooms marks the first one
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, true, false}));

    // The next level reuses the pooled indicators, back in the unreached look.
    hud->InitRoomsUI(2);
    // Three of the four indicators were marked before this rebuild. Any mark surviving in the pool
    // would appear as an extra true here.
    EXPECT_EQ(Reached(), (std::vector<bool>{true, false}));
    EXPECT_EQ(ActiveIndicatorObjects(), 2);
    // 2 mod 2 is 0, so this wraps to the first room again, now with the new room count instead of
    // the old one.
    hud->UpdateReachedRoomUI(2);
    EXPECT_EQ(Reached(), (std::vector<bool>{true, false}));
    // Indicators follow room order on screen.
    const Engine::Transform& holder = *hud->RoomsHolder();
    // Checking the last child works even if idle pooled indicators remain under the holder ahead
    // of those in use.
    EXPECT_EQ(&holder.GetChild(holder.ChildCount() - 1).GetGameObject(), &hud->RoomIndicators()[1]->GetGameObject());
}

TEST_F(GameHudTest, EndlessTopShowsTheClockAndAWaveBannerThatFadesAwayClassicRestoresTheCaption) {
    BuildHud();
    hud->ShowTopContent(GameType::Endless, 1);
    EXPECT_TRUE(hud->TimerFrame()->ActiveSelf());
    EXPECT_FALSE(hud->AreaText()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->RoomsHolder()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->LevelProgressionPanelObject()->ActiveSelf());
    ASSERT_TRUE(hud->FirstTip()->ActiveSelf());
    EXPECT_EQ(hud->FirstTipText()->text, "A large wave of Tier 1 monsters approaching");

    auto* group = hud->FirstTip()->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The three steps sample the banner at 0.95 s (still held), 1.25 s (partly faded) and 1.55 s
    // (gone). The margins keep the checks independent of the exact frame on which the fade starts
    // or ends.
    RunSeconds(0.95f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "held for 1 s";
    RunSeconds(0.3f);
    EXPECT_TRUE(hud->FirstTip()->ActiveSelf());
    EXPECT_LT(group->alpha, 0.9f);
    EXPECT_GT(group->alpha, 0.1f);
    RunSeconds(0.3f);
    EXPECT_FALSE(hud->FirstTip()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the banner is ready for the next run";

    hud->ShowTopContent(GameType::Classic, 1);
    EXPECT_FALSE(hud->TimerFrame()->ActiveSelf());
    EXPECT_TRUE(hud->AreaText()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hud->RoomsHolder()->GetGameObject().ActiveSelf());
}

TEST_F(GameHudTest, CloseFirstPlayGameTipHidesTheBannerAndResetsTheTutorialCanvas) {
    BuildHud();
    hud->ShowTopContent(GameType::Endless, 1);
    // Building the page and showing the banner may write entries of their own. Clearing them lets
    // the comparison below cover the close call alone.
    journal.clear();
    UIGame::CloseFirstPlayGameTip();
    EXPECT_FALSE(hud->FirstTip()->ActiveSelf());
    EXPECT_EQ(journal, (Strings{"ResetTutorialCanvas"}));
}

TEST_F(GameHudTest, ShowAndHideReportOpenedAndClosedToThePageController) {
    BuildHud();
    // The handlers capture this list by reference. It is declared before the subscriptions, so it
    // is destroyed after them.
    Strings reports;
    auto opened = controller->OnPageOpenedEvent.Subscribe([&](Kelvarin::UIPage&, std::type_index type) {
        reports.push_back(type == typeid(UIGame) ? "opened UIGame" : "opened other");
    });
    auto closed = controller->OnPageClosedEvent.Subscribe([&](Kelvarin::UIPage&, std::type_index type) {
        reports.push_back(type == typeid(UIGame) ? "closed UIGame" : "closed other");
    });
    // Hidden on purpose, so that finding it active later proves that showing the page switches it
    // on.
    hud->PauseButton()->GetGameObject().SetActive(false);
    journal.clear();

    ASSERT_TRUE(controller->ShowPage<UIGame>());
    EXPECT_EQ(reports, (Strings{"opened UIGame"}));
    EXPECT_EQ(hud->State(), Kelvarin::UIPageState::Shown);
    EXPECT_TRUE(hud->PauseButton()->GetGameObject().ActiveSelf());
    EXPECT_EQ(journal, (Strings{"HidePowerOverlay", "HideMenuBackground"}));
    EXPECT_TRUE(curtain->IsTransitionRunning()) << "the curtain slides out over the level";
    RunSeconds(0.5f);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf());

    // The journal is compared as a whole, so the entries from showing must go before hiding is
    // checked.
    journal.clear();
    controller->HidePage<UIGame>();
    EXPECT_EQ(reports, (Strings{"opened UIGame", "closed UIGame"}));
    EXPECT_FALSE(hud->IsPageDisplayed());
    EXPECT_EQ(journal, (Strings{"HideBanner", "HidePowerOverlay"}));
}

TEST_F(GameHudTest, PauseStopsGameTimeAndFadesThePanelInRealTimeResumeOnlyWhileTheGameIsActive) {
    BuildHud();
    ASSERT_TRUE(controller->ShowPage<UIGame>());
    // Marks the game as active. Without it the resume button would refuse to restart time.
    Kelvarin::GameController::OnGameStarted();

    ASSERT_TRUE(hud->PauseButton()->Click());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 0.0f);
    ASSERT_TRUE(hud->PausePanel()->ActiveSelf());
    Engine::CanvasGroup* group = hud->PausePanelCanvasGroup();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // RunSeconds moves the fade although the time scale is 0. A fade driven by scaled time would
    // stay at alpha 0 and leave the panel invisible.
    RunSeconds(0.15f);
    EXPECT_GT(group->alpha, 0.2f) << "the fade runs while game time stands still";
    EXPECT_LT(group->alpha, 0.8f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    Kelvarin::GameController::OnLevelExit();  // the level ended meanwhile
    // Click succeeds because the button accepted the press. The refusal happens in the page's
    // handler, which leaves both the time scale and the panel alone.
    ASSERT_TRUE(hud->PauseResumeButton()->Click());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 0.0f) << "a late resume cannot restart time";
    EXPECT_TRUE(hud->PausePanel()->ActiveSelf());

    Kelvarin::GameController::OnGameStarted();
    ASSERT_TRUE(hud->PauseResumeButton()->Click());
    // Time restarts at the click itself, not at the end of the fade. The panel stays active while
    // it fades and is switched off when the fade finishes.
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 1.0f);
    RunSeconds(0.15f);
    EXPECT_TRUE(hud->PausePanel()->ActiveSelf());
    EXPECT_LT(group->alpha, 0.8f);
    RunSeconds(0.3f);
    EXPECT_FALSE(hud->PausePanel()->ActiveSelf());
}

TEST_F(GameHudTest, ExitFromAClassicLevelReportsItAndRunsTheSeamsInOrderBehindTheCurtain) {
    BuildHud();
    ASSERT_TRUE(controller->ShowPage<UIGame>());
    // Lets the opening slide finish, so the curtain checks further down see only the movement
    // started by the exit.
    RunSeconds(0.5f);
    Kelvarin::GameController::OnGameStarted();
    ASSERT_TRUE(hud->PauseButton()->Click());
    journal.clear();
    sink->events.clear();

    ASSERT_TRUE(hud->PauseExitButton()->Click());
    EXPECT_EQ(sink->events, (Strings{"level_exit"}));
    EXPECT_FALSE(Kelvarin::GameController::IsGameActive());
    EXPECT_FALSE(hud->IsPageDisplayed());
    // First phase, run within the click: the page closes and the small effects stop. Unloading is
    // held back, because the player would otherwise see the level vanish.
    EXPECT_EQ(journal, (Strings{"HideBanner", "HidePowerOverlay", "DisableItemDrops", "ResetTutorialCanvas", "CloseWudi"}))
        << "nothing of the level goes before the curtain covers the screen";
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(curtain->GetGameObject().ActiveSelf());

    journal.clear();
    RunSeconds(0.5f);  // the slide runs in real time, the game is still paused
    // Second phase, run once the curtain covers the screen. The old level is unloaded first and
    // the current one loaded last, with music, camera and menu switched in between.
    EXPECT_EQ(journal, (Strings{"UnloadLevel", "CrossFadeToMenuMusic(0.3, 0.3)", "SetCameraEnemyShift(false)",
                                "ActivateMenuCamera", "ShowMainMenu", "LoadCurrentLevel"}));
    // Time is released only now, so the level stayed frozen from the pause until it was unloaded.
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(hud->PausePanel()->ActiveSelf());
    EXPECT_TRUE(curtain->IsTransitionRunning()) << "the curtain slides out over the menu";
    RunSeconds(0.5f);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf());
    // Still a single event: the second phase must not report the exit again.
    EXPECT_EQ(sink->events, (Strings{"level_exit"}));
}

TEST_F(GameHudTest, ExitFromAnEndlessRunKeepsTheRunUnlessTheCharacterIsDead) {
    using Kelvarin::LevelSystem::LevelController;
    // A save entry shared by the whole process, taken by reference so that the loop reads what the
    // page wrote.
    auto& entry = Game::GameData::GameData::wuJinLevelSaveData;
    BuildHud();
    for (const bool dead : {false, true}) {
        // Empties the entry for each case. The living case runs first and leaves a run behind,
        // which would otherwise be mistaken for one written by the dead case.
        entry.SetValue(std::nullopt);
        characterDead = dead;
        LevelController::SetWuJinLevel(true);
        LevelController::SetGameplayActive(true);
        LevelController::SetCurTime(75);
        LevelController::SetWuJinRound(2);
        sink->events.clear();

        // Calls the handler directly, without showing the page or pausing, since only the report
        // and the saved run matter here.
        hud->OnPauseExitButtonClicked();
        EXPECT_EQ(sink->events, (Strings{"wujin_level_exit"})) << dead;
        // A null pointer means that no run is stored. Otherwise time 75, round 2 and the one
        // buffer from GetActiveBuffers must come back as they were set.
        const Kelvarin::LevelSystem::WuJinSaveData* run = entry.Value();
        if (dead) {
            EXPECT_EQ(run, nullptr) << "a dead character leaves nothing to resume";
        } else {
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->time, 75);
            EXPECT_EQ(run->round, 2);
            ASSERT_EQ(run->buffers.size(), 1u);
            EXPECT_EQ(run->buffers[0].bufferType, Kelvarin::Buffer::BufferType::GongSu);
            EXPECT_EQ(run->buffers[0].duration, -1);
        }
        // Long enough for the curtain to slide in and out again, each of which fits in half a
        // second.
        RunSeconds(1.0f);  // the exit finishes before the next case
    }
    LevelController::SetGameplayActive(false);  // class-wide: the next test starts clean
    LevelController::SetWuJinLevel(false);
}

TEST(GamepadButtonGroups, TagsSwitchOnlyTheirOwnBitsAndNamesMapToTags) {
    using Kelvarin::UIGamepadButton;
    using Tag = Kelvarin::UIGamepadButtonTag;
    // The active tags are one static bit mask, so the test clears it before and after to avoid
    // depending on other tests.
    UIGamepadButton::Reset();
    UIGamepadButton::EnableTag(Tag::Game | Tag::Pause);
    // 48 is 16 + 32, the bits of Game and Pause. Dropping Game and adding Complete gives 96, which
    // is 32 + 64: Pause kept its bit through both changes.
    EXPECT_EQ(UIGamepadButton::ActiveButtonTags(), 48u);
    UIGamepadButton::DisableTag(Tag::Game);
    UIGamepadButton::EnableTag(Tag::Complete);
    EXPECT_FALSE(UIGamepadButton::IsTagActive(Tag::Game));
    EXPECT_TRUE(UIGamepadButton::IsTagActive(Tag::Pause));
    EXPECT_EQ(UIGamepadButton::ActiveButtonTags(), 96u);
    EXPECT_EQ(UIGamepadButton::TagFromName("GameOver"), Tag::GameOver);
    EXPECT_EQ(UIGamepadButton::TagFromName("MainMenu"), Tag::MainMenu);
    // An unknown name yields an empty optional, not some default tag.
    EXPECT_EQ(UIGamepadButton::TagFromName("Nope"), std::nullopt);
    UIGamepadButton::Reset();
}

namespace {

using Kelvarin::LevelPreviewState;
using Kelvarin::LevelProgressionPanel;
using Kelvarin::LevelSystem::LevelType;

// A world of `types.size()` one-room levels of the given types.
std::unique_ptr<Kelvarin::LevelSystem::WorldData> WorldOfTypes(const std::vector<const char*>& types, std::string name) {
    // This opening piece is plain text with single braces. The level pieces below pass through
    // fmt::format, where a literal brace has to be doubled.
    std::string json = R"({"worldType": "World_01", "pedestalTemplate": "Pedestal", "levels": [)";
    for (size_t i = 0; i < types.size(); ++i) {
        // The comma goes in front of every level except the first, which keeps the array valid
        // JSON for any number of types, including none.
        json += (i ? "," : "") + fmt::format(R"({{"type": "{}", "xpAmount": 0, "requiredUpg": 0, "enemiesLevel": 1,
            "rooms": [{{"spawnPoint": [0, 0, 2], "exitPoint": [0, 0, 30],
            "enemyEntities": [{{"EnemyType": "Pistol", "Position": [0, 0, 20]}}]}}]}})",
                                             types[i]);
    }
    return LevelTest::World(json + "]}", std::move(name));
}

// Extends the HUD fixture with a level database and one preview pool per look. The panel itself
// comes from the HUD page, so BuildPanel takes the place of BuildHud in these tests.
class ProgressionPanelTest : public GameHudTest {
public:
    // The panel receives raw pointers to the database and pools, so the fixture has to keep them
    // alive for as long as the panel uses them.
    std::unique_ptr<Kelvarin::LevelSystem::LevelsDatabase> database;
    std::unique_ptr<Engine::ObjectPool> defaultPool;
    std::unique_ptr<Engine::ObjectPool> bossPool;
    LevelProgressionPanel* panel = nullptr;

    // Takes the worlds by value and moves them into the database. Callers must therefore finish
    // editing a world, such as its preview sprite, before the call.
    void BuildPanel(Kelvarin::LevelSystem::LevelsDatabase::WorldList worlds) {
        database = std::make_unique<Kelvarin::LevelSystem::LevelsDatabase>(
            std::move(worlds), Kelvarin::LevelSystem::LevelsDatabase::WorldList{});
        auto preview = [](const char* name) {
            // The explicit reference return type matters: without it the lambda would deduce a
            // plain GameObject and try to copy the new object. Only the name pointer is captured,
            // which is fine for string literals.
            return [name]() -> Engine::GameObject& {
                Engine::GameObject& object = Engine::GameObject::Create(name);
                Engine::RectTransform::Ensure(object).SetSizeDelta(Engine::Vector2(60.0f));
                object.AddComponent<Engine::Image>();
                return object;
            };
        };
        defaultPool = std::make_unique<Engine::ObjectPool>("LevelPreview_Default", preview("Default"));
        bossPool = std::make_unique<Engine::ObjectPool>("LevelPreview_Boss", preview("Boss"));
        BuildHud();
        panel = hud->GetLevelProgressionPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(UIGame::LevelProgressionPanelStatic(), panel);
        // The pool lookup reads the fixture's members at each call, so a test can replace
        // defaultPool after this point and the next LoadPanel uses the new one. Types other than
        // Boss share the default pool.
        panel->Initialise(
            database.get(),
            [this](LevelType type) { return type == LevelType::Boss ? bossPool.get() : defaultPool.get(); },
            "default-world");
    }

    [[nodiscard]] std::vector<LevelPreviewState> States() const {
        std::vector<LevelPreviewState> states;
        for (const Kelvarin::PreviewCase& c : panel->PreviewCases()) states.push_back(c.previewBehaviour->State());
        return states;
    }
};

}  // namespace

TEST_F(ProgressionPanelTest, StripMarksDoneCurrentAndLockedLevelsAndPointsAtTheNextWorldWrappingAfterTheLast) {
    Kelvarin::LevelSystem::LevelsDatabase::WorldList worlds;
    worlds.push_back(WorldOfTypes({"Default", "Default", "Boss"}, "World_A"));
    worlds.push_back(WorldOfTypes({"Default", "Boss"}, "World_B"));
    worlds[0]->previewSprite = "world-a";
    BuildPanel(std::move(worlds));

    // World 0 with level index 1 as the current one: index 0 is completed, 1 is active and 2 is
    // locked.
    panel->LoadPanel(0, 1);
    ASSERT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->CurrentWorldImage()->sprite, "world-a");
    EXPECT_EQ(panel->NextWorldImage()->sprite, "default-world") << "a world without a picture shows the default";
    EXPECT_TRUE(panel->NextWorldObject()->ActiveSelf());
    ASSERT_EQ(panel->PreviewCases().size(), 3u);
    EXPECT_EQ(States(), (std::vector<LevelPreviewState>{LevelPreviewState::Completed, LevelPreviewState::Active,
                                                        LevelPreviewState::Locked}));
    EXPECT_EQ(panel->PreviewCases()[2].gameObject->Name(), "Boss") << "each level type has its own previews";
    // The arrow is made a child of the active preview, so it follows that preview wherever the
    // layout puts it.
    EXPECT_EQ(panel->Arrow()->GetTransform().Parent(), &panel->PreviewCases()[1].gameObject->GetTransform());
    const Engine::Transform& container = panel->LevelPreviewContainer()->GetTransform();
    EXPECT_EQ(&container.GetChild(container.ChildCount() - 1).GetGameObject(), panel->NextWorldObject())
        << "the next world follows the previews";

    // The last world points at the first one; the previews of the previous load go back to their pools.
    panel->LoadPanel(1, 0);
    EXPECT_EQ(panel->CurrentWorldImage()->sprite, "default-world");
    EXPECT_EQ(panel->NextWorldImage()->sprite, "world-a");
    EXPECT_EQ(States(), (std::vector<LevelPreviewState>{LevelPreviewState::Active, LevelPreviewState::Locked}));
    // The first load took two default previews and one boss, the second needs one of each. If the
    // old ones were not returned before new ones were taken, the sizes would grow to 3 and 2.
    EXPECT_EQ(defaultPool->Size(), 2) << "reused, not made again";
    EXPECT_EQ(bossPool->Size(), 1);
    EXPECT_EQ(panel->Arrow()->GetTransform().Parent(), &panel->PreviewCases()[0].gameObject->GetTransform());
}

TEST_F(ProgressionPanelTest, APreviewTemplateWithoutALookOfItsOwnGetsTheRoundPlainLook) {
    Kelvarin::LevelSystem::LevelsDatabase::WorldList worlds;
    worlds.push_back(WorldOfTypes({"Default", "Default"}, "World_A"));
    BuildPanel(std::move(worlds));
    // A bare template, as a 3D preview object would arrive.
    defaultPool = std::make_unique<Engine::ObjectPool>(
        "Bare", []() -> Engine::GameObject& { return Engine::GameObject::Create("Bare"); });
    // Uses the bare pool, because the panel asks for the pool during the load. Its objects have no
    // image component, so the one found below must have been added by the panel.
    panel->LoadPanel(0, 0);
    ASSERT_EQ(panel->PreviewCases().size(), 2u);
    for (const Kelvarin::PreviewCase& c : panel->PreviewCases()) {
        auto* image = c.gameObject->GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, LevelProgressionPanel::PlainPreviewSprite);
        EXPECT_EQ(c.rectTransform->SizeDelta(), Engine::Vector2(LevelProgressionPanel::PlainPreviewSize));
    }
    EXPECT_EQ(States(), (std::vector<LevelPreviewState>{LevelPreviewState::Active, LevelPreviewState::Locked}));
    EXPECT_FLOAT_EQ(panel->PreviewCases()[0].gameObject->GetTransform().LocalScale().x,
                    Kelvarin::LevelPreviewSimpleBehaviour::ActiveScale);
}

TEST_F(ProgressionPanelTest, WithoutAWorldThePanelHidesAndShowHideFadeItsCanvasGroup) {
    BuildPanel({});
    panel->LoadPanel(0, 0);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->PreviewCases().empty());

    // The load has just switched the panel off for lack of a world. It is turned on again so that
    // the fades can be tested separately.
    panel->GetGameObject().SetActive(true);
    Engine::CanvasGroup* group = panel->GetCanvasGroup();
    ASSERT_NE(group, nullptr);
    panel->Hide();
    // Stops partway through the fade, so that Show has to start from an alpha between 0 and 1.
    RunSeconds(0.15f);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    panel->Show();  // stops the running fade and turns back
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(GameHudTest, LevelHooksDriveThePageUntilItIsGone) {
    BuildHud();
    Kelvarin::LevelSystem::LevelHooks hooks;
    hud->ConnectLevelHooks(hooks);
    hooks.HudSetCoins(2300);
    hooks.HudInitRooms(3);
    hooks.HudSetRoomReached(1);
    // These values differ from the character's on purpose. The reset has to turn "1" back into
    // "85" and hide the invincibility frame, so doing nothing would fail.
    hud->SetCurrentInvincibleText(4);
    hud->SetCurrentHpText(1);
    hooks.HudResetStatLabels();
    EXPECT_EQ(hud->CoinsText()->text, "2.3K");
    EXPECT_EQ(Reached(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(hud->CurrentHpText()->text, "85");
    EXPECT_EQ(hud->CurrentDamageText()->text, "1.2K");
    EXPECT_FALSE(hud->InvincibleFrame()->ActiveSelf());

    // The hooks object outlives the page and still holds the connected calls. They have to notice
    // that the page is gone, and the calls below pass by simply not crashing.
    runtime.Destroy(hud->GetGameObject());
    hud = nullptr;
    hooks.HudSetCoins(5);  // the page is gone: nothing happens
    hooks.HudInitRooms(2);
    hooks.HudResetStatLabels();
}

TEST_F(GameHudTest, ThePauseGroupIsLiveForTheGamepadOnlyWhileThePanelIsOpen) {
    using Kelvarin::UIGamepadButton;
    using Tag = Kelvarin::UIGamepadButtonTag;
    BuildHud();
    ASSERT_TRUE(controller->ShowPage<UIGame>());
    Kelvarin::GameController::OnGameStarted();
    // A press counts only while the button's tag is active. The test enables the Game group
    // itself, so the pause button can respond.
    UIGamepadButton::EnableTag(Tag::Game);
    auto* pause = hud->PauseButton()->GetGameObject().GetComponent<UIGamepadButton>();
    auto* resume = hud->PauseResumeButton()->GetGameObject().GetComponent<UIGamepadButton>();
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->Tag(), Tag::Pause);

    // Press reports whether the button reacted. Here it must be false, as the Pause tag is enabled
    // only when the panel opens.
    EXPECT_FALSE(resume->Press()) << "resume is not live before the pause";
    ASSERT_TRUE(pause->Press());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(UIGamepadButton::IsTagActive(Tag::Pause));
    ASSERT_TRUE(resume->Press());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 1.0f);
    // Resuming drops the Pause tag again, so another press on the resume button would have no
    // effect, while the Game group is live for the next pause.
    EXPECT_FALSE(UIGamepadButton::IsTagActive(Tag::Pause));
    EXPECT_TRUE(UIGamepadButton::IsTagActive(Tag::Game));
    // The fixture clears the tags when it is built but not when it is destroyed, so the Game tag
    // enabled above is removed here.
    UIGamepadButton::Reset();
}
