#pragma once
// The dashed ring on the ground at weapon range around the character. It lives detached from
// the character (so it does not turn with it), follows its position and slowly spins.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace Engine {
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class AimRingBehavior final : public Engine::Behaviour {
public:
    // Designer data.
    float width = 0.12f;
    int detalisation = 360;    // segments per full circle
    float stripeLength = 0.8f; // world units along the circle
    float gapLength = 0.5f;
    float rotationSpeed = 12.0f;  // degrees per second
    float height = 0.03f;         // above the followed position, against z-fighting with the floor

    void Init(Engine::Transform& follow);
    void SetRadius(float value);
    void UpdatePosition();
    void Show();
    void Hide();

    [[nodiscard]] float Radius() const { return radius; }
    [[nodiscard]] const Engine::MeshHandle& GeneratedMesh() const { return mesh; }
    // Counts of the last generation (tests, debugging).
    [[nodiscard]] int StripeSegments() const { return stripeSegments; }
    [[nodiscard]] int GapSegments() const { return gapSegments; }

protected:
    void Awake() override;

private:
    [[nodiscard]] Engine::MeshRenderer* Renderer();
    void Generate();

    Engine::Ref<Engine::Transform> followTransform;
    Engine::MeshHandle mesh;
    float radius = 1.0f;
    int stripeSegments = 0;
    int gapSegments = 0;
};

}  // namespace Kelvarin::Strandfire
