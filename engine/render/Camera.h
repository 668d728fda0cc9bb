#pragma once
// A perspective camera looking along its transform's forward (+z). Screen points are window
// pixels with the origin at the top left and y down (the space of pointer events and the UI
// draw list); their z is the distance in front of the camera along its forward axis.
// Projection works headless against the render world's viewport (1280 x 720 by default).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

struct CameraRay {
    Vector3 Origin;
    Vector3 Direction;  // unit length
    [[nodiscard]] Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera final : public Component {
public:
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    Color ClearColor{0.53f, 0.75f, 0.92f, 1.0f};
    int Depth = 0;  // the highest depth draws when no camera is tagged "MainCamera"

    // The current runtime's drawing camera (see RenderWorld::MainCamera); null when none.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] Vector2 ViewportSize() const;
    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Matrix4 ViewMatrix() const;
    [[nodiscard]] Matrix4 ProjectionMatrix() const;
    [[nodiscard]] Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Pixels (top-left origin) and the distance along forward. A point behind the camera has
    // a negative z; its x and y are then meaningless.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The point `screenPoint.z` in front of the camera under the pixel (x, y).
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // From the camera through the pixel, starting on the near plane.
    [[nodiscard]] CameraRay ScreenPointToRay(Vector2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
