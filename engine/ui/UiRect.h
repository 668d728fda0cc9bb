#pragma once
// An axis-aligned rectangle given by its two corners. Which way y points depends on the space
// it is in; every function that returns one says so.
#include "engine/math/Math.h"

namespace Engine {

struct UiRect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    [[nodiscard]] Vector2 Size() const { return max - min; }
    [[nodiscard]] float Width() const { return max.x - min.x; }
    [[nodiscard]] float Height() const { return max.y - min.y; }
    [[nodiscard]] Vector2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so neighbouring cells both claim their shared border.
    [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    [[nodiscard]] UiRect Intersect(const UiRect& other) const {
        return {glm::max(min, other.min), glm::max(glm::max(min, other.min), glm::min(max, other.max))};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace Engine
