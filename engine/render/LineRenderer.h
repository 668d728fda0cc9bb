#pragma once
// A polyline drawn as a flat ribbon turned towards the camera (aim lines, laser sights).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <span>
#include <vector>

namespace Engine {

class LineRenderer final : public Component {
public:
    bool UseWorldSpace = true;  // false: points are in this transform's space
    bool Loop = false;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    Color StartColor = Color::White();
    Color EndColor = Color::White();

    void SetWidth(float width) { StartWidth = EndWidth = width; }
    void SetColor(Color color) { StartColor = EndColor = color; }
    void SetPositions(std::span<const Vector3> positions) { points.assign(positions.begin(), positions.end()); }
    void SetPosition(int index, Vector3 position);
    void SetPositionCount(int count) { points.resize(count > 0 ? static_cast<size_t>(count) : 0u, Vector3{0.0f}); }
    [[nodiscard]] int PositionCount() const { return static_cast<int>(points.size()); }
    [[nodiscard]] Vector3 GetPosition(int index) const;
    [[nodiscard]] const std::vector<Vector3>& Positions() const { return points; }
    // A point in world space, whatever UseWorldSpace says.
    [[nodiscard]] Vector3 WorldPosition(int index) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> points;
};

}  // namespace Engine
