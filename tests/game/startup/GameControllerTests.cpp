/*
 * Checks the order in which GameController drives music, pages, levels and subsystem controllers.
 * Recording links and fake controllers append to one list, `calls`, so a single comparison covers
 * the whole sequence. Callbacks passed to HidePage are queued until FinishHides, which lets a test
 * look at the state between a page starting to hide and being gone. The tests create the
 * controller, run one frame for the start-up work and then use the static GameController calls.
 */
#include "game/startup/GameController.h"

#include "tests/game/startup/StartupFixture.h"

#include <map>

using Kelvarin::ControllerSlot;
using Kelvarin::GameController;
using Kelvarin::GamePage;

namespace {

// Points at the running fixture's `calls`, because a FakeController has no reference to the
// fixture. SetUp must have run before a fake's Initialise, which dereferences it unchecked.
std::vector<std::string>* journal = nullptr;

class FakeController final : public Engine::Behaviour, public Kelvarin::IGameSubsystemController {
public:
    explicit FakeController(ControllerSlot controllerSlot) : slot(controllerSlot) {}
    [[nodiscard]] ControllerSlot Slot() const override { return slot; }
    void Initialise() override { journal->push_back(std::string(Kelvarin::ControllerTypeName(slot))); }

private:
    ControllerSlot slot;
};

const char* PageName(GamePage page) {
    switch (page) {
        case GamePage::MainMenu: return "UIMainMenu";
        case GamePage::Game: return "UIGame";
        case GamePage::Complete: return "UIComplete";
        case GamePage::GameOver: return "UIGameOver";
        case GamePage::CharacterSuggestion: return "UICharacterSuggestion";
    }
    // Reached only by a value outside the listed pages. With no default label, compilers can still
    // warn when a new page has no case.
    return "?";
}

class GameControllerTest : public StartupTest::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        journal = &calls;
    }
    // The pointer is cleared before the base teardown, since `calls` belongs to this fixture
    // object and must not be reached through `journal` afterwards.
    void TearDown() override {
        journal = nullptr;
        StartupFixture::TearDown();
    }

    // Every link writes its name; hides wait until FinishHides (the page's hide animation).
    Kelvarin::GameControllerLinks RecordingLinks() {
        Kelvarin::GameControllerLinks l;
        // The inner lambda copies the name, because the parameter of the outer one is gone by the
        // time the link is called.
        const auto note = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        l.PlayMenuMusic = note("PlayMenuMusic");
        l.CrossFadeToMenuMusic = [this](float s) { calls.push_back(fmt::format("CrossFadeToMenuMusic {}", s)); };
        l.InitialiseUiPages = note("InitialiseUiPages");
        l.CreateUiPages = note("CreateUiPages");
        l.ShowPage = [this](GamePage p) { calls.push_back(std::string("Show ") + PageName(p)); };
        l.HidePage = [this](GamePage p, std::function<void()> onHidden) {
            calls.push_back(std::string("Hide ") + PageName(p));
            // A hide without a callback is recorded but leaves nothing for FinishHides to run.
            if (onHidden) pendingHides.push_back(std::move(onHidden));
        };
        l.FillCompletePage = note("FillCompletePage");
        l.CloseFirstPlayTip = note("CloseFirstPlayTip");
        l.InitialiseGameSettings = note("GameSettings.Initialise");
        l.InitialiseLevelController = note("LevelController.Initialise");
        l.SpawnPlayer = note("SpawnPlayer");
        l.LoadCurrentLevel = note("LoadCurrentLevel");
        l.UnloadLevel = note("UnloadLevel");
        l.OnLevelFailed = note("LevelController.OnLevelFailed");
        l.ReviveCharacter = note("ReviveCharacter");
        // Answers from the test's flag and records nothing, so the question never shows up in an
        // expected list.
        l.NeedCharacterSuggestion = [this] { return suggestCharacter; };
        l.GainCompletedLevelXp = note("GainXPPoints");
        l.SetCameraEnemyShift = [this](bool on) { calls.push_back(on ? "EnemyShift on" : "EnemyShift off"); };
        l.ActivateMenuCamera = note("MenuCamera");
        l.CheckWeaponUpdateState = note("CheckWeaponUpdateState");
        l.AddBuffer = [this](const Kelvarin::Buffer::PlayerBuffer& b) {
            // Type, value and duration are written in that order, the type as its number: type 0
            // with value 3 and duration 0 gives "AddBuffer 0 3 0".
            calls.push_back(fmt::format("AddBuffer {} {} {}", static_cast<int>(b.bufferType), b.value, b.duration));
        };
        l.ReceiveWuJin = note("ReceiveWuJin");
        l.OnPlayerReceiveInWuJin = note("OnPlayerReceiveInWuJin");
        return l;
    }
    void FinishHides() {
        // The list is moved out first, so a callback that hides another page appends to the
        // emptied member and not to the vector being looped over. That new hide waits for the next
        // FinishHides.
        auto hides = std::move(pendingHides);
        pendingHides.clear();
        for (auto& h : hides) h();
    }
    // The fakes go onto the object before GameController, which looks for its subsystem
    // controllers as it is added: missing ones are already logged when AddComponent returns,
    // before any frame.
    GameController& CreateController(bool withControllers) {
        Engine::GameObject& object = runtime->CreateObject("GameController");
        if (withControllers) {
            // Added in an order unlike the start-up order, which must not matter.
            for (int i = Kelvarin::ControllerSlotCount - 1; i >= 0; --i) {
                object.AddComponent<FakeController>(static_cast<ControllerSlot>(i));
            }
        }
        return object.AddComponent<GameController>(RecordingLinks());
    }

    std::vector<std::string> calls;
    std::vector<std::function<void()>> pendingHides;
    bool suggestCharacter = false;
};

// Pins the full start-up sequence. Game settings and the level controller are initialised between
// the floating text and experience controllers, so one plain pass over the slots would not satisfy
// the list. The level is loaded last, behind the menu, and the game is not yet active.
TEST_F(GameControllerTest, StartInitialisesEverythingInTheFixedOrder) {
    Engine::LogCapture log;
    CreateController(true);
    EXPECT_TRUE(Kelvarin::SaveController::IsSaveLoaded());
    EXPECT_FALSE(log.ContainsSubstring("Scripts Holder"));
    runtime->Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("GameController Start"));
    const std::vector<std::string> expected = {
        "PlayMenuMusic",        "InitialiseUiPages",     "CurrenciesController",   "TutorialController",
        "UpgradesController",   "ParticlesController",   "FloatingTextController", "GameSettings.Initialise",
        "LevelController.Initialise", "ExperienceController", "WeaponsController", "CharactersController",
        "BalanceController",    "EnemyController",       "BufferManager",          "SpawnPlayer",
        "CreateUiPages",        "Show UIMainMenu",       "EnemyShift off",         "LoadCurrentLevel",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(GameController::IsGameActive());
}

TEST_F(GameControllerTest, MissingControllersAreReportedByTypeAndSkipped) {
    // Capturing must begin before the component is added, since the reports are logged at that
    // moment and not in the first frame.
    Engine::LogCapture log;
    Engine::GameObject& object = runtime->CreateObject("GameController");
    object.AddComponent<FakeController>(ControllerSlot::Currencies);
    const GameController& controller = object.AddComponent<GameController>(RecordingLinks());
    EXPECT_FALSE(log.ContainsSubstring("CurrenciesController"));
    EXPECT_TRUE(log.Contains("Scripts Holder doesn't have BufferManager script added to it"));
    EXPECT_TRUE(log.Contains("Scripts Holder doesn't have EnemyController script added to it"));
    EXPECT_EQ(controller.Controller(ControllerSlot::Buffs), nullptr);
    EXPECT_NE(controller.Controller(ControllerSlot::Currencies), nullptr);
    runtime->Frame(1.0f / 60.0f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CurrenciesController"), 1);
    // The last start-up step still runs, so the empty slots were passed over and did not end the
    // sequence.
    EXPECT_EQ(calls.back(), "LoadCurrentLevel");
}

// No OnGameStarted is called here, so both calls find the game inactive and must return before
// touching any link.
TEST_F(GameControllerTest, EndOfLevelCallsDoNothingWhileNoLevelIsActive) {
    CreateController(false);
    runtime->Frame(1.0f / 60.0f);
    calls.clear();
    GameController::LevelComplete();
    GameController::OnLevelFailded();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(GameController::IsGameActive());
}

TEST_F(GameControllerTest, CompletionShowsThePageAndUnloadsOnceItHasOpened) {
    CreateController(false);
    runtime->Frame(1.0f / 60.0f);
    GameController::OnGameStarted();
    EXPECT_TRUE(GameController::IsGameActive());
    calls.clear();

    GameController::LevelComplete();
    // Both page changes are recorded without FinishHides, so the completion page does not wait for
    // the HUD to finish hiding. The game over page does wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"FillCompletePage", "CheckWeaponUpdateState", "Hide UIGame",
                                               "Show UIComplete", "CloseFirstPlayTip"}));
    EXPECT_FALSE(GameController::IsGameActive());
    calls.clear();
    GameController::NotifyPageOpened(GamePage::GameOver);
    EXPECT_TRUE(calls.empty());
    GameController::NotifyPageOpened(GamePage::Complete);
    // The level is unloaded once per completion: the first call for the completion page uses up
    // the pending unload and the repeat finds none. The earlier call for another page must leave
    // it pending.
    GameController::NotifyPageOpened(GamePage::Complete);
    EXPECT_EQ(calls, (std::vector<std::string>{"UnloadLevel"}));
}

TEST_F(GameControllerTest, ClosingTheCompletionPageGoesToTheSuggestionOrTheMenu) {
    for (const bool suggest : {true, false}) {
        SCOPED_TRACE(suggest ? "suggestion due" : "no suggestion");
        // Each case needs fresh static and save state, so the fixture is restarted by hand. The
        // framework's own SetUp and TearDown still frame the whole test.
        TearDown();
        SetUp();
        suggestCharacter = suggest;
        CreateController(false);
        runtime->Frame(1.0f / 60.0f);
        calls.clear();
        GameController::OnLevelCompleteClosed();
        EXPECT_EQ(calls, (std::vector<std::string>{"Hide UIComplete"}));  // the rest waits for the hide
        FinishHides();
        if (suggest) {
            // With a suggestion due, the return to the menu stops here and goes on only once the
            // suggestion page is closed.
            EXPECT_EQ(calls.back(), "Show UICharacterSuggestion");
            calls.clear();
            GameController::OnCharacterSugessionClosed();
        } else {
            // Drops the leading "Hide UIComplete" entry, so both cases can be compared with the
            // same list below.
            calls.erase(calls.begin());
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"CrossFadeToMenuMusic 0.3", "EnemyShift off", "MenuCamera",
                                                   "Show UIMainMenu", "GainXPPoints", "LoadCurrentLevel"}));
        // The write may still be pending when the calls above return, so it has to finish before
        // the file is looked for.
        Kelvarin::SaveController::WaitForPendingSave();
        EXPECT_TRUE(std::filesystem::exists(folder / "save"));  // saved before the next level is built
    }
}

TEST_F(GameControllerTest, FailureSwitchesToTheGameOverPageAfterTheHud) {
    CreateController(false);
    runtime->Frame(1.0f / 60.0f);
    GameController::OnGameStarted();
    calls.clear();
    GameController::OnLevelFailded();
    EXPECT_EQ(calls, (std::vector<std::string>{"Hide UIGame", "LevelController.OnLevelFailed", "CloseFirstPlayTip"}));
    // The active flag falls at once, while the game over page is shown only after the HUD's hide
    // callback has run.
    EXPECT_FALSE(GameController::IsGameActive());
    FinishHides();
    EXPECT_EQ(calls.back(), "Show UIGameOver");

    // The endless mode's first death: same pages, the run stays active.
    GameController::OnGameStarted();
    calls.clear();
    GameController::OnLevelFirstFailed();
    FinishHides();
    // Neither the level controller's failure link nor the tip's closing appears here, unlike in a
    // normal failure.
    EXPECT_EQ(calls, (std::vector<std::string>{"Hide UIGame", "Show UIGameOver"}));
    EXPECT_TRUE(GameController::IsGameActive());
}

TEST_F(GameControllerTest, RevivesResumeAfterTheGameOverPageHasGone) {
    CreateController(false);
    runtime->Frame(1.0f / 60.0f);
    calls.clear();
    GameController::OnRevive();
    EXPECT_TRUE(GameController::IsGameActive());
    // The run is active as soon as the revive is asked for, but the event is sent only after the
    // page has gone.
    EXPECT_EQ(sink->Count("level_revive"), 0);
    FinishHides();
    EXPECT_EQ(calls, (std::vector<std::string>{"Hide UIGameOver", "ReviveCharacter", "Show UIGame"}));
    EXPECT_EQ(sink->Count("level_revive"), 1);

    // Clears the active flag, so the last check proves that OnWuJinRevive sets it again by itself.
    GameController::OnLevelExit();
    EXPECT_FALSE(GameController::IsGameActive());
    calls.clear();
    GameController::OnWuJinRevive();
    FinishHides();
    EXPECT_EQ(calls, (std::vector<std::string>{"Hide UIGameOver", "Show UIGame", "AddBuffer 0 3 0", "ReceiveWuJin",
                                               "OnPlayerReceiveInWuJin"}));
    EXPECT_EQ(sink->Count("level_revive_wujin"), 1);
    EXPECT_TRUE(GameController::IsGameActive());
}

TEST_F(GameControllerTest, ReplayRebuildsTheLevelBehindTheMenu) {
    CreateController(false);
    runtime->Frame(1.0f / 60.0f);
    calls.clear();
    GameController::OnReplayLevel();
    FinishHides();
    // The old level is unloaded before the new one is loaded, and the menu appears last, once the
    // level behind it exists.
    EXPECT_EQ(calls, (std::vector<std::string>{"CrossFadeToMenuMusic 0.3", "EnemyShift off", "MenuCamera",
                                               "UnloadLevel", "Hide UIGameOver", "LoadCurrentLevel",
                                               "Show UIMainMenu"}));
    // OnGameStarted was not called in this test, so the replay itself made the game active.
    EXPECT_TRUE(GameController::IsGameActive());
}

}  // namespace
