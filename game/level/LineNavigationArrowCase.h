#pragma once
// The guide line on the floor: a pooled object with a two-point line renderer that starts at its
// parent (the character) and points horizontally at the target, stopping 2 units short of it.
// It fades in to half opacity over 0.4 s; DisableArrow fades it out over 0.4 s and deactivates the
// object, which returns it to the line pool. A case that goes without DisableArrow leaves its
// object to whoever clears the pool.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "game/level/BaseNavigationArrowCase.h"

namespace Engine {
class GameObject;
class LineRenderer;
class Transform;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

class LineNavigationArrowCase final : public BaseNavigationArrowCase {
public:
    static constexpr float LineHeight = 1.0f;
    // The line ends this far before the target, so it never runs under it.
    static constexpr float TargetGap = 2.0f;
    static constexpr float ShownAlpha = 0.5f;
    static constexpr float FadeSeconds = 0.4f;

    // `arrowObject` is a free object of the line pool (activated here); `parent` is where the line
    // starts from.
    LineNavigationArrowCase(Engine::GameObject& arrowObject, Engine::Transform& parent, Engine::Vector3 target);
    ~LineNavigationArrowCase() override;
    LineNavigationArrowCase(const LineNavigationArrowCase&) = delete;
    LineNavigationArrowCase& operator=(const LineNavigationArrowCase&) = delete;

    // From now on the target is wherever `target` stands (a moving enemy).
    void FixArrowToTarget(Engine::Transform& target);

    void UpdateArrow() override;
    void DisableArrow() override;

    [[nodiscard]] Engine::GameObject* ArrowObject() const { return arrowTransform.Get(); }
    [[nodiscard]] Engine::Transform* ParentTransform() const { return parentTransform.Get(); }
    [[nodiscard]] Engine::Transform* FixedTarget() const { return fixedTargetTransform.Get(); }
    [[nodiscard]] bool IsArrowFixed() const { return isArrowFixed; }
    // The line's "_Alpha": 0 ... 0.5.
    [[nodiscard]] float Alpha() const;

private:
    void Place();
    [[nodiscard]] Engine::LineRenderer* Line() const;

    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Ref<Engine::GameObject> arrowTransform;
    Engine::Ref<Engine::Transform> fixedTargetTransform;
    bool isArrowFixed = false;
    Engine::TweenCase fadeTween;
};

}  // namespace Kelvarin::LevelSystem
