/*
 * Registers the mask in its object's RectTransform on waking and takes it out again on
 * destruction.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Mask::Awake() { RectTransform::Ensure(GetGameObject()).Attach(*this); }

void Mask::OnDestroy() {
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->Detach(*this);
}

}  // namespace Engine
