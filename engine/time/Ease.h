#pragma once
// Easing functions for tweens: Ease::Type names one, Ease::Evaluate maps linear progress to eased
// progress. Every ease maps 0 to 0 and 1 to 1; the back eases leave 0..1 on the way (overshoot).
//
// Designer data names eases by their member names ("QuadOut", "BackOutLight"); resolve the name
// once at load with Ease::FromName, never per frame.
#include <optional>
#include <string_view>

namespace Engine::Ease {

enum class Type {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    QuadOutIn,  // fast start, slow middle, fast end
    CubicIn,
    CubicOut,
    CubicInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    // The game's own gentle pop-in: a back-out with overshoot BackOutLightOvershoot instead of
    // BackOvershoot, so a gun or panel swells about 3 % past its size instead of 10 %.
    BackOutLight,
};

inline constexpr int TypeCount = static_cast<int>(Type::BackOutLight) + 1;

// The classic back-ease overshoot constant (about 10 % past the end for BackOut).
inline constexpr float BackOvershoot = 1.70158f;
// BackOutLight's overshoot: peaks at about 1.030 near t = 0.68.
inline constexpr float BackOutLightOvershoot = 0.9f;

// Eased progress for linear progress `t`. `t` is clamped to 0..1 first.
[[nodiscard]] float Evaluate(Type type, float t);

// The member name ("QuadOut").
[[nodiscard]] std::string_view Name(Type type);
// Exact member name; none for anything else.
[[nodiscard]] std::optional<Type> TryFromName(std::string_view name);
// Exact member name; an unknown name logs an error and gives Linear, so bad data keeps playing.
[[nodiscard]] Type FromName(std::string_view name);

}  // namespace Engine::Ease
