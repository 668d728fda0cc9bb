#pragma once
// Puts the game together on a runtime: the start-up scene (initialiser and loading screen), the
// game scene (game controller, page controller with the curtain and the main menu, level flow)
// and every link between the parts. The executable and the scenario tests both start the game
// through it, so what the tests play is what a player plays.
#include "engine/content/ContentLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin {

namespace LevelSystem {
class GameSettings;
}
class BlackFadeBehavior;
class DebugPanel;
class GameAutoplay;
class UIController;
class UIGame;
}  // namespace Kelvarin

namespace Engine {
class Transform;
}

namespace Game::AD {
class HouseAdNetwork;
}

namespace Kelvarin {

struct GameBootOptions {
    Engine::ContentLibrary* Content = nullptr;           // borrowed; current library
    LevelSystem::GameSettings* Settings = nullptr;       // borrowed; loaded and checked
    std::filesystem::path DataFolder;                    // save file, preferences, remote config
    std::function<std::string()> DeviceLocale;           // "pt-BR"; empty: "en"
    // The locale was asked for on the command line (--lang): it wins over the language the
    // player picked in the settings, which otherwise wins over the device's.
    bool LocaleOverridesPick = false;
    // The autopilot plays: it steers the character and presses the buttons a player presses.
    bool Autoplay = false;
    // The pilot plays endless runs once the mode is open.
    bool AutoplayEndless = false;
    // The run is a pure function of its seed, content and save: worker results (navigation meshes,
    // the remote configuration) land at fixed points of the frame sequence. Headless runs and tests.
    bool Deterministic = false;
    // Ads come from the house-ad network; false (--no-ads) selects no integration: interstitials
    // finish at once and rewarded ads succeed at once.
    bool Ads = true;
    // Developer build switches (--dev): the debug panel can be opened, and the stored debug flag
    // is honoured. Without it the panel never opens.
    bool DevMode = false;
    // One line per notable event (level built, level started, room entered, level completed).
    std::function<void(const std::string&)> Progress;
};

class GameBootstrap final {
public:
    GameBootstrap(Engine::Runtime& runtime, GameBootOptions options);
    // Forgets every class-wide state the game set up, so the next game starts clean.
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    // Loads the start-up scene; the frames that follow do the rest.
    void Start();

    [[nodiscard]] Engine::Preferences& Prefs() { return *preferences; }
    // The debug panel of a developer build; null without --dev.
    [[nodiscard]] DebugPanel* GetDebugPanel() const { return debugPanel.Get(); }

    // Every late link still empty once the game is wired ("Module.Name", sorted). The check runs
    // when the first level is built (the character, the pages and the level exist by then) and
    // logs each as an error; empty before that.
    [[nodiscard]] const std::vector<std::string>& EmptyLinksAtStart() const { return emptyLinksAtStart; }
    // The links whose side is not built yet: allowed to stay empty in the shipped game. Empty
    // once the whole game is built.
    [[nodiscard]] static const std::vector<std::string>& UnbuiltLinks();

private:
    void RegisterScenes();
    void BuildStartupScene();
    void CreateLoadingScreen();
    void BuildGameScene();
    void WireLevelFlow();
    void WirePages();
    // The endless mode's links (WireEndless.cpp).
    void WireEndless();
    // The ad manager with its integration and networks, in the start-up scene (WireAds.cpp).
    void CreateAds();
    // The house-ad page and banner strip, joined to the house network (WireAds.cpp).
    void CreateAdScreens(UIController& pages, Engine::Transform* root);
    // The debug panel and its hidden tap area, in developer builds only (WireDebugPanel.cpp).
    void CreateDebugPanel(Engine::Transform* root);
    // The page controller and the curtain (the game controller's "UI page stack" step).
    void CreatePageStack();
    // The pages, created and initialised once the controllers are and the character stands.
    void CreatePages();
    // The completion, game-over, endless-result and character-suggestion pages.
    void LoadEndScreens(UIController& pages, Engine::Transform* root, BlackFadeBehavior* fade, UIGame* hud);
    void Report(const std::string& line) const;
    void CheckWiring();

    Engine::Runtime& runtime;
    GameBootOptions options;
    std::unique_ptr<Engine::Preferences> preferences;
    std::vector<Engine::Subscription> subscriptions;
    Engine::Ref<BlackFadeBehavior> curtain;
    Engine::Ref<Game::AD::HouseAdNetwork> houseAds;
    Engine::Ref<DebugPanel> debugPanel;
    std::unique_ptr<GameAutoplay> autoplay;
    std::vector<std::string> emptyLinksAtStart;
    bool wiringChecked = false;
};

}  // namespace Kelvarin
