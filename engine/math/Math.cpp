/*
 * Implements hex colour parsing and the larger vector, quaternion and matrix helpers on top of
 * GLM, without keeping state. Angles enter and leave in degrees and become radians only around the
 * trigonometric calls. Degenerate input mostly takes an early exit with a neutral result instead
 * of a division by zero; several rotation builders rely on Normalized returning zero for that.
 * Euler and EulerAngles are a pair and must keep the same y * x * z order.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cstring>

namespace Engine {

Color Color::FromHex(const char* hex) {
    // The '#' test also stops an empty string before strlen reads from the second character.
    if (hex == nullptr || hex[0] != '#') return White();
    const size_t len = std::strlen(hex + 1);
    if (len != 6 && len != 8) return White();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < len / 2; ++i) {
        const int hi = nibble(hex[1 + i * 2]);
        const int lo = nibble(hex[2 + i * 2]);
        // One bad digit rejects the whole colour, not just its channel.
        if (hi < 0 || lo < 0) return White();
        // Two digits make 0..255, scaled to 0..1: "80" is 8 * 16 + 0 = 128, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

namespace Math {

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // default FE_TONEAREST: halves to even

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float dist = Magnitude(delta);
    // Returning the target itself avoids overshoot and rounding residue. The Epsilon test protects
    // the division when maxDistance is negative, which otherwise moves away from the target.
    if (dist <= maxDistance || dist < Epsilon) return target;
    return current + delta / dist * maxDistance;
}

Vector3 Normalized(Vector3 v) {
    const float len = Magnitude(v);
    return len > 1e-5f ? v / len : Zero;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    // Comparing squares saves the root for short vectors, and a zero vector leaves here before the
    // division. (3, 4, 0) with limit 2: 25 > 4, so it becomes (1.2, 1.6, 0).
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

float Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    // With y up and +z forward, turning from forward to right about up is +90.
    const Vector3 c = glm::cross(from, to);
    // A zero dot product counts as positive, so exactly opposite vectors give +180.
    const float sign = glm::dot(axis, c) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

// The normal must have unit length. (1, -1, 0) against (0, 1, 0) has dot -1 and becomes (1, 1, 0).
Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - 2.0f * glm::dot(direction, normal) * normal; }

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sqr = SqrMagnitude(planeNormal);
    if (sqr < Epsilon) return v;
    // Dividing by the squared length lets the normal have any length but zero.
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = Normalized(axis);
    // Normalized yields squared length 1 or 0, so 0.5 tells the two apart despite rounding.
    if (SqrMagnitude(n) < 0.5f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
    const Quaternion qx = glm::angleAxis(xDegrees * Deg2Rad, Right);
    const Quaternion qy = glm::angleAxis(yDegrees * Deg2Rad, Up);
    const Quaternion qz = glm::angleAxis(zDegrees * Deg2Rad, Forward);
    return qy * qx * qz;
}

Vector3 EulerAngles(Quaternion q) {
    // Inverse of qy * qx * qz: the rotation matrix R = Ry Rx Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R(1,2) = -sin(x)
    const float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    // asin covers only -90..90, so the angles may differ from those given to Euler while the
    // rotation is the same: (100, 0, 0) comes back as (80, 180, 180).
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Near a pitch of 90 degrees both arguments of each atan2 approach zero, and yaw and roll turn
    // about the same axis. The limit lies at about 89.2 degrees.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = radians * Rad2Deg;
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so -90 becomes 270; a tiny negative angle would land on 360 and is
        // snapped to 0 next.
        if (d < 0.0f) d += 360.0f;
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Normalized(forward);
    if (SqrMagnitude(f) < 0.5f) return Identity();
    // Up cross forward gives right in this convention. It vanishes when the two are parallel or up
    // is zero.
    Vector3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-10f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Up : Forward, f);
    }
    r = Normalized(r);
    const Vector3 u = glm::cross(f, r);
    // The columns are the images of the x, y and z axes; quat_cast needs them perpendicular and of
    // unit length.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (SqrMagnitude(a) < 0.5f || SqrMagnitude(b) < 0.5f) return Identity();
    // glm::rotation expects unit vectors, hence the normalising above.
    return glm::rotation(a, b);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping one when the dot is negative blends along the
    // shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

float Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot is the cosine of half the angle, hence the doubling. Differences below roughly 0.16
    // degrees read as 0, so RotateTowards then jumps to its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    // Unrotated, scale 2 and position (5, 0, 0) take the point (1, 0, 0) to (7, 0, 0).
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace Math
}  // namespace Engine
