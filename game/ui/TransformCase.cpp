/*
 * Records where a UI element stands when the object is constructed and writes it all back in
 * Restore, where the order of the steps decides whether the element ends up in its old slot.
 */
#include "game/ui/TransformCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Kelvarin {

TransformCase::TransformCase(Engine::RectTransform& element)
    : rectTransform(element),
      parentTransform(element.GetTransform().Parent()),
      anchoredPosition(element.AnchoredPosition()),
      size(element.SizeDelta()),
      scale(element.GetTransform().LocalScale()),
      rotation(element.GetTransform().LocalRotation()),
      siblingIndex(element.GetTransform().GetSiblingIndex()) {}

void TransformCase::Restore() {
    if (Engine::GameObject* dummy = dummyObject.Get()) {
        // Out of the layout at once; the object itself goes at the end of the frame.
        dummy->SetActive(false);
        // Detached now, not at the end of the frame, so the dummy no longer counts among the
        // siblings when the index is set below.
        dummy->GetTransform().SetParent(nullptr, true);
        dummy->GetRuntime().Destroy(*dummy);
    }
    dummyObject.Reset();
    Engine::RectTransform* element = rectTransform.Get();
    if (element == nullptr) return;
    Engine::Transform& transform = element->GetTransform();
    element->SetParent(parentTransform.Get(), /*keepScreenRect=*/true);
    // The recorded values go in after the move, so they overwrite whatever the change of parent
    // did to the rect.
    element->SetAnchoredPosition(anchoredPosition);
    element->SetSizeDelta(size);
    transform.SetLocalScale(scale);
    transform.SetLocalRotation(rotation);
    // Comes last because the index counts among the children of the old parent.
    transform.SetSiblingIndex(siblingIndex);
}

}  // namespace Kelvarin
