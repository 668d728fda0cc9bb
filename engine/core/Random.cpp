/*
 * Produces random numbers from four 64-bit words of state. Every integer, float and vector draw
 * goes through NextU64, so each advances the same sequence, and the rejection loops use a varying
 * number of draws.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// The mixer advances the local seed on each call and maps distinct inputs to distinct outputs, so
// at most one word can be zero. An all-zero state would make NextU64 return zero for ever.
void Random::Seed(std::uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

// xoshiro256**: fast, small state, well distributed.
std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the difference of two ints can overflow an int. For Range(0, 10) span
    // is 10, and r = 2^31 gives (2^31 * 10) >> 32 = 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift on the high 32 bits: unbiased enough for a game, no division.
    const std::uint64_t r = NextU64() >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((r * span) >> 32));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (Math::SqrMagnitude(p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        const float sqr = Math::SqrMagnitude(p);
        // Points closer than 0.01 to the centre are redrawn, which avoids dividing by a length
        // near zero.
        if (sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

}  // namespace Engine
