#pragma once
// The tutorial overlay: a canvas drawn over the pages that lifts one UI element out of its layout
// above a dark fade, and a hand pointer that plays its animation over the target. Reset puts the
// element back exactly where it was (parent, rect values, scale, rotation, sibling index).
//
// Built from data/UI/Pages/TutorialCanvas.json: "layout" (the overlay: its own sorted canvas),
// "fade" (path of the full-screen fade image with its canvas group), "pointer" (path of the hand
// object) and "pointerAnimator" (the hand's animator controller, states "Default" and "Top Down").
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "game/ui/TransformCase.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class TutorialCanvasController final : public Engine::Behaviour {
public:
    static constexpr const char* DummyName = "[TUTORIAL DUMMY]";
    static constexpr float FadeSeconds = 0.3f;
    static constexpr int POINTER_DEFAULT = Engine::Animator::StringToHash("Default");
    static constexpr int POINTER_TOPDOWN = Engine::Animator::StringToHash("Top Down");

    // Builds the overlay under `parent` (the page controller's object); errors are logged with
    // "[Tutorial Canvas]: ". Null when nothing could be built.
    static TutorialCanvasController* Create(const nlohmann::json& description, Engine::Transform* parent);
    static TutorialCanvasController* Load(const std::string& filePath, Engine::Transform* parent);

    // Becomes the instance; the canvas is switched off.
    void Initialise();

    // Lifts `element` above the fade (nothing while an element is lifted). `createDummy` leaves a
    // placeholder of the same rect in its place, so the layout around it does not move;
    // `fadeImage` fades the dark image in over 0.3 s.
    void ActivateTutorialCanvas(Engine::RectTransform& element, bool createDummy, bool fadeImage);
    // Shows the hand at `position` (UI world coordinates), on top, playing state `animationHash`.
    void ActivatePointer(Engine::Vector3 position, int animationHash);
    // Puts the lifted element back and hides fade and hand (nothing while nothing is lifted).
    void ResetTutorialCanvas();

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] const TransformCase* ActiveCase() const { return activeTransformCase ? &*activeTransformCase : nullptr; }
    [[nodiscard]] Engine::Canvas* TutorialCanvas() const { return tutorialCanvas.Get(); }
    [[nodiscard]] Engine::CanvasGroup* FadeGroup() const { return fadeCanvasGroup.Get(); }
    [[nodiscard]] Engine::GameObject* PointerObject() const { return pointerObject.Get(); }
    [[nodiscard]] Engine::Animator* PointerAnimator() const { return pointerAnimator.Get(); }

    // --- class-wide
    [[nodiscard]] static TutorialCanvasController* Instance() { return instance.Get(); }
    static void Reset() { instance.Reset(); }

private:
    Engine::Ref<Engine::CanvasGroup> fadeCanvasGroup;
    Engine::Ref<Engine::GameObject> pointerObject;
    Engine::Ref<Engine::Animator> pointerAnimator;
    Engine::Ref<Engine::Canvas> tutorialCanvas;
    bool isActive = false;
    std::optional<TransformCase> activeTransformCase;
    Engine::TweenCase fadeTweenCase;

    static inline Engine::Ref<TutorialCanvasController> instance;
};

}  // namespace Kelvarin
