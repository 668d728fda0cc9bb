#pragma once
// The developer's debug panel: an options container over the game with the skip-ads switch and the
// developer commands (level skip forwards and back, room reload, coins, unlocks), and the hidden tap
// area (DebugEntry) that switches it on. It exists only in a developer build (--dev); the start-up
// creates neither without it, so a player can never open it.
//
// Set-up (SetUp, once): the switch shows the stored "debug_is_close_debug" value (it does not set
// the ad manager's flag until it is changed) and a shake of the phone opens the panel (threshold
// 0.5). Changing the switch sets the ad manager's skip flag and stores 1 or 0.
//
// Built from data/UI/Pages/DebugPanel.json ("entry" and "panel" layouts) under the page
// controller's root; objects are named as the Paths below.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class SliderSwitch;

// What the command buttons do; each may be empty (its button then stays hidden).
struct DebugCommands {
    std::function<void()> NextLevel;
    std::function<void()> PreviousLevel;
    std::function<void()> ReloadRoom;
    std::function<void()> AddCoins;
    std::function<void()> UnlockAll;
    // The ad manager's skip flag.
    std::function<void(bool)> SetSkipAd;
};

class DebugPanel final : public Engine::Behaviour {
public:
    static constexpr float ShakeThreshold = 0.5f;

    struct Paths {
        static constexpr const char* SkipAdButton = "Window/SkipAd";
        static constexpr const char* SkipAdKnob = "Window/SkipAd/Track/Knob";
        static constexpr const char* SkipAdTrack = "Window/SkipAd/Track";
        static constexpr const char* NextLevel = "Window/NextLevel";
        static constexpr const char* PreviousLevel = "Window/PreviousLevel";
        static constexpr const char* ReloadRoom = "Window/ReloadRoom";
        static constexpr const char* AddCoins = "Window/AddCoins";
        static constexpr const char* UnlockAll = "Window/UnlockAll";
        static constexpr const char* Close = "Window/Close";
    };

    // Errors are logged with "[Debug Panel]: "; null when nothing was built. Starts closed and not set up.
    static DebugPanel* Create(const nlohmann::json& description, Engine::Transform* parent, DebugCommands commands);

    // Once: the options take the stored values and the shake opens the panel. Later calls do nothing.
    void SetUp();
    [[nodiscard]] bool IsSetUp() const { return isSetUp; }
    // Opens the panel (setting it up first when needed).
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;

    [[nodiscard]] SliderSwitch* SkipAdSwitch() const { return skipAdSwitch.Get(); }
    // The command button at `path` (one of Paths); null when the layout has none.
    [[nodiscard]] Engine::Button* ButtonAt(const char* path) const;

protected:
    void OnDestroy() override { subscriptions.clear(); }

private:
    void OnSkipAdChanged(bool skip);

    DebugCommands commands;
    Engine::Ref<SliderSwitch> skipAdSwitch;
    std::vector<Engine::Subscription> subscriptions;
    bool isSetUp = false;
};

// The hidden tap area: from the tenth tap on, each tap stores "debug_is_open_debug" = true and
// opens the panel.
class DebugEntry final : public Engine::Behaviour {
public:
    static constexpr int TapsToOpen = 10;

    // Errors are logged with "[Debug Panel]: "; null when nothing was built.
    static DebugEntry* Create(const nlohmann::json& description, Engine::Transform* parent, DebugPanel& panel);

    void OnTap();
    [[nodiscard]] int Taps() const { return taps; }
    [[nodiscard]] Engine::Button* GetButton() const { return button.Get(); }

protected:
    void OnDestroy() override { subscription = {}; }

private:
    Engine::Ref<DebugPanel> panel;
    Engine::Ref<Engine::Button> button;
    Engine::Subscription subscription;
    int taps = 0;
};

}  // namespace Kelvarin
