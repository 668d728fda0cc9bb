// The main menu of the shipped game: what a completed level leaves on it (the experience bar moving
// to its new fill, the paid coins flying into the wallet) and its settings panel (switches applied
// at once and kept across a restart, the links opened in the browser).
#include "tests/scenarios/GameScenario.h"

#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Vibration.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/ui/ExperienceUIController.h"
#include "game/ui/SliderSwitch.h"
#include "game/ui/UICharacterSuggestion.h"
#include "game/ui/UICoinsCounter.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

#include <algorithm>
#include <string>

using Kelvarin::LevelSystem::LevelController;
using Kelvarin::UIMainMenu;

namespace {

constexpr float Frame = 1.0f / 60.0f;

Kelvarin::UIController* Pages() { return Kelvarin::UIController::TryInstance(); }

bool MenuShown() { return Pages() != nullptr && Pages()->IsPageDisplayed<UIMainMenu>(); }

UIMainMenu* Menu() { return Pages() != nullptr ? Pages()->GetPage<UIMainMenu>() : nullptr; }

// Presses continue on the completion page and the character suggestion as soon as each can be pressed.
void PressContinueWhereShown() {
    auto press = [](Engine::Button* button) {
        if (button != nullptr && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable()) (void)button->Click();
    };
    if (Pages()->IsPageDisplayed<Kelvarin::UIComplete>()) press(Pages()->GetPage<Kelvarin::UIComplete>()->GetContinueButton());
    if (Pages()->IsPageDisplayed<Kelvarin::UICharacterSuggestion>()) {
        press(Pages()->GetPage<Kelvarin::UICharacterSuggestion>()->GetContinueButton());
    }
}

bool ClickSwitch(Kelvarin::SliderSwitch* sliderSwitch) {
    if (sliderSwitch == nullptr) return false;
    auto* button = sliderSwitch->GetGameObject().GetComponent<Engine::Button>();
    return button != nullptr && button->Click();
}

int CloudElements(Engine::Runtime& runtime, const std::string& cloud) {
    int count = 0;
    for (const auto* image : runtime.FindObjectsOfType<Engine::Image>()) {
        count += image->GetGameObject().Name() == cloud + "CloudElement" ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(MainMenuScenario, AfterACompletedLevelTheBarMovesToItsNewFillAndThePaidCoinsFlyIntoTheWallet) {
    Scenario::DataFolder data;
    // Rooms without enemies: each is clear at once and the developer exit walks through it.
    Scenario::Launch game(data.path, /*autoplay=*/false, [](Engine::Runtime&) {
        Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(
            [](const Kelvarin::LevelSystem::EnemyEntityData&, Engine::Transform&) -> Engine::GameObject* { return nullptr; });
    });
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    UIMainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    Kelvarin::ExperienceUIController* bar = menu->GetExperienceUIController();
    Kelvarin::UICoinsCounter* coins = menu->CoinsCounter();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(bar->DisplayedLevel(), 1);
    EXPECT_FLOAT_EQ(bar->DisplayedFill(), 0.0f);
    EXPECT_EQ(coins->DisplayedAmount(), 0);
    const int coinsReward = LevelController::CurrentLevelData()->GetCoinsReward();
    ASSERT_GT(coinsReward, 0);

    const int rooms = static_cast<int>(LevelController::CurrentLevelData()->Rooms().size());
    int completed = 0;
    const Engine::Subscription onCompleted = LevelController::OnLevelCompletedEvent.Subscribe([&] { ++completed; });
    for (int room = 0; room < rooms; ++room) {
        ASSERT_TRUE(LevelController::ExitRoomDev()) << "room " << room;
        if (room + 1 < rooms) {
            ASSERT_TRUE(game.RunUntil([&] { return LevelController::CurrentRoomIndex() == room + 1; }, 10.0f));
        }
        game.RunSeconds(1.0f);
    }
    ASSERT_TRUE(game.RunUntil([&] { return completed > 0; }, 5.0f));
    // Paid with the completion, but not shown on the menu's read-out until the menu is back.
    EXPECT_EQ(coins->PendingAmount(), coinsReward);
    EXPECT_EQ(coins->DisplayedAmount(), 0);

    ASSERT_TRUE(game.RunUntil([] {
        PressContinueWhereShown();
        return MenuShown();
    }, 30.0f));
    // The stars of the gained points are under way; the wallet's coins fly in, counting up as they land.
    EXPECT_EQ(bar->GainAnimationsPlayed(), 1);
    const float newFill = Kelvarin::ExperienceController::Instance()->ProgressFraction();
    ASSERT_GT(newFill, 0.0f);
    int mostStars = 0;
    int mostCoins = 0;
    std::vector<int> shownAmounts;
    ASSERT_TRUE(game.RunUntil([&] {
        mostStars = std::max(mostStars, CloudElements(*game.runtime, Kelvarin::ExperienceUIController::StarsCloud));
        mostCoins = std::max(mostCoins, CloudElements(*game.runtime, Kelvarin::UICoinsCounter::CoinCloud));
        if (shownAmounts.empty() || shownAmounts.back() != coins->DisplayedAmount()) shownAmounts.push_back(coins->DisplayedAmount());
        return !coins->IsFlying() && bar->DisplayedFill() == newFill && CloudElements(*game.runtime, "Experience") == 0;
    }, 5.0f));
    EXPECT_EQ(mostStars, Kelvarin::ExperienceUIController::GainStars);
    EXPECT_GT(mostCoins, 1);
    EXPECT_EQ(Engine::AudioSystem::Get(*game.runtime).PlayCount("coinCollect"), mostCoins);
    EXPECT_TRUE(std::is_sorted(shownAmounts.begin(), shownAmounts.end()));
    EXPECT_GT(shownAmounts.size(), 2u) << "the number counts up coin by coin";
    EXPECT_EQ(coins->DisplayedAmount(), Kelvarin::CurrenciesController::Get(Kelvarin::LevelSystem::CurrencyType::Coin));
    EXPECT_EQ(coins->DisplayedAmount(), coinsReward);
    EXPECT_FLOAT_EQ(bar->TargetFill(), newFill);
    EXPECT_EQ(CloudElements(*game.runtime, Kelvarin::UICoinsCounter::CoinCloud), 0);

    // The room of level 1-2 stands behind the menu: the dotted background stays out of its way.
    ASSERT_TRUE(game.RunUntil([] { return LevelController::IsLevelLoaded(); }, 5.0f));
    ASSERT_NE(UIMainMenu::DotsBackgroundCanvas(), nullptr);
    EXPECT_FALSE(UIMainMenu::DotsBackgroundCanvas()->ActiveSelf());
}

TEST(MainMenuScenario, SettingsSwitchesApplyAtOnceAndHoldAfterARestartAndTheLinksOpenInTheBrowser) {
    Scenario::DataFolder data;
    Engine::RecordingUrlOpener* browser = nullptr;
    {
        Scenario::Launch game(data.path, /*autoplay=*/false, [&](Engine::Runtime& runtime) {
            browser = &Engine::UrlOpener::Install(runtime, std::make_unique<Engine::RecordingUrlOpener>());
        });
        ASSERT_TRUE(game.RunUntil(MenuShown, 6.0f));
        // Frozen, so the new player's automatic first start does not take the menu away meanwhile.
        game.runtime->SetTimeScale(0.0f);
        UIMainMenu* menu = Menu();
        ASSERT_TRUE(menu->GetSettingsButton()->Click());
        for (int i = 0; i < 3; ++i) game.runtime->Frame(Frame);  // the switches bind their buttons
        Engine::AudioSystem& audio = Engine::AudioSystem::Get(*game.runtime);
        ASSERT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
        ASSERT_TRUE(Kelvarin::Vibration::IsEnabled());
        ASSERT_TRUE(ClickSwitch(menu->MusicSwitch()));
        ASSERT_TRUE(ClickSwitch(menu->VibrationSwitch()));
        EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio.SfxVolume(), 1.0f);
        EXPECT_FALSE(Kelvarin::Vibration::IsEnabled());

        for (const char* link : {UIMainMenu::Paths::PrivacyButton, UIMainMenu::Paths::TermsButton}) {
            Engine::Transform* found = menu->GetTransform().Find(link);
            ASSERT_NE(found, nullptr) << link;
            EXPECT_TRUE(found->GetGameObject().GetComponent<Engine::Button>()->Click()) << link;
        }
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->Opened(), (std::vector<std::string>{menu->PrivacyPolicyUrl(), menu->TermsOfServiceUrl()}));
        for (int i = 0; i < 3; ++i) game.runtime->Frame(Frame);
    }
    // Someone else's vibration setting must not carry over: the class-wide switch starts on.
    Kelvarin::Vibration::Reset();
    int buzzes = 0;
    Kelvarin::Vibration::SetBackend([&](int, float) { ++buzzes; });

    Scenario::Launch again(data.path);
    ASSERT_TRUE(again.RunUntil(MenuShown, 6.0f));
    const Engine::AudioSystem& audio = Engine::AudioSystem::Get(*again.runtime);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.SfxVolume(), 1.0f);
    EXPECT_FALSE(Kelvarin::Vibration::IsEnabled());
    Kelvarin::Vibration::Vibrate();
    EXPECT_EQ(buzzes, 0);
    UIMainMenu* menu = Menu();
    EXPECT_TRUE(menu->SoundSwitch()->CurrentStatus());
    EXPECT_FALSE(menu->MusicSwitch()->CurrentStatus());
    EXPECT_FALSE(menu->VibrationSwitch()->CurrentStatus());
    Kelvarin::Vibration::Reset();
}
