/*
 * Drives the main menu through a simulated clock and checks what reaches its collaborators. A test
 * sets the saved level, the online flag or the static links, calls Build, then presses buttons or
 * runs time forward. Calls out of the menu land as text lines in the journal and analytics events
 * land in the sink, so whole sequences can be compared in order. The links have to be set before
 * Build, because the read-outs are filled while the menu is built. Waits are chosen just short of
 * and just past a delay, which pins the delay from both sides.
 */
#include "game/ui/UIMainMenu.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/UrlOpener.h"
#include "game/core/Vibration.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefsSettings.h"
#include "game/ui/SliderSwitch.h"
#include "tests/game/ui/MainMenuTestWorld.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace MenuTest;
using Kelvarin::UIMainMenu;
using Strings = std::vector<std::string>;
using Key = Kelvarin::PrefsSettings::Key;

class MainMenuTest : public MenuWorld {};

// Looks for the exact line anywhere in the list, for checks made while other entries may surround
// it. Tests that care about order compare the whole journal instead.
bool Contains(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// Needs no fixture, since the conversion is static. The largest non-zero unit decides how many
// parts are printed, and smaller parts are neither padded nor dropped: 3661 is 1 x 3600 + 1 x 60 +
// 1 and gives "1h1m1s", while 3600 still gives "1h0m0s". Both ends of the range, 0 and 86400, are
// valid, and one second outside either end gives the error text.
TEST(MainMenuTime, ConvertSecondsToTimeStringCoversEveryRangeAndItsEdges) {
    struct Case {
        long long seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0s"},
        {59, "59s"},
        {60, "1m0s"},
        {61, "1m1s"},
        {3599, "59m59s"},
        {3600, "1h0m0s"},
        {3661, "1h1m1s"},
        {86399, "23h59m59s"},
        {86400, "24h0m0s"},
        {86401, UIMainMenu::TimeErrorText},
        {-1, UIMainMenu::TimeErrorText},
        {1000000, UIMainMenu::TimeErrorText},
    };
    for (const Case& c : cases) EXPECT_EQ(UIMainMenu::ConvertSecondsToTimeString(c.seconds), c.text) << c.seconds;
    // The cases above compare with the constant itself and would pass whatever it said, so its
    // wording is pinned here.
    EXPECT_EQ(std::string(UIMainMenu::TimeErrorText), "错误参数：秒数必须介于0到86400之间");
}

// World and level are zero-based, so 0 and 0 is the level shown to players as 1-1. The other two
// rows each move one of the two numbers, which shows that both must be zero.
TEST_F(MainMenuTest, OnlyAPlayerStillAtLevelOneOneIsStartedAutomaticallyOneSecondAfterTheMenu) {
    struct Case {
        int world;
        int level;
        bool online;
        bool starts;
    };
    const Case cases[] = {
        {0, 0, false, true},  // a fresh save starts even offline: the first level
                              // needs no connection
        {0, 0, true, true},
        {0, 1, true, false},
        {1, 0, true, false},
    };
    for (const Case& c : cases) {
        journal.clear();
        online = c.online;
        SetSavedLevel(c.world, c.level);
        Build();
        // The two waits end at 0.9 s and 1.1 s and so bracket the one second delay. The further
        // two seconds leave room for a second start, which the count below would catch.
        RunSeconds(0.9f);
        EXPECT_FALSE(Contains(journal, "OnGameStarted(false)")) << c.world << "-" << c.level << " before 1 s";
        RunSeconds(0.2f);
        EXPECT_EQ(Contains(journal, "OnGameStarted(false)"), c.starts) << c.world << "-" << c.level;
        RunSeconds(2.0f);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnGameStarted(false)"), c.starts ? 1 : 0)
            << "the automation runs once per initialise";
        // The cases share one runtime and one journal. The old menu and curtain are destroyed, and
        // a frame is run, before the next case builds its own, so that nothing left from this menu
        // can write into the next case's journal.
        runtime.Destroy(controller->GetGameObject());
        runtime.Destroy(curtain->GetGameObject());
        runtime.Frame(FrameSeconds);
    }
}

// The saved pair 1 and 2 is zero-based and each number is raised by one for the event name, which
// gives level_start_2_3. The event ending in d0 is sent on day index 0 and is gone on day index 1.
TEST_F(MainMenuTest, PlaySendsTheStartEventsInOrderWithOneBasedNumbersAndTheFirstDayEvent) {
    SetSavedLevel(1, 2);
    Build();
    dayIndex = 0;
    ASSERT_TRUE(menu->TapToPlayButton()->Click());
    EXPECT_EQ(sink->events, (Strings{"level_start", "level_start_2_3", "level_start_d0"}));
    EXPECT_EQ(journal,
              (Strings{"OnGameStarted(false)", "ShowTopContent(Classic, 1)", "ResetReviveCounter", "ShowBanner"}));
    EXPECT_EQ(ButtonSounds(), 1);

    sink->events.clear();
    dayIndex = 1;
    // Calls the handler directly rather than through the button. The journal is not cleared here
    // because just the events are compared after this point.
    menu->PlayButton();
    EXPECT_EQ(sink->events, (Strings{"level_start", "level_start_2_3"}));
}

// The connection matters from the second level of a world onwards: world index 1 with level index
// 3 is refused offline, while world index 2 with level index 0 starts although the flag is still
// off.
TEST_F(MainMenuTest, OfflinePlayBeyondAWorldsFirstLevelShowsTheMessageForThreeSecondsAndStartsNothing) {
    online = false;
    SetSavedLevel(1, 3);
    Build();
    RunSeconds(1.5f);  // past the first-start check, which does not apply here
    // Opens the settings panel so that the later check has something to see closed. A refused
    // start still closes it.
    menu->SettingsButton();
    menu->PlayButton();
    EXPECT_TRUE(menu->RequestFailedObject()->ActiveSelf());
    EXPECT_TRUE(sink->events.empty());
    // The HUD layout, settings panel, revive counter and banner are handled either way.
    EXPECT_EQ(journal, (Strings{"ShowTopContent(Classic, 1)", "ResetReviveCounter", "ShowBanner"}));
    EXPECT_FALSE(menu->SettingPanel()->ActiveSelf());
    // 2.9 s and then 0.2 s more end at 3.1 s, on either side of the three seconds the message
    // stays up.
    RunSeconds(2.9f);
    EXPECT_TRUE(menu->RequestFailedObject()->ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(menu->RequestFailedObject()->ActiveSelf());

    // The sink needs no clearing, since the refused press sent no events. What it holds after this
    // press comes from this press alone.
    journal.clear();
    SetSavedLevel(2, 0);
    menu->PlayButton();
    EXPECT_EQ(journal.front(), "OnGameStarted(false)");
    EXPECT_EQ(sink->events, (Strings{"level_start", "level_start_3_1", "level_start_d0"}));
}

TEST_F(MainMenuTest, ShowSlidesTheBottomBarUpAndReportsOpenedOnlyWhenItArrives) {
    SetSavedLevel(1, 0);
    Build();
    int opened = 0;
    // The controller reports the opening of its pages through one event, so the handler compares
    // the page's address and counts the main menu alone.
    Subscription onOpened = controller->OnPageOpenedEvent.Subscribe([&](Kelvarin::UIPage& page, std::type_index) {
        if (&page == menu) ++opened;
    });
    ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
    Engine::RectTransform& bar = *menu->BottomPanel();
    EXPECT_EQ(bar.AnchoredPosition(), UIMainMenu::BottomPanelHiddenPosition);
    runtime.Frame(FrameSeconds);
    // One frame is 0.05 s of a 0.3 s slide. Cubic out has covered 1 - (5/6)^3, about 0.42 of the
    // way, so the bar stands near -289. The bound below is -350, and a linear slide would still be
    // at about -417 and fail it.
    const float firstStep = bar.AnchoredPosition().y;
    // Cubic out: the first sixth of the time covers well over a sixth of the way.
    EXPECT_GT(firstStep, -500.0f * (1.0f - 0.3f));
    // The clock now stands at 0.25 s, short of the arrival. The next 0.1 s takes it past 0.3 s,
    // where the position must be exactly zero and the event must have come once.
    RunSeconds(0.2f);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(bar.AnchoredPosition().y, 0.0f);
    RunSeconds(0.1f);
    EXPECT_EQ(bar.AnchoredPosition(), Engine::Vector2(0.0f));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(controller->GetPage<UIMainMenu>()->State(), Kelvarin::UIPageState::Shown);
    EXPECT_TRUE(menu->TapToPlayObject()->ActiveSelf());
}

TEST_F(MainMenuTest, TheDottedBackgroundShowsWithTheMenuOnlyWhileNoRoomStandsBehindIt) {
    SetSavedLevel(1, 0);
    Build();
    // Fetched through a static accessor, because the dots have a canvas of their own apart from
    // the page. Its sort order has to stay below that of the controller's canvas, or the dots
    // would cover the pages.
    Engine::GameObject* dots = UIMainMenu::DotsBackgroundCanvas();
    ASSERT_NE(dots, nullptr);
    EXPECT_NE(dots->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_LT(dots->GetComponent<Engine::Canvas>()->sortOrder, controller->GetGameObject().GetComponent<Engine::Canvas>()->sortOrder)
        << "under every page";
    // This flag stands for a room behind the menu. It is changed before each ShowPage, since
    // showing the page is what decides about the dots.
    levelBuilt = false;
    ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
    EXPECT_TRUE(dots->ActiveSelf());
    UIMainMenu::HideDotsBackground();  // a room was built, or the HUD shows
    EXPECT_FALSE(dots->ActiveSelf());

    // The page is hidden and given time to close, so that the second ShowPage is a real opening
    // that decides about the dots again.
    controller->HidePage<UIMainMenu>();
    RunSeconds(0.5f);
    levelBuilt = true;
    ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
    EXPECT_FALSE(dots->ActiveSelf());
}

TEST_F(MainMenuTest, ShowRevealsTheCurtainUnlessTheNextRevealWasSkippedOnce) {
    SetSavedLevel(1, 0);
    Build();
    // A static, one-time request: the next show uses it up and sets it back to false. The second
    // show in this test therefore fades again, without anything being reset by hand.
    UIMainMenu::DontFadeRevealNextTime = true;
    controller->ShowPage<UIMainMenu>();
    EXPECT_FALSE(UIMainMenu::DontFadeRevealNextTime);
    EXPECT_FALSE(curtain->IsTransitionRunning());
    RunSeconds(0.5f);

    controller->HidePage<UIMainMenu>();
    EXPECT_FALSE(menu->TapToPlayObject()->ActiveSelf()) << "hiding closes at once";
    EXPECT_FALSE(controller->IsPageDisplayed<UIMainMenu>());
    controller->ShowPage<UIMainMenu>();
    // The reveal starts from a fully opaque curtain and runs down to zero, so the opacity is
    // checked straight after the show, before a frame has passed.
    EXPECT_TRUE(curtain->IsTransitionRunning());
    EXPECT_FLOAT_EQ(curtain->Opacity(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_FALSE(curtain->IsTransitionRunning());
    EXPECT_FLOAT_EQ(curtain->Opacity(), 0.0f);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf()) << "the reveal deactivates the curtain";
}

TEST_F(MainMenuTest, TheBestTimeIsShownOnlyBeyondTheFirstWorldAndTheEndlessButtonStaysLockedBefore) {
    // The best time is stored in seconds and shown through the time conversion: 125 is 2 x 60 + 5
    // and reads "2m5s". It is set before the first show, so the locked caption appears because of
    // the saved world and not because a time is lacking.
    Game::GameData::GameData::wuJinBestTime.SetValue(125);
    SetSavedLevel(0, 4);
    Build();
    controller->ShowPage<UIMainMenu>();
    EXPECT_EQ(menu->HomeEndlessBestTimeText()->text, "Unlocks after level 10");
    EXPECT_FALSE(menu->EndlessButton()->Interactable());
    EXPECT_FALSE(menu->EndlessButton()->Click());
    // The locked button refuses the click and never reaches the handler. Calling the handler
    // directly shows that it checks the lock itself as well.
    menu->ClickInfiniteLevel();
    EXPECT_TRUE(journal.empty()) << "endless mode opens after the first world";
    EXPECT_TRUE(sink->events.empty());

    controller->HidePage<UIMainMenu>();
    SetSavedLevel(1, 0);
    // The button's lock is worked out when the level text is updated, so a change of the saved
    // level has to be followed by this call.
    menu->UpdateLevelText();
    controller->ShowPage<UIMainMenu>();
    EXPECT_EQ(menu->HomeEndlessBestTimeText()->text, "Best 2m5s");
    EXPECT_TRUE(menu->EndlessButton()->Interactable());
}

// One menu is built and then updated again for each row, so a lock has to be able to change on a
// menu that already exists. The captions stay "LEVEL 2-4" while the saved world runs from 0 to 10,
// so they come from another source than the saved numbers, which here drive the locks.
TEST_F(MainMenuTest, UpdateLevelTextFillsTheCaptionsAndLocksClassicPastTheLastWorld) {
    struct Case {
        int world;
        bool endless;
        bool classic;
    };
    // The rows sit on the edges: endless opens between world index 0 and 1, and classic closes
    // between 9 and 10.
    const Case cases[] = {{0, false, true}, {1, true, true}, {9, true, true}, {10, true, false}};
    Build();
    for (const Case& c : cases) {
        SetSavedLevel(c.world, 0);
        menu->UpdateLevelText();
        EXPECT_EQ(menu->AreaText()->text, "LEVEL 2-4");
        EXPECT_EQ(menu->LevelTextLabel()->text, "LEVEL 2-4");
        EXPECT_EQ(menu->RecomendedPowerText()->text, "154");
        EXPECT_EQ(menu->EndlessButton()->Interactable(), c.endless) << c.world;
        EXPECT_EQ(menu->ClassicButton()->Interactable(), c.classic) << c.world;
        EXPECT_EQ(menu->ClassicTip()->ActiveSelf(), !c.classic) << c.world;
    }
}

TEST_F(MainMenuTest, EndlessStartLoadsTheEndlessLevelBehindTheCurtainThenStartsPlay) {
    SetSavedLevel(1, 5);
    Build();
    controller->ShowPage<UIMainMenu>();
    // Lets the opening finish, so the bar is at rest and the curtain clear before the endless
    // start moves both again. Clearing the journal afterwards leaves just what the button causes.
    RunSeconds(0.5f);
    journal.clear();
    menu->SettingsButton();
    // Sounds played so far are counted first and the check at the end uses the difference, so it
    // holds whatever was played before the endless button.
    const int soundsBefore = ButtonSounds();

    ASSERT_TRUE(menu->EndlessButton()->Click());
    EXPECT_EQ(sink->events, (Strings{"level_start_wujin", "level_start_wujin_d0"}));
    // The endless world follows the campaign worlds: world index = campaign worlds - 1. Every run
    // gets its revive back; the wave is announced once the run is loaded (a resumed one's own).
    EXPECT_EQ(journal, (Strings{"HideLevelProgression", "ResetReviveCounter", "UnloadLevel", "LoadWuJinLevel(1, 0)",
                                "ShowTopContent(Endless, 1)"}));
    EXPECT_FALSE(menu->SettingPanel()->ActiveSelf());
    EXPECT_TRUE(curtain->IsTransitionRunning());
    // At 0.35 s the bar is already back at its hidden place while the start is still held back. By
    // 0.45 s the curtain has finished, and the start is the last entry in the journal.
    RunSeconds(0.35f);
    EXPECT_EQ(menu->BottomPanel()->AnchoredPosition(), UIMainMenu::BottomPanelHiddenPosition);
    EXPECT_FALSE(Contains(journal, "OnGameStarted(false)")) << "play waits for the curtain";
    RunSeconds(0.1f);
    EXPECT_EQ(journal.back(), "OnGameStarted(false)");
    EXPECT_EQ(ButtonSounds(), soundsBefore + 1);
    EXPECT_FALSE(curtain->GetGameObject().ActiveSelf());
}

// The saved world has endless mode open, so the missing connection is the one thing in the way.
// Unlike a refused classic start, this one leaves the journal empty: no HUD layout, revive counter
// or banner call is made.
TEST_F(MainMenuTest, EndlessOfflineShowsTheMessageAndDoesNothingElse) {
    SetSavedLevel(1, 0);
    Build();
    online = false;
    menu->ClickInfiniteLevel();
    EXPECT_TRUE(menu->RequestFailedObject()->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(sink->events.empty());
    RunSeconds(3.1f);
    EXPECT_FALSE(menu->RequestFailedObject()->ActiveSelf());
}

TEST_F(MainMenuTest, ReadOutsUseTheLinkedNumberFormatAndIgnoreAMissingDamage) {
    // The formatter puts a mark in front of its number, so a read-out that bypassed it would be
    // noticed. The level caption carries no mark and so does not go through it. The links are set
    // before Build because the first read-outs are checked with no update call in between.
    UIMainMenu::Links().FormatNumber = [](int value) { return fmt::format("#{}", value); };
    UIMainMenu::Links().GetMaxHealth = [] { return 1234.9f; };
    UIMainMenu::Links().GetTotalDamage = [] { return std::optional<float>(56.0f); };
    Build();
    // The formatter takes a whole number and the fraction is cut off, not rounded: 1234.9 reads
    // 1234.
    EXPECT_EQ(menu->HpText()->text, " #1234");
    EXPECT_EQ(menu->AtkText()->text, " #56");
    EXPECT_EQ(menu->LevelTextLabel()->text, "LEVEL 2-4");
    // An empty optional means that no damage is known. The text then keeps its last value instead
    // of falling to zero.
    menu->UpdateAtk(std::nullopt);
    EXPECT_EQ(menu->AtkText()->text, " #56");
    menu->UpdateHp(99.0f);
    EXPECT_EQ(menu->HpText()->text, " #99");
}

TEST_F(MainMenuTest, EachSettingsSwitchAppliesAtOnceStoresItsSettingAndIsAnnounced) {
    // All three settings start on. The store is loaded from the preferences and linked before
    // Build, so the switches have somewhere to write when they are pressed.
    Kelvarin::PrefsSettings settings({{Key::Vibration, true}, {Key::Volume, 1.0f}, {Key::Music, 1.0f}});
    settings.Init(*prefs);
    UIMainMenu::Links().UserSettings = &settings;
    SetSavedLevel(1, 3);  // no automatic first start closing the panel
    Build();
    ASSERT_TRUE(menu->GetSettingsButton()->Click());
    EXPECT_TRUE(menu->SettingPanel()->ActiveSelf());
    runtime.Frame(FrameSeconds);  // switches bind their buttons before their first frame

    // These start at values that count as on. If a switch never announced its change, the first
    // check after switching off would still read on and fail. The -1 defaults in the preference
    // lookups below work the same way.
    float announcedVolume = -1.0f;
    float announcedMusic = -1.0f;
    bool announcedVibration = true;
    Subscription onVolume = UIMainMenu::OnVolumeChanged.Subscribe([&](float v) { announcedVolume = v; });
    Subscription onMusic = UIMainMenu::OnMusicVolumeChanged.Subscribe([&](float v) { announcedMusic = v; });
    Subscription onVibration = UIMainMenu::OnVibrationChanged.Subscribe([&](bool on) { announcedVibration = on; });
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(runtime);
    struct Case {
        const char* name;
        Kelvarin::SliderSwitch* sliderSwitch;
        std::function<bool()> applied;   // what the game uses now
        std::function<bool()> stored;    // what a restart reads back
        std::function<bool()> announced;
    };
    const Case cases[] = {
        {"sound", menu->SoundSwitch(), [&] { return audio.SfxVolume() != 0.0f; },
         [&] { return prefs->GetFloat("settings_Volume", -1.0f) != 0.0f; }, [&] { return announcedVolume != 0.0f; }},
        {"music", menu->MusicSwitch(), [&] { return audio.MusicVolume() != 0.0f; },
         [&] { return prefs->GetFloat("settings_Music", -1.0f) != 0.0f; }, [&] { return announcedMusic != 0.0f; }},
        {"vibration", menu->VibrationSwitch(), [] { return Kelvarin::Vibration::IsEnabled(); },
         [&] { return prefs->GetString("settings_Vibration", "") == "True"; }, [&] { return announcedVibration; }},
    };
    // Each switch is pressed off and then on again, and after each press all three views have to
    // agree at once, with no frame run between the press and the checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.sliderSwitch, nullptr);
        EXPECT_TRUE(c.sliderSwitch->CurrentStatus());
        Engine::Button* button = c.sliderSwitch->GetGameObject().GetComponent<Engine::Button>();
        ASSERT_TRUE(button->Click());
        EXPECT_FALSE(c.applied());
        EXPECT_FALSE(c.stored());
        EXPECT_FALSE(c.announced());
        RunSeconds(1.0f);  // the knob's slide ends
        ASSERT_TRUE(button->Click());
        EXPECT_TRUE(c.applied());
        EXPECT_TRUE(c.stored());
        EXPECT_TRUE(c.announced());
    }
    // The sound switch leaves the music alone and the master level to the platform (pause, mute).
    ASSERT_TRUE(menu->SoundSwitch()->GetGameObject().GetComponent<Engine::Button>()->Click());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    menu->CloseSettingPanel();
    EXPECT_FALSE(menu->SettingPanel()->ActiveSelf());
}

TEST_F(MainMenuTest, TheSwitchesStartFromWhatTheAudioAndVibrationUseWhenTheMenuIsBuilt) {
    // Set before Build, because the switches take their state while the menu is built. Music and
    // vibration are turned off and the sound left alone, so a switch wired to the wrong source
    // would show the wrong state.
    Engine::AudioSystem::Get(runtime).SetMusicVolume(0.0f);
    Kelvarin::Vibration::SetEnabled(false);
    Build();
    EXPECT_TRUE(menu->SoundSwitch()->CurrentStatus());
    EXPECT_FALSE(menu->MusicSwitch()->CurrentStatus());
    EXPECT_FALSE(menu->VibrationSwitch()->CurrentStatus());
}

TEST_F(MainMenuTest, ThePrivacyAndTermsLinksOpenTheirAddressesThroughThePlatformBrowser) {
    // Replaces the runtime's opener with one that keeps a list, so the addresses can be compared
    // in the order of the clicks.
    auto& browser = Engine::UrlOpener::Install(runtime, std::make_unique<Engine::RecordingUrlOpener>());
    Build();
    ASSERT_TRUE(menu->GetSettingsButton()->Click());
    // A fatal assertion in a lambda leaves the lambda and not the test. A missing button is
    // reported with its path, and the next click is still tried.
    const auto click = [&](const char* path) {
        Engine::Transform* found = menu->GetTransform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_TRUE(found->GetGameObject().GetComponent<Engine::Button>()->Click()) << path;
    };
    click(UIMainMenu::Paths::PrivacyButton);
    click(UIMainMenu::Paths::TermsButton);
    EXPECT_EQ(browser.Opened(), (Strings{menu->PrivacyPolicyUrl(), menu->TermsOfServiceUrl()}));
    // With a start position of 0 the search can match at the very front alone, so a result of 0
    // means that the address begins with the scheme.
    EXPECT_EQ(menu->PrivacyPolicyUrl().rfind("https://", 0), 0u);
}

TEST_F(MainMenuTest, TheShippedLayoutBuildsCleanlyAndEveryLabelKeyHasAnEnglishText) {
    UIMainMenu::Links().GetMaxHealth = [] { return 100.0f; };
    UIMainMenu::Links().GetTotalDamage = [] { return std::optional<float>(10.0f); };
    // The capture has to exist before Build, since the lines of interest are written while the
    // layout is loaded. Error lines fail the test one by one with their own text; lower levels are
    // let through.
    Engine::LogCapture log;
    Build();
    for (const auto& line : log.Lines()) {
        if (line.level == Engine::LogLevel::Error) ADD_FAILURE() << line.text;
    }
    std::ifstream file(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/MainMenu.json");
    // The last two arguments make the parser throw on malformed input and skip comments, so a
    // layout file may contain comments.
    const nlohmann::json description = nlohmann::json::parse(file, nullptr, true, true);
    const auto& manager = Game::Language::MultiLanguageManager::Instance();
    for (const auto& [path, key] : description["labels"].items())
        EXPECT_TRUE(manager.HasKey(key.get<std::string>())) << path;
}
