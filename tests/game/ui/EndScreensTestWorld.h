#pragma once
// The level end screens as the game builds them: the shipped page controller and curtain over the menu test
// world (save, English texts, analytics sink, sounds), an ad manager whose network records every request
// and answers rewarded ads as told, and helpers that load a shipped page layout and register it.
#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ui/UICharacterSuggestion.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGamepadButton.h"
#include "tests/game/ui/MainMenuTestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace EndScreensTest {

using Strings = std::vector<std::string>;

// Records what reaches the ad network; rewarded ads answer `rewardSucceeds`.
class ScriptedNetwork final : public Engine::Behaviour, public Game::AD::IGameAd {
public:
    Strings calls;
    bool rewardSucceeds = true;

    void Init() override {}
    void ShowAdNativeOverlay() override {}
    void HideAdNativeOverlay() override {}
    void ShowBanner() override { calls.emplace_back("ShowBanner"); }
    void HiddenBanner() override { calls.emplace_back("HiddenBanner"); }
    void ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) override {
        calls.push_back("ShowInterAd " + scene);
        if (onShowFinish) onShowFinish();
    }
    void ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) override {
        calls.push_back("ShowRewardAd " + scene);
        if (onShowFinish) onShowFinish(rewardSucceeds);
    }
};

class EndScreensWorld : public MenuTest::MenuWorld {
public:
    ScriptedNetwork* network = nullptr;
    Game::AD::AdManager* ads = nullptr;

    EndScreensWorld() {
        ResetPages();
        controller = Kelvarin::UIController::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/UIController.json");
        curtain = Kelvarin::BlackFadeBehavior::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/BlackFade.json");
    }
    ~EndScreensWorld() override { ResetPages(); }

    // An ad manager that serves ads through the scripted network, past every protection level.
    void ServeAds() {
        network = &runtime.CreateObject("Network").AddComponent<ScriptedNetwork>();
        Game::AD::AdManagerSettings settings;
        settings.IntegrationPlatform = Game::AD::AdIntegrationPlatform::Max;
        settings.MaxIntegration = Engine::Ref<Game::AD::IGameAd>(network, *network);
        ads = &runtime.CreateObject("Ads").AddComponent<Game::AD::AdManager>(std::move(settings));
        ads->SetPassLevelSource([] { return 100; });
    }

    // Loads the shipped layout `file`, expects it to bind without an error and registers the page.
    template <typename Page>
    Page* LoadPage(const char* file) {
        Engine::LogCapture log;
        Page* page = Page::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Pages/" + file, &controller->GetTransform());
        EXPECT_NE(page, nullptr) << file;
        if (page == nullptr) return nullptr;
        for (const Engine::LogLine& line : log.Lines())
            EXPECT_NE(line.level, Engine::LogLevel::Error) << file << " binds every object: " << line.text;
        EXPECT_TRUE(controller->RegisterPage(*page));
        return page;
    }

    // Clears the journal, the ad calls and the analytics events between the steps of a test.
    void Forget() {
        journal.clear();
        if (network != nullptr) network->calls.clear();
        sink->events.clear();
    }
    [[nodiscard]] Strings AdCalls() const { return network != nullptr ? network->calls : Strings{}; }
    [[nodiscard]] bool Sent(const std::string& event) const {
        return std::find(sink->events.begin(), sink->events.end(), event) != sink->events.end();
    }
    [[nodiscard]] static bool TagLive(Kelvarin::UIGamepadButtonTag tag) {
        return Kelvarin::UIGamepadButton::IsTagActive(tag);
    }

private:
    static void ResetPages() {
        Kelvarin::UIComplete::Reset();
        Kelvarin::UIGameOver::Reset();
        Kelvarin::UIEndlessGameOver::Reset();
        Kelvarin::UICharacterSuggestion::Reset();
        Kelvarin::UIGamepadButton::Reset();
    }
};

}  // namespace EndScreensTest
