#pragma once
// A button reachable with a gamepad. Buttons belong to groups (tags); the class-wide bit set ActiveButtonTags
// says which groups are live, so a page switches its whole group on and the one it covers off (the end screens
// switch Game off and their own group on).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {
class Button;
}

namespace Kelvarin {

enum class UIGamepadButtonTag : std::uint32_t {
    None = 0,
    Settings = 1,
    MainMenu = 2,
    Weapons = 4,
    Characters = 8,
    Game = 16,
    Pause = 32,
    Complete = 64,
    CharacterSuggestion = 128,
    GameOver = 256,
    BuffChoice = 512,
};

[[nodiscard]] constexpr UIGamepadButtonTag operator|(UIGamepadButtonTag a, UIGamepadButtonTag b) {
    return static_cast<UIGamepadButtonTag>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class UIGamepadButton final : public Engine::Behaviour {
public:
    [[nodiscard]] static std::uint32_t ActiveButtonTags() { return activeButtonTags; }
    // Sets (clears) every bit of `tag`; other groups keep their state.
    static void EnableTag(UIGamepadButtonTag tag);
    static void DisableTag(UIGamepadButtonTag tag);
    [[nodiscard]] static bool IsTagActive(UIGamepadButtonTag tag);
    // The tag of a group name ("Game", "Pause"...); none for an unknown name.
    [[nodiscard]] static std::optional<UIGamepadButtonTag> TagFromName(std::string_view name);
    // Every group off (tests, a new game scene).
    static void Reset() { activeButtonTags = 0; }

    void Configure(Engine::Button& target, UIGamepadButtonTag group);
    [[nodiscard]] UIGamepadButtonTag Tag() const { return tag; }
    [[nodiscard]] Engine::Button* GetButton() const { return button.Get(); }
    // The button is in a live group and can be pressed.
    [[nodiscard]] bool IsLive() const;
    // A gamepad press: clicks the button when it is live; true when it did.
    bool Press();

    // --- guidance (the upgrade tours)
    static constexpr float HighlightMinScale = 0.9f;
    static constexpr float HighlightMaxScale = 1.2f;
    static constexpr float HighlightSeconds = 1.0f;
    static constexpr float HighlightStopSeconds = 0.2f;
    // The button pulses between 0.9 and 1.2 of its size, 1 s each way (sine in-out), until
    // StopHighLight; nothing when it already pulses.
    void StartHighlight();
    // The pulse stops and the button scales back to 1 over 0.2 s (sine out); nothing when it does
    // not pulse.
    void StopHighLight();
    // Out of focus the gamepad cannot reach the button (no focus frame lands on it).
    void SetFocus(bool focus) { isInFocus = focus; }
    [[nodiscard]] bool IsInFocus() const { return isInFocus; }
    [[nodiscard]] bool IsHighlighted() const { return isHighlighted; }

protected:
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> button;
    UIGamepadButtonTag tag = UIGamepadButtonTag::None;
    bool isInFocus = true;
    bool isHighlighted = false;
    Engine::TweenCase highlightTween;

    static inline std::uint32_t activeButtonTags = 0;
};

}  // namespace Kelvarin
