#pragma once
// A ribbon behind a moving transform: it records the transform's world position once per frame
// (when it moved at least MinVertexDistance) and forgets points older than `Time` game seconds.
// Pooled bullets call Clear() when they are handed out again.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace Engine {

struct TrailPoint {
    Vector3 Position;
    float Time = 0.0f;  // game time it was recorded
};

class TrailRenderer final : public Component {
public:
    float Time = 0.25f;  // seconds a point lives
    float StartWidth = 0.1f;  // at the head (newest point)
    float EndWidth = 0.0f;
    Color StartColor = Color::White();
    Color EndColor = Color::White().WithAlpha(0.0f);
    float MinVertexDistance = 0.05f;
    bool Emitting = true;  // false: no new points, the old ones still fade

    void Clear() { points.clear(); }
    // Oldest first.
    [[nodiscard]] const std::vector<TrailPoint>& Points() const { return points; }
    [[nodiscard]] float LastRecordTime() const { return lastTime; }

    // Called by the render world once per frame with the game time.
    void Record(float now);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<TrailPoint> points;
    float lastTime = 0.0f;
};

}  // namespace Engine
