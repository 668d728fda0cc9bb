#pragma once
// Seedable random numbers with the game's conventions: integer ranges exclude the upper bound,
// float ranges include both ends. The same seed gives the same sequence on every machine.
#include "engine/math/Math.h"

#include <cstdint>

namespace Engine {

class Random final {
public:
    explicit Random(std::uint64_t seed = 0x5F3759DFu) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    [[nodiscard]] float Range(float min, float max);
    // Uniform float in [0, 1].
    [[nodiscard]] float Value();
    [[nodiscard]] Vector3 InsideUnitSphere();
    [[nodiscard]] Vector2 InsideUnitCircle();
    [[nodiscard]] Vector3 OnUnitSphere();
    [[nodiscard]] std::uint64_t NextU64();

private:
    std::uint64_t state[4];
};

}  // namespace Engine
