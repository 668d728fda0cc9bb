#pragma once
// The floating label of the first-level tutorial ("KILL THE ENEMY"): a pooled object with a
// world-space text that stands at its target's position plus an offset every frame. Its pool
// belongs to the tutorial controller; Disable() hands the object back.
//
//   {"type": "TutorialLabelBehaviour", "fontSize": 44, "color": "#FFD54A", "outlineColor": "#1B1F2A",
//    "outlineWidth": 4, "bobHeight": 0.25, "bobCyclesPerSecond": 1.2}
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace Engine {
class Transform;
class WorldSpaceUi;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

class TutorialLabelBehaviour final : public Engine::Behaviour {
public:
    // --- designer look
    float fontSize = 44.0f;
    Engine::Color color = Engine::Color::White();
    Engine::Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float outlineWidth = 4.0f;
    // The label's own animation: a gentle bob above the target (0: it stands still).
    float bobHeight = 0.25f;
    float bobCyclesPerSecond = 1.2f;

    // Shows `text` over `target` at `offset` (world units) and activates the object.
    void Activate(std::string_view text, Engine::Transform& target, Engine::Vector3 offset);
    // Deactivates the object (back to its pool) and stops the animation.
    void Disable();

    [[nodiscard]] const std::string& Text() const;
    [[nodiscard]] Engine::Transform* Target() const { return parentTransform.Get(); }
    [[nodiscard]] Engine::Vector3 Offset() const { return offset; }
    [[nodiscard]] bool IsAnimationEnabled() const { return animationEnabled; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Follow();
    void EnsureLabel();

    Engine::WorldSpaceUi* label = nullptr;  // on this object
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Vector3 offset{0.0f};
    bool animationEnabled = false;
    float animationTime = 0.0f;
};

}  // namespace Kelvarin::LevelSystem
