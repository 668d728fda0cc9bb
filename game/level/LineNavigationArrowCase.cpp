/*
 * Drives one guide line from a parent transform to a target: construction places it and starts the
 * fade-in, UpdateArrow re-aims it, and DisableArrow ends it with a fade-out. Parent, line object
 * and fixed target are held as handles and looked up at each use, so a step is skipped when the
 * object it needs has gone. Place does the geometry and SetLineAlpha the opacity, and neither
 * touches the other's values.
 */
#include "game/level/LineNavigationArrowCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <array>
#include <cmath>

namespace Kelvarin::LevelSystem {
namespace {

// The fades reach the line through its object's handle: a fade may outlive the case that began it.
void SetLineAlpha(const Engine::Ref<Engine::GameObject>& object, float value) {
    Engine::GameObject* arrow = object.Get();
    Engine::LineRenderer* line = arrow != nullptr ? arrow->GetComponent<Engine::LineRenderer>() : nullptr;
    if (line == nullptr) return;
    // Both ends get the same alpha, which lets Alpha() read the start colour alone.
    line->StartColor.a = value;
    line->EndColor.a = value;
}

}  // namespace

LineNavigationArrowCase::LineNavigationArrowCase(Engine::GameObject& arrowObject, Engine::Transform& parent,
                                                 Engine::Vector3 target)
    : parentTransform(parent), arrowTransform(arrowObject) {
    targetPosition = target;
    isShowing = true;
    isVisible = true;
    // Place writes the points in the object's own space with z as forward, so the renderer must
    // not take them as world positions.
    if (Engine::LineRenderer* line = Line()) line->UseWorldSpace = false;
    // Made transparent and placed before SetActive, so the object does not appear with the opacity
    // and pose it came with.
    SetLineAlpha(arrowTransform, 0.0f);
    Place();
    arrowObject.SetActive(true);
    fadeTween = arrowObject.GetRuntime().Tweens().Float(
        0.0f, ShownAlpha, FadeSeconds, [handle = arrowTransform](float a) { SetLineAlpha(handle, a); }, &arrowObject);
}

LineNavigationArrowCase::~LineNavigationArrowCase() = default;

Engine::LineRenderer* LineNavigationArrowCase::Line() const {
    Engine::GameObject* object = arrowTransform.Get();
    return object != nullptr ? object->GetComponent<Engine::LineRenderer>() : nullptr;
}


float LineNavigationArrowCase::Alpha() const {
    const Engine::LineRenderer* line = Line();
    return line != nullptr ? line->StartColor.a : 0.0f;
}

void LineNavigationArrowCase::FixArrowToTarget(Engine::Transform& target) {
    fixedTargetTransform = Engine::Ref<Engine::Transform>(target);
    isArrowFixed = true;
    targetPosition = target.Position();
}

void LineNavigationArrowCase::UpdateArrow() {
    if (isTargetReached) return;
    if (isArrowFixed) {
        // A fixed target that has gone leaves targetPosition at its last known place, and the line
        // keeps pointing there.
        if (const Engine::Transform* target = fixedTargetTransform.Get()) targetPosition = target->Position();
    }
    Place();
}

void LineNavigationArrowCase::Place() {
    Engine::GameObject* object = arrowTransform.Get();
    const Engine::Transform* parent = parentTransform.Get();
    if (object == nullptr || parent == nullptr) return;
    const Engine::Vector3 from = parent->Position();
    Engine::Vector3 towards = targetPosition - from;
    towards.y = 0.0f;  // along the floor, whatever the heights
    const float distance = std::sqrt(towards.x * towards.x + towards.z * towards.z);
    Engine::Transform& transform = object->GetTransform();
    transform.SetPosition(from);
    // The division needs a distance above zero; with the parent right above or below the target
    // the previous rotation stays.
    if (distance > 1e-4f) transform.SetRotation(Engine::Math::LookRotation(towards / distance));
    if (Engine::LineRenderer* line = Line()) {
        // Closer than the gap the line shrinks to nothing rather than pointing backwards.
        const float length = std::max(distance - TargetGap, 0.0f);
        // The rotation already turned local z towards the target, so only a length is needed: at a
        // flat distance of 5 the line runs from (0, 1, 0) to (0, 1, 3), at 1.5 both points
        // coincide.
        const std::array<Engine::Vector3, 2> points{Engine::Vector3{0.0f, LineHeight, 0.0f},
                                                    Engine::Vector3{0.0f, LineHeight, length}};
        line->SetPositions(points);
    }
}

void LineNavigationArrowCase::DisableArrow() {
    if (isTargetReached) return;
    // Makes a second call do nothing and stops UpdateArrow, so the line fades out where it last
    // stood.
    isTargetReached = true;
    isShowing = false;
    isVisible = false;
    fadeTween.Kill();
    Engine::GameObject* object = arrowTransform.Get();
    if (object == nullptr) return;
    const Engine::Ref<Engine::GameObject> handle = arrowTransform;
    // Starts from the current alpha: a line disabled at 0.2 during its fade-in goes down from 0.2
    // without a jump to 0.5.
    fadeTween = object->GetRuntime()
                    .Tweens()
                    .Float(Alpha(), 0.0f, FadeSeconds, [handle](float a) { SetLineAlpha(handle, a); }, object)
                    .OnComplete([handle] {
                        if (Engine::GameObject* line = handle.Get()) line->SetActive(false);
                    });
}

}  // namespace Kelvarin::LevelSystem
