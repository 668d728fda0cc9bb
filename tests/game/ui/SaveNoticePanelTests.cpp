/*
 * Checks the notice that the main menu shows after a save file could not be read. Each broken-save
 * test writes a damaged file, lets the save controller load it and then shows the menu, which is
 * expected to put up a panel with the matching text. The tests follow the notice until it is
 * closed by its button or by time, and check that it is not told twice. A clean load must create
 * no panel at all.
 */
#include "game/ui/SaveNoticePanel.h"

#include "engine/content/ContentLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveController.h"
#include "tests/game/ui/MainMenuTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace MenuTest;
using Kelvarin::SaveController;
using Kelvarin::SaveLoadIncident;
using Kelvarin::SaveNoticePanel;
using Kelvarin::UIMainMenu;

constexpr const char* RestoredText =
    "Your save could not be read completely, so your progress was restored from its backup copy.";
constexpr const char* ResetText =
    "Your save could not be read and no backup copy could restore it, so some of your progress was reset.";

class SaveNoticeTest : public MenuWorld {
protected:
    SaveNoticeTest() { content.MakeCurrent(); }

    // A new run on a data folder whose save file broke; with a good copy the copy restores it.
    void StartOnABrokenSave(bool withGoodCopy) {
        // The controller is reset before its files are replaced. Every file whose name starts with
        // "save" goes, the backup included, so a copy left by an earlier case cannot restore a
        // case that must do without one.
        SaveController::Reset();
        for (const std::string& name : folder.FilesStartingWith("save")) std::filesystem::remove(folder / name);
        // The JSON breaks off inside its first object, so it cannot be parsed.
        folder.Write("save", "{\"saveObjects\":[{\"hash\":1,");
        if (withGoodCopy) folder.Write("save.bak", Kelvarin::GlobalSave().Encode());
        SaveController::UseDataFolder(folder.path);
        SaveController::Initialise(false, false, 0.0f);
        // Must follow Initialise, since it edits the save object that was just loaded.
        SetSavedLevel(1, 0);  // past the first level: the menu stays up
    }

    // Hidden panels are included, so a count of one can also mean a panel that is already closed.
    [[nodiscard]] std::vector<SaveNoticePanel*> Panels() const {
        return runtime.FindObjectsOfType<SaveNoticePanel>(/*includeInactive=*/true);
    }

    // Half a second after each call lets the page finish hiding or showing.
    void ShowMenuAgain() {
        controller->HidePage<UIMainMenu>();
        RunSeconds(0.5f);
        ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
        RunSeconds(0.5f);
    }

    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
};

}  // namespace

TEST_F(SaveNoticeTest, TheMenuTellsTheIncidentOnceInThePlayersLanguageOverEveryPage) {
    struct Case {
        bool withGoodCopy;
        SaveLoadIncident incident;
        const char* text;
    };
    for (const Case& c : {Case{true, SaveLoadIncident::RestoredFromBackup, RestoredText},
                          Case{false, SaveLoadIncident::ProgressReset, ResetText}}) {
        SCOPED_TRACE(c.text);
        StartOnABrokenSave(c.withGoodCopy);
        ASSERT_EQ(SaveController::PendingLoadNotice(), c.incident);
        // Both cases run in one world. The first builds the menu; the second finds it already
        // there and only shows it again, now with a new incident pending.
        if (controller == nullptr) {
            Build();
            ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
            RunSeconds(0.5f);
        } else {
            ShowMenuAgain();
        }

        std::vector<SaveNoticePanel*> panels = Panels();
        ASSERT_EQ(panels.size(), 1u);
        SaveNoticePanel& panel = *panels.front();
        EXPECT_TRUE(panel.IsShown());
        EXPECT_EQ(panel.MessageText(), c.text);
        const auto* canvas = panel.GetGameObject().GetComponent<Engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(canvas->sortOrder, curtain->GetGameObject().GetComponent<Engine::Canvas>()->sortOrder);
        // Told: no longer owed, and that reached the file at the end of the frame.
        EXPECT_EQ(SaveController::PendingLoadNotice(), SaveLoadIncident::None);
        // The file is read only after the pending write has finished. The save object's data sits
        // in the file as a JSON string, which is why the text searched for has backslashes before
        // its quotes.
        SaveController::WaitForPendingSave();
        EXPECT_NE(folder.Read("save").find(R"({\"pendingNotice\":0})"), std::string::npos) << folder.Read("save");

        // The button closes it; the menu shown again tells nothing more.
        Engine::Transform* close = panel.GetTransform().Find(SaveNoticePanel::Paths::CloseButton);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->GetGameObject().GetComponent<Engine::Button>()->Click());
        EXPECT_FALSE(panel.IsShown());
        ShowMenuAgain();
        // Still one panel, and hidden: the menu neither made a second one nor opened the old one
        // again.
        EXPECT_EQ(Panels().size(), 1u);
        EXPECT_FALSE(panel.IsShown());
        // Removes the closed panel at once, so the next case again counts exactly one.
        panel.GetRuntime().Destroy(panel.GetGameObject());
        runtime.FlushDestroyed();
    }
}

TEST_F(SaveNoticeTest, AnUnreadNoticeClosesByItselfAfterItsTime) {
    StartOnABrokenSave(true);
    Build();
    ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
    RunSeconds(0.5f);
    ASSERT_EQ(Panels().size(), 1u);
    SaveNoticePanel& panel = *Panels().front();
    EXPECT_TRUE(panel.IsShown());
    // Together with the 0.5 s above this stops half a second before VisibleSeconds have passed
    // since the menu was shown; the next step goes half a second beyond.
    RunSeconds(SaveNoticePanel::VisibleSeconds - 1.0f);
    EXPECT_TRUE(panel.IsShown());
    RunSeconds(1.0f);
    EXPECT_FALSE(panel.IsShown());
}

// Uses the fresh save of the base world. Since the search includes hidden panels, an empty result
// means that none was created.
TEST_F(SaveNoticeTest, NothingIsShownAfterACleanLoad) {
    SetSavedLevel(1, 0);
    Build();
    ASSERT_TRUE(controller->ShowPage<UIMainMenu>());
    RunSeconds(0.5f);
    EXPECT_TRUE(Panels().empty());
}
