/*
 * Each state change runs the base class's version first, then hands a colour and a scale to Apply,
 * which sets both outright, so nothing of the look before it is left over.
 */
#include "game/ui/LevelPreviewSimpleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace Kelvarin {

void LevelPreviewSimpleBehaviour::Activate(bool isCurrent) {
    LevelPreviewBaseBehaviour::Activate(isCurrent);
    // Without isCurrent the level gets the locked colour at scale 1.
    Apply(isCurrent ? ActiveColor : LockedColor, isCurrent ? ActiveScale : 1.0f);
}

void LevelPreviewSimpleBehaviour::Lock() {
    LevelPreviewBaseBehaviour::Lock();
    Apply(LockedColor, 1.0f);
}

void LevelPreviewSimpleBehaviour::Complete() {
    LevelPreviewBaseBehaviour::Complete();
    Apply(CompletedColor, 1.0f);
}

void LevelPreviewSimpleBehaviour::Apply(const Engine::Color& color, float scale) {
    // A pooled object: its own components by plain pointer.
    if (auto* image = GetGameObject().GetComponent<Engine::Image>()) image->color = color;
    GetTransform().SetLocalScale(Engine::Vector3(scale));
}

}  // namespace Kelvarin
