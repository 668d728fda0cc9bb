#pragma once
// Game math on GLM. Convention: left-handed, y up, forward = +z, right = +x.
// Rotations are quaternions; angles in the game's data are degrees, converted here once.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Parses "#RRGGBB" or "#RRGGBBAA"; returns white for anything else.
    static Color FromHex(const char* hex);
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

[[nodiscard]] inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
[[nodiscard]] inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline float InverseLerp(float a, float b, float v) {
    return std::fabs(b - a) < Epsilon ? 0.0f : Clamp01((v - a) / (b - a));
}
[[nodiscard]] inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
[[nodiscard]] Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
[[nodiscard]] int RoundToInt(float v);

[[nodiscard]] inline float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
[[nodiscard]] inline float Magnitude(Vector3 v) { return std::sqrt(glm::dot(v, v)); }
[[nodiscard]] inline float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
[[nodiscard]] inline float SqrDistance(Vector3 a, Vector3 b) { return SqrMagnitude(a - b); }
// Unit vector, or zero for a (near) zero vector.
[[nodiscard]] Vector3 Normalized(Vector3 v);
[[nodiscard]] Vector3 ClampMagnitude(Vector3 v, float maxLength);
[[nodiscard]] inline Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
// Unsigned angle between two vectors in degrees (0..180); 0 when either is zero.
[[nodiscard]] float Angle(Vector3 from, Vector3 to);
// Signed angle in degrees from `from` to `to` around `axis` (left-handed: clockwise seen from +axis is positive).
[[nodiscard]] float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
[[nodiscard]] Vector3 Reflect(Vector3 direction, Vector3 normal);
[[nodiscard]] Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
[[nodiscard]] Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
[[nodiscard]] inline Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// Euler angles in degrees (each 0..360) that Euler() maps back to `q`.
[[nodiscard]] Vector3 EulerAngles(Quaternion q);
[[nodiscard]] Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
// A zero forward gives identity.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = Up);
[[nodiscard]] Quaternion FromToRotation(Vector3 from, Vector3 to);
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);
// Normalised linear blend of two rotations (shortest way), t clamped to 0..1.
[[nodiscard]] Quaternion Nlerp(Quaternion a, Quaternion b, float t);
[[nodiscard]] Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
[[nodiscard]] float Angle(Quaternion a, Quaternion b);
[[nodiscard]] inline Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }

[[nodiscard]] Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

[[nodiscard]] inline bool IsFinite(float v) { return std::isfinite(v); }
[[nodiscard]] inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace Math
}  // namespace Engine
