/*
 * Moves a focus between buttons with the d-pad, presses the focused one and draws a frame around
 * it. Input events go through OnGamepadButton to Move or PressFocused, while LateUpdate checks
 * each frame that the focus can still be used and picks another if not. All of them rely on
 * IsReachable, and changes of focus go through Focus, which also selects the button and places the
 * frame.
 */
#include "game/ui/UIGamepadNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIGamepadButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kelvarin {
namespace {

// In screen pixels: a rectangle from (100, 200) to (300, 260) gives (200, 230). A button without a
// RectTransform counts as lying at the origin.
Engine::Vector2 Centre(const Engine::Button& button) {
    const Engine::RectTransform* rect = button.GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return Engine::Vector2(0.0f);
    const Engine::UiRect r = rect->ScreenRect();
    return (r.min + r.max) * 0.5f;
}

// The walk starts at the child itself, so a graphic on the button's own object matches as well as
// a label or icon below it.
bool IsSelfOrBelow(const Engine::Transform& child, const Engine::Transform& ancestor) {
    for (const Engine::Transform* t = &child; t != nullptr; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace

void UIGamepadNavigator::Awake() {
    buttonSubscription = Engine::InputSystem::Get(GetRuntime()).gamepadButtonEvents.Subscribe(
        [this](Engine::GamepadButton button, bool down) { OnGamepadButton(button, down); });
    BuildFrame();
}

// The handler captures this, so it is unsubscribed first. The frame's root was created without a
// parent and does not go away with this object; it has to be destroyed explicitly.
void UIGamepadNavigator::OnDestroy() {
    buttonSubscription.Reset();
    if (Engine::GameObject* root = frameRoot.Get()) GetRuntime().Destroy(*root);
}

void UIGamepadNavigator::BuildFrame() {
    // A canvas of its own at screen pixels, drawn over every page.
    Engine::GameObject& root = GetRuntime().CreateObject("GamepadFocus");
    Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetScaleMode(Engine::CanvasScaleMode::ConstantPixelSize);
    canvas.sortOrder = FrameSortOrder;
    Engine::GameObject& box = GetRuntime().CreateObject("Frame", &root.GetTransform());
    Engine::RectTransform& boxRect = Engine::RectTransform::Ensure(box);
    // Anchors and pivot both sit in the bottom-left corner, so the box's position is measured from
    // there. PlaceFrame's arithmetic depends on it.
    boxRect.SetAnchors(Engine::Vector2(0.0f), Engine::Vector2(0.0f));
    boxRect.SetPivot(Engine::Vector2(0.0f));
    struct Edge {
        const char* name;
        Engine::Vector2 min, max, size;
    };
    // Each bar's anchors stretch it along one side of the box, where its own size is 0, and
    // FrameThickness sets the other dimension. The bars therefore follow the box, and PlaceFrame
    // only has to resize that.
    const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0, FrameThickness}},
                          {"Bottom", {0, 0}, {1, 0}, {0, FrameThickness}},
                          {"Left", {0, 0}, {0, 1}, {FrameThickness, 0}},
                          {"Right", {1, 0}, {1, 1}, {FrameThickness, 0}}};
    for (const Edge& e : edges) {
        Engine::GameObject& bar = GetRuntime().CreateObject(e.name, &box.GetTransform());
        Engine::RectTransform& r = Engine::RectTransform::Ensure(bar);
        r.SetRect(e.min, e.max, e.size, Engine::Vector2(0.0f));
        Engine::Image& image = bar.AddComponent<Engine::Image>();
        image.color = Engine::Color::FromHex("#FFD54A");
        // The frame is drawn over the pages; as a raycast target it could be the top hit in
        // IsReachable or swallow a pointer press.
        image.raycastTarget = false;
    }
    frameRoot = &root;
    frame = &boxRect;
    box.SetActive(false);
}

bool UIGamepadNavigator::IsReachable(const UIGamepadButton& candidate) const {
    // Buttons of the Game group are never given focus, even while that group is live.
    if (!candidate.IsLive() || !candidate.IsInFocus() || candidate.Tag() == UIGamepadButtonTag::Game) return false;
    const Engine::Button* button = candidate.GetButton();
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) return false;
    Engine::UiSystem& ui = Engine::UiSystem::Of(const_cast<Engine::Runtime&>(GetRuntime()));
    // The last and broadest test: whatever is topmost at the button's centre must belong to the
    // button. A page or popup covering it makes it unreachable although it is active and
    // interactable, and so does having nothing there that a raycast can hit.
    const Engine::Graphic* top = ui.Raycast(Centre(*button));
    return top != nullptr && IsSelfOrBelow(top->GetTransform(), button->GetTransform());
}

std::vector<UIGamepadButton*> UIGamepadNavigator::Reachable() const {
    std::vector<UIGamepadButton*> result;
    for (UIGamepadButton* candidate : GetGameObject().GetComponentsInChildren<UIGamepadButton>(false)) {
        if (IsReachable(*candidate)) result.push_back(candidate);
    }
    return result;
}

Engine::Button* UIGamepadNavigator::Focused() const {
    const UIGamepadButton* f = focused.Get();
    return f != nullptr ? f->GetButton() : nullptr;
}

// Picks the button nearest the screen's centre, or null for an empty list. Entries must have a
// button, which Reachable ensures. Squared distances are enough for comparing, and a tie keeps the
// earlier entry: on a 1920 x 1080 screen, centres at (960, 800) and (700, 540) both score 260 *
// 260 = 67600.
UIGamepadButton* UIGamepadNavigator::DefaultFocus(const std::vector<UIGamepadButton*>& reachable) const {
    const Engine::Vector2 centre = Engine::UiSystem::Of(const_cast<Engine::Runtime&>(GetRuntime())).ScreenSize() * 0.5f;
    UIGamepadButton* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (UIGamepadButton* candidate : reachable) {
        const Engine::Vector2 d = Centre(*candidate->GetButton()) - centre;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Null is allowed: it clears the focus, and PlaceFrame then hides the frame.
void UIGamepadNavigator::Focus(UIGamepadButton* candidate) {
    focused = candidate;
    if (candidate != nullptr) {
        if (Engine::Button* button = candidate->GetButton()) button->Select();
    }
    PlaceFrame();
}

bool UIGamepadNavigator::Move(Engine::Vector2 direction) {
    const std::vector<UIGamepadButton*> reachable = Reachable();
    UIGamepadButton* current = focused.Get();
    // When the focus is lost or no longer reachable there is no point to move from, so this press
    // only sets the default focus and its direction is ignored.
    if (current == nullptr || std::find(reachable.begin(), reachable.end(), current) == reachable.end()) {
        UIGamepadButton* first = DefaultFocus(reachable);
        Focus(first);
        return first != nullptr;
    }
    const Engine::Vector2 from = Centre(*current->GetButton());
    // The direction must not be zero, since normalizing that gives no usable axis; the d-pad
    // handler passes unit vectors.
    const Engine::Vector2 axis = glm::normalize(direction);
    UIGamepadButton* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UIGamepadButton* candidate : reachable) {
        if (candidate == current) continue;
        const Engine::Vector2 d = Centre(*candidate->GetButton()) - from;
        const float along = glm::dot(d, axis);
        if (along <= 1.0f) continue;  // not in that direction
        // The sideways distance from the axis, counted double in the score. Moving right, a button
        // at offset (300, 0) scores 300, while a nearer one at (100, 120) scores 100 + 2 * 120 =
        // 340 and loses.
        const float across = std::abs(d.x * axis.y - d.y * axis.x);
        // Straight ahead beats a nearer button far off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    // With nothing in that direction the focus stays where it is; it does not wrap around.
    if (best != nullptr) Focus(best);
    return best != nullptr;
}

bool UIGamepadNavigator::PressFocused() {
    UIGamepadButton* current = focused.Get();
    // The focused button may have been covered or disabled since the last LateUpdate, so it is
    // checked again. If it fails, the same press goes to the new default button.
    if (current == nullptr || !IsReachable(*current)) {
        Focus(DefaultFocus(Reachable()));
        current = focused.Get();
    }
    return current != nullptr && current->Press();
}

void UIGamepadNavigator::OnGamepadButton(Engine::GamepadButton button, bool down) {
    // Acts on the press alone; handling the release too would move or click twice.
    if (!down) return;
    switch (button) {
        // Up is negative y because the screen rectangles that Move compares have y growing
        // downwards.
        case Engine::GamepadButton::DpadUp: (void)Move({0.0f, -1.0f}); break;
        case Engine::GamepadButton::DpadDown: (void)Move({0.0f, 1.0f}); break;
        case Engine::GamepadButton::DpadLeft: (void)Move({-1.0f, 0.0f}); break;
        case Engine::GamepadButton::DpadRight: (void)Move({1.0f, 0.0f}); break;
        case Engine::GamepadButton::South: (void)PressFocused(); break;
        default: break;
    }
}

void UIGamepadNavigator::LateUpdate() {
    const Engine::InputSystem* input = Engine::InputSystem::Find(GetRuntime());
    const bool gamepad = input != nullptr && input->LastDevice() == Engine::InputDevice::Gamepad;
    if (!gamepad) {
        // Only the frame is hidden. The focus is kept, so returning to the gamepad resumes at the
        // same button if it is still reachable.
        if (Engine::RectTransform* f = frame.Get()) f->GetGameObject().SetActive(false);
        return;
    }
    UIGamepadButton* current = focused.Get();
    if (current == nullptr || !IsReachable(*current)) Focus(DefaultFocus(Reachable()));
    // Repeated every frame even when the focus is unchanged, so the frame follows a button that
    // moves or changes size.
    PlaceFrame();
}

void UIGamepadNavigator::PlaceFrame() {
    Engine::RectTransform* f = frame.Get();
    if (f == nullptr) return;
    const Engine::Button* button = Focused();
    const Engine::InputSystem* input = Engine::InputSystem::Find(GetRuntime());
    const bool gamepad = input != nullptr && input->LastDevice() == Engine::InputDevice::Gamepad;
    const Engine::RectTransform* rect = button != nullptr ? button->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (!gamepad || rect == nullptr) {
        f->GetGameObject().SetActive(false);
        return;
    }
    const Engine::UiRect r = rect->ScreenRect();
    const float screenHeight = Engine::UiSystem::Of(GetRuntime()).ScreenSize().y;
    // Screen y runs down but the box is placed from the bottom, so the rectangle's lower edge is
    // flipped. At height 1080, a rectangle from (100, 200) to (300, 260) puts the box at x = 100
    // and y = 1080 - 260 = 820, each less FrameMargin; its size is 200 by 60 plus two margins.
    f->SetAnchoredPosition({r.min.x - FrameMargin, screenHeight - r.max.y - FrameMargin});
    f->SetSizeDelta(r.max - r.min + Engine::Vector2(2.0f * FrameMargin));
    f->GetGameObject().SetActive(true);
}

}  // namespace Kelvarin
