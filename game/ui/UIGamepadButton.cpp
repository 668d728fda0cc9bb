/*
 * Gates gamepad presses by group: one static bit mask, shared by all instances, holds the live
 * groups, and Press consults it before submitting to the button. Pages change the mask through
 * EnableTag and DisableTag without knowing the buttons. The highlight is independent of this and
 * keeps a single tween that starting and stopping replace.
 */
#include "game/ui/UIGamepadButton.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Ease.h"
#include "engine/ui/Button.h"

#include <array>
#include <utility>

namespace Kelvarin {

// With Game (16) live, enabling GameOver (256) gives 272; disabling Game then leaves 256.
void UIGamepadButton::EnableTag(UIGamepadButtonTag tag) { activeButtonTags |= static_cast<std::uint32_t>(tag); }

void UIGamepadButton::DisableTag(UIGamepadButtonTag tag) { activeButtonTags &= ~static_cast<std::uint32_t>(tag); }

// For a combined tag one shared bit is enough. None has no bits, so it is never active.
bool UIGamepadButton::IsTagActive(UIGamepadButtonTag tag) {
    return (activeButtonTags & static_cast<std::uint32_t>(tag)) != 0;
}

std::optional<UIGamepadButtonTag> UIGamepadButton::TagFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, UIGamepadButtonTag>, 11> names{{
        {"None", UIGamepadButtonTag::None},
        {"Settings", UIGamepadButtonTag::Settings},
        {"MainMenu", UIGamepadButtonTag::MainMenu},
        {"Weapons", UIGamepadButtonTag::Weapons},
        {"Characters", UIGamepadButtonTag::Characters},
        {"Game", UIGamepadButtonTag::Game},
        {"Pause", UIGamepadButtonTag::Pause},
        {"Complete", UIGamepadButtonTag::Complete},
        {"CharacterSuggestion", UIGamepadButtonTag::CharacterSuggestion},
        {"GameOver", UIGamepadButtonTag::GameOver},
        {"BuffChoice", UIGamepadButtonTag::BuffChoice},
    }};
    for (const auto& [text, tag] : names) {
        if (text == name) return tag;
    }
    // An empty result differs from the name "None", which is found and yields the tag None.
    return std::nullopt;
}

// Until this is called the tag is None, so the component is not live and Press returns false.
void UIGamepadButton::Configure(Engine::Button& target, UIGamepadButtonTag group) {
    button = &target;
    tag = group;
}

bool UIGamepadButton::IsLive() const { return tag != UIGamepadButtonTag::None && IsTagActive(tag); }

bool UIGamepadButton::Press() {
    Engine::Button* target = button.Get();
    if (target == nullptr || !IsLive()) return false;
    return target->Submit();
}

void UIGamepadButton::StartHighlight() {
    if (isHighlighted) return;
    isHighlighted = true;
    // A stop tween may still be scaling back to 1; it has to end before the pulse takes over the
    // same scale.
    highlightTween.Kill();
    Engine::Transform& icon = GetTransform();
    // The loop swings between its starting scale and the target, so the start is set to the
    // minimum first.
    icon.SetLocalScale(Engine::Vector3(HighlightMinScale, HighlightMinScale, 1.0f));
    highlightTween = GetRuntime()
                         .Tweens()
                         .Scale(icon, Engine::Vector3(HighlightMaxScale, HighlightMaxScale, 1.0f), HighlightSeconds)
                         .SetEase(Engine::Ease::Type::SineInOut)
                         .SetLoops(-1, Engine::LoopType::Yoyo);
}

void UIGamepadButton::StopHighLight() {
    if (!isHighlighted) return;
    isHighlighted = false;
    highlightTween.Kill();
    highlightTween = GetRuntime()
                         .Tweens()
                         .Scale(GetTransform(), Engine::Vector3(1.0f), HighlightStopSeconds)
                         .SetEase(Engine::Ease::Type::SineOut);
}

// The pulse loops without end, so it would not finish by itself once the object is gone.
void UIGamepadButton::OnDestroy() { highlightTween.Kill(); }

}  // namespace Kelvarin
