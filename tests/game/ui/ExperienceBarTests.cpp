// The menu's experience bar and wallet read-out, driven by the real experience controller and
// wallet: stars fly and the fill follows the points (through a full bar when the level rises);
// paid coins wait for the menu, fly in and count up, spending shows at once.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/FloatingCloud.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/SaveController.h"
#include "game/ui/ExperienceUIController.h"
#include "game/ui/UICoinsCounter.h"
#include "tests/game/persistence/TempDataFolder.h"
#include "tests/game/ui/PageTestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace PageTest;
using Kelvarin::CurrenciesController;
using Kelvarin::ExperienceController;
using Kelvarin::ExperienceUIController;
using Kelvarin::FloatingCloud;
using Kelvarin::UICoinsCounter;
using Coin = Kelvarin::LevelSystem::CurrencyType;

// A flight of a whole cloud, however many elements it has.
constexpr float CloudSeconds =
    FloatingCloud::AppearSeconds + FloatingCloud::ElementStaggerSeconds * FloatingCloud::MaxElements + FloatingCloud::FlySeconds + 0.1f;

// The save, experience, currency and cloud controllers are reached through static calls, so state
// could leak from one test into the next; the constructor and the destructor both reset them. A
// test that needs the bar calls MakeBar first, because StartExperience wires the controller's
// links to a bar that already exists.
class MenuReadOutsTest : public PageWorld {
protected:
    // Old state is dropped before the save controller is pointed at this test's own folder and
    // initialised there.
    MenuReadOutsTest() {
        Kelvarin::SaveController::Reset();
        ExperienceController::Reset();
        CurrenciesController::Reset();
        FloatingCloud::Reset();
        Kelvarin::SaveController::UseDataFolder(folder.path);
        Kelvarin::SaveController::Initialise(false, false, 0.0f);
        Canvas& canvas = MakeCanvas();
        page = &canvas.GetTransform();
        RectTransform::Ensure(canvas.GetGameObject()).SetSizeDelta(PhoneScreen);
    }
    // Resets in the opposite order, the save last. This body runs before the fixture's members and
    // the base class's runtime are destroyed, so the controllers are reset while those objects
    // still exist.
    ~MenuReadOutsTest() override {
        FloatingCloud::Reset();
        CurrenciesController::Reset();
        ExperienceController::Reset();
        Kelvarin::SaveController::Reset();
    }

    // Levels 100 points apart; the controller's bar links go to `bar`, as the start-up wires them.
    ExperienceController& StartExperience(ExperienceUIController& bar) {
        // The points are running totals, not costs per level: 40 points are level 1 at 40 / 100 =
        // 0.4, and 130 points are level 2 at (130 - 100) / 100 = 0.3. Rows are appended, so a
        // second call in one test would double the table.
        for (const int points : {0, 100, 200, 300}) database.experienceData.push_back({points, 0});
        auto& controller = runtime.CreateObject("GameController").AddComponent<ExperienceController>();
        controller.SetDatabase(&database);
        controller.Initialise();
        // These lambdas keep a reference to the bar, so it must live as long as points can be
        // gained. `done` is passed on to the bar, which then chooses the moment to call back.
        ExperienceController::Links().PlayGainAnimation = [&bar](Vector3 from, std::function<void()> done) {
            bar.PlayGainAnimation(from, std::move(done));
        };
        ExperienceController::Links().SetBarFill = [&bar](float fraction) { bar.SetBarFill(fraction); };
        // The character stands at the world origin and floating texts are swallowed, so the tests
        // need neither a character nor a text object.
        ExperienceController::Links().CharacterPosition = [] { return std::optional<Vector3>(Vector3(0.0f)); };
        ExperienceController::Links().ShowFloatingText = [](const std::string&, const std::string&, Vector3) {};
        return controller;
    }

    // Also sets the fixture's `fill` and `level`, which stay null until this has run. The fill
    // starts empty, so a later value above zero must come from the controller.
    ExperienceUIController& MakeBar() {
        RectTransform& bar = MakeRect(*page, "ExperienceBar", {540.0f, 100.0f});
        fill = &MakeImage(bar.GetTransform(), "Fill", {470.0f, 44.0f});
        fill->fillMethod = UiFillMethod::Horizontal;
        fill->fillAmount = 0.0f;
        RectTransform& badge = MakeRect(bar.GetTransform(), "Badge");
        level = &MakeRect(badge.GetTransform(), "Level").GetGameObject().AddComponent<Text>();
        auto& controller = bar.GetGameObject().AddComponent<ExperienceUIController>();
        controller.Configure(*fill, level, badge, *page);
        return controller;
    }

    // Recognises the elements of one cloud by object name, the cloud's name followed by
    // "CloudElement"; each comparison adds 0 or 1 to the count.
    [[nodiscard]] int Elements(const std::string& cloud) const {
        int count = 0;
        for (const auto* image : runtime.FindObjectsOfType<Image>()) count += image->GetGameObject().Name() == cloud + "CloudElement";
        return count;
    }

    // Exists before the constructor body uses its path and is destroyed after the destructor body,
    // when the save controller is already reset.
    PersistenceTest::TempDataFolder folder;
    Kelvarin::ExperienceDatabase database;
    // Empty at first; each coin test adds its entry before it initialises the controller.
    Kelvarin::CurrenciesDatabase currencies;
    Transform* page = nullptr;
    Image* fill = nullptr;
    Text* level = nullptr;
};

// Follows 40 points through three stages: stars in the air with the fill at 0, stars gone with the
// fill on its way, and the fill at rest on 0.4.
TEST_F(MenuReadOutsTest, GainedPointsSendStarsIntoTheBadgeAndOnlyThenTheFillMovesToTheNewProgress) {
    ExperienceUIController& bar = MakeBar();
    ExperienceController& experience = StartExperience(bar);
    bar.ShowAtOnce(experience.CurrentLevel(), experience.ProgressFraction());
    EXPECT_EQ(level->text, "1");

    ExperienceController::GainXPPoints(40);
    // No frame has run yet, so the gain must start the animation and create its stars within the
    // call itself.
    EXPECT_EQ(bar.GainAnimationsPlayed(), 1);
    EXPECT_EQ(Elements(ExperienceUIController::StarsCloud), ExperienceUIController::GainStars);
    EXPECT_FLOAT_EQ(bar.DisplayedFill(), 0.0f);
    RunSeconds(FloatingCloud::AppearSeconds + 0.1f);
    EXPECT_FLOAT_EQ(bar.DisplayedFill(), 0.0f) << "the fill waits for the stars";

    // CloudSeconds allows for the largest cloud, so the last star has landed by now. The fill has
    // started, but only the further FillSeconds below guarantee its final value.
    RunSeconds(CloudSeconds);
    EXPECT_EQ(Elements(ExperienceUIController::StarsCloud), 0);
    EXPECT_GT(bar.DisplayedFill(), 0.0f);
    RunSeconds(ExperienceUIController::FillSeconds);
    EXPECT_FLOAT_EQ(bar.DisplayedFill(), 0.4f);
    EXPECT_EQ(level->text, "1");
}

// A gain across a level border, from 80 to 130 points, moves the fill in two legs: 0.8 up to 1,
// then 0 up to 0.3.
TEST_F(MenuReadOutsTest, ALevelRiseRunsTheFillToTheEndShowsTheNewLevelAndFillsAgainFromEmpty) {
    ExperienceUIController& bar = MakeBar();
    ExperienceController& experience = StartExperience(bar);
    experience.SetExperiencePoints(80);
    bar.ShowAtOnce(1, experience.ProgressFraction());
    ASSERT_FLOAT_EQ(bar.DisplayedFill(), 0.8f);

    ExperienceController::GainXPPoints(50);  // 130: level 2, 30 % of the way to level 3
    // The controller is at level 2 at once, before a frame has run; the bar catches up during the
    // loop below.
    EXPECT_EQ(experience.CurrentLevel(), 2);
    std::vector<float> fills;
    // The loop allows one FillSeconds for each leg. The value is sampled after every frame because
    // the final 0.3 alone would not show that the bar went through its end.
    for (float t = 0.0f; t < CloudSeconds + 2 * ExperienceUIController::FillSeconds; t += FrameSeconds) {
        runtime.Frame(FrameSeconds);
        fills.push_back(bar.DisplayedFill());
    }
    // Up from 0.8 to the end of the bar, then back to empty and on to 0.3.
    EXPECT_GT(*std::max_element(fills.begin(), fills.end()), 0.95f);
    // Finds two neighbouring frames where the fill drops by more than 0.5, the jump from full to
    // empty. A fill that slid back gradually would have no such pair.
    EXPECT_NE(std::adjacent_find(fills.begin(), fills.end(), [](float a, float b) { return b < a - 0.5f; }), fills.end());
    EXPECT_EQ(level->text, "2");
    EXPECT_FLOAT_EQ(fills.back(), 0.3f);
    EXPECT_EQ(bar.DisplayedLevel(), 2);
}

// Traces one balance: 500 at the start, 620 after the payment and 520 after the purchase. The
// counter shows the balance without the coins still waiting, so it reads 500, then 520 - 120 =
// 400, and reaches 520 when the coins have flown in.
TEST_F(MenuReadOutsTest, PaidCoinsWaitForTheMenuThenFlyInCountingUpWhileSpendingShowsAtOnce) {
    currencies.currencies.emplace_back().floatingCloud.addToCloud = true;
    // The link is in place before Initialise, so a cloud asked for during that call gets
    // registered.
    CurrenciesController::Links().RegisterFloatingCloud = [](const std::string& name, const Kelvarin::Currency&) {
        FloatingCloud::Register(name, {});
    };
    CurrenciesController::Initialise(currencies);
    // The balance is set before the counter is configured, so these 500 are its opening value and
    // do not count as paid coins.
    CurrenciesController::Set(Coin::Coin, 500);
    Text& amount = MakeRect(*page, "Amount").GetGameObject().AddComponent<Text>();
    RectTransform& icon = MakeRect(*page, "Icon");
    auto& counter = amount.GetGameObject().AddComponent<UICoinsCounter>();
    counter.Configure(amount, icon, [](int value) { return "#" + std::to_string(value); });
    EXPECT_EQ(amount.text, "#500");
    EXPECT_FALSE(counter.FlyPaidCoins(*page, {540.0f, 960.0f})) << "nothing was paid";

    CurrenciesController::Add(Coin::Coin, 120);
    EXPECT_EQ(counter.PendingAmount(), 120);
    EXPECT_EQ(amount.text, "#500");
    CurrenciesController::Substract(Coin::Coin, 100);  // a purchase: shown now, the paid coins still wait
    EXPECT_EQ(amount.text, "#400");

    ASSERT_TRUE(counter.FlyPaidCoins(*page, {540.0f, 960.0f}));
    EXPECT_EQ(Elements(UICoinsCounter::CoinCloud), FloatingCloud::MaxElements);
    // Keeps a value only when it differs from the last one. Ascending order then shows that the
    // count never runs back, and more than five entries show that it climbs in steps instead of
    // jumping from 400 to 520.
    std::vector<int> shown{counter.DisplayedAmount()};
    for (float t = 0.0f; t < CloudSeconds; t += FrameSeconds) {
        runtime.Frame(FrameSeconds);
        if (shown.back() != counter.DisplayedAmount()) shown.push_back(counter.DisplayedAmount());
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.size(), 5u);
    EXPECT_EQ(shown.back(), 520);
    EXPECT_EQ(amount.text, "#520");
    EXPECT_FALSE(counter.IsFlying());
    EXPECT_EQ(counter.PendingAmount(), 0);
}

// The currency does not ask for a cloud here and no cloud link is set. FlyPaidCoins returns false
// although 30 coins were paid, so false means that nothing flies, not that nothing was owed; the
// text must be up to date all the same. The empty formatter gives the plain number.
TEST_F(MenuReadOutsTest, WithoutACoinCloudThePaidCoinsJustShow) {
    currencies.currencies.emplace_back();
    CurrenciesController::Initialise(currencies);
    Text& amount = MakeRect(*page, "Amount").GetGameObject().AddComponent<Text>();
    auto& counter = amount.GetGameObject().AddComponent<UICoinsCounter>();
    counter.Configure(amount, MakeRect(*page, "Icon"), {});
    CurrenciesController::Add(Coin::Coin, 30);
    EXPECT_FALSE(counter.FlyPaidCoins(*page, {0.0f, 0.0f}));
    EXPECT_EQ(amount.text, "30");
}

}  // namespace
