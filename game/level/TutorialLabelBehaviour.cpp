/*
 * Keeps one line of world-space text on its object and moves that object after a target. The text
 * item is built once, by Awake or Activate, whichever runs first; later activations replace only
 * its string. Activate stores target and offset and places the object, LateUpdate places it again
 * each frame, and Disable lets the target go.
 */
#include "game/level/TutorialLabelBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldSpaceUi.h"

#include <cmath>
#include <numbers>

namespace Kelvarin::LevelSystem {
namespace {

// The text box only has to hold one short line; the renderer centres the glyphs in it.
constexpr float BoxWidth = 900.0f;
constexpr float LineHeightShare = 1.4f;

}  // namespace

void TutorialLabelBehaviour::Awake() { EnsureLabel(); }

// A pooled object is handed out inactive, before its Awake: the first Activate builds the text.
void TutorialLabelBehaviour::EnsureLabel() {
    // The look fields are read only on the first build; changing them later does not alter the
    // text.
    if (label != nullptr) return;
    label = GetGameObject().GetComponent<Engine::WorldSpaceUi>();
    if (label == nullptr) label = &GetGameObject().AddComponent<Engine::WorldSpaceUi>();
    label->WorldOffset = Engine::Vector3{0.0f};
    // Leaves the item added below at the front, where Text and Activate look for it.
    label->Items.Clear();
    Engine::UiText text;
    text.fontSize = fontSize;
    // With fontSize 44 the height is 61.6, so y runs from -30.8 to 30.8.
    const float height = fontSize * LineHeightShare;
    text.min = {-BoxWidth * 0.5f, -height * 0.5f};
    text.max = {BoxWidth * 0.5f, height * 0.5f};
    text.color = color;
    text.bold = true;
    text.wrap = false;
    text.outlineWidth = outlineWidth;
    text.outlineColor = outlineColor;
    label->Items.Add(std::move(text));
}

const std::string& TutorialLabelBehaviour::Text() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (label == nullptr || label->Items.texts.empty()) return none;
    return label->Items.texts.front().text;
}

void TutorialLabelBehaviour::Activate(std::string_view text, Engine::Transform& target, Engine::Vector3 labelOffset) {
    parentTransform = Engine::Ref<Engine::Transform>(target);
    offset = labelOffset;
    EnsureLabel();
    if (label != nullptr && !label->Items.texts.empty()) label->Items.texts.front().text = std::string(text);
    animationTime = 0.0f;
    animationEnabled = true;
    // Placed before it is activated, so it does not appear at its previous position.
    Follow();
    GetGameObject().SetActive(true);
}

void TutorialLabelBehaviour::Disable() {
    animationEnabled = false;
    parentTransform.Reset();
    GetGameObject().SetActive(false);
}

void TutorialLabelBehaviour::LateUpdate() {
    if (animationEnabled) animationTime += GetRuntime().GetTime().deltaTime;
    Follow();
}

void TutorialLabelBehaviour::Follow() {
    const Engine::Transform* target = parentTransform.Get();
    // Without a target the label stays where it last stood.
    if (target == nullptr) return;
    Engine::Vector3 position = target->Position() + offset;
    if (animationEnabled && bobHeight > 0.0f) {
        // Swings both above and below the offset: at 1.2 cycles per second and height 0.25, it
        // peaks at +0.25 after about 0.21 s.
        position.y += bobHeight * std::sin(animationTime * bobCyclesPerSecond * 2.0f * std::numbers::pi_v<float>);
    }
    GetTransform().SetPosition(position);
}

}  // namespace Kelvarin::LevelSystem
