/*
 * Turns linear progress into eased progress and translates between ease types and their names.
 * Evaluate clamps its input and picks a formula by type; the in-out eases use one formula per
 * half, and the halves meet at 0.5. Name and TryFromName share one table indexed by the enum
 * value, and FromName adds the logged fallback to Linear.
 */
#include "engine/time/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>

namespace Engine::Ease {
namespace {

constexpr float HalfPi = 1.57079632679489661923f;
constexpr float Pi = 3.14159265358979323846f;

float Pow5(float x) { return x * x * x * x * x; }

// With u running from -1 to 0, the start gives 1 - (overshoot + 1) + overshoot = 0 and the end
// gives 1, whatever the overshoot. A larger overshoot only raises the peak in between.
float BackOutWith(float t, float overshoot) {
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
}

// The order must match Type exactly, because the position is the enum value. The array's size
// comes from TypeCount, so a name left out would become an empty entry at the end rather than a
// compile error.
constexpr std::array<std::string_view, TypeCount> Names = {
    "Linear",  "QuadIn",    "QuadOut", "QuadInOut", "QuadOutIn", "CubicIn", "CubicOut",
    "CubicInOut", "QuintIn", "QuintOut", "QuintInOut", "SineIn", "SineOut", "SineInOut",
    "CircIn",  "CircOut",   "CircInOut", "BackIn",  "BackOut",   "BackInOut", "BackOutLight",
};

}  // namespace

float Evaluate(Type type, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::QuadIn:
            return t * t;
        case Type::QuadOut:
            return t * (2.0f - t);
        case Type::QuadInOut:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Type::QuadOutIn: {
            // Quad-out over the first half, quad-in over the second, meeting at (0.5, 0.5).
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * (2.0f - u);
            }
            const float u = 2.0f * t - 1.0f;
            return 0.5f + 0.5f * u * u;
        }
        case Type::CubicIn:
            return t * t * t;
        case Type::CubicOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Type::CubicInOut: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u falls from 1 to 0 over the second half. At t = 0.75 it is 0.5, giving 1 - 0.125 *
            // 0.5 = 0.9375.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Type::QuintIn:
            return Pow5(t);
        case Type::QuintOut:
            return 1.0f - Pow5(1.0f - t);
        case Type::QuintInOut:
            // The factor 16 makes the first half end at 0.5, since 0.5 to the fifth power is 1/32.
            return t < 0.5f ? 16.0f * Pow5(t) : 1.0f - Pow5(2.0f - 2.0f * t) * 0.5f;
        case Type::SineIn:
            return 1.0f - std::cos(t * HalfPi);
        case Type::SineOut:
            return std::sin(t * HalfPi);
        case Type::SineInOut:
            return 0.5f * (1.0f - std::cos(Pi * t));
        case Type::CircIn:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Type::CircOut: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Type::CircInOut: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
            }
            const float u = 2.0f - 2.0f * t;
            return 0.5f * (1.0f + std::sqrt(1.0f - u * u));
        }
        case Type::BackIn:
            // The squared term wins early on, so the curve first dips below 0: at t = 0.5 it is
            // about -0.088.
            return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
        case Type::BackOut:
            return BackOutWith(t, BackOvershoot);
        case Type::BackInOut: {
            // The in-out variant scales the overshoot so each half overshoots about as much.
            constexpr float s = BackOvershoot * 1.525f;
            if (t < 0.5f) {
                // u runs from 0 to 1 here and from -1 to 0 in the second half. Both formulas give
                // 0.5 at t = 0.5, so the curve does not jump.
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Type::BackOutLight:
            return BackOutWith(t, BackOutLightOvershoot);
    }
    // Reached only when `type` holds a value outside the enum; progress then stays linear.
    return t;
}

std::string_view Name(Type type) {
    const auto i = static_cast<size_t>(type);
    return i < Names.size() ? Names[i] : std::string_view("Linear");
}

std::optional<Type> TryFromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<Type>(i);
    }
    return std::nullopt;
}

Type FromName(std::string_view name) {
    if (auto type = TryFromName(name)) return *type;
    Log::ErrorF("[Ease]: unknown ease '{}', using Linear", name);
    return Type::Linear;
}

}  // namespace Engine::Ease
