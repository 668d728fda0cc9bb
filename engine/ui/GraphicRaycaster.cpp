/*
 * Narrows the hits of the UI-wide raycast to the graphics that belong to this raycaster, keeping
 * their order.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {

void GraphicRaycaster::Awake() { RectTransform::Ensure(GetGameObject()).Attach(*this); }

void GraphicRaycaster::OnDestroy() {
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->Detach(*this);
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<Graphic*>& hits) const {
    // Cleared before the enabled test, so a disabled raycaster leaves no results of an earlier
    // call behind.
    hits.clear();
    if (!IsActiveAndEnabled()) return;
    UiSystem::Of(GetRuntime()).RaycastAll(screenPoint, hits);
    const Transform& root = GetTransform();
    std::erase_if(hits, [&](Graphic* g) {
        // Keep the hits whose nearest raycaster is this one.
        for (const Transform* t = &g->GetTransform(); t != nullptr; t = t->Parent()) {
            // A raycaster nested below this one is met first on the way up and takes its subtree's
            // hits away from this one.
            if (const auto* r = t->GetGameObject().GetComponent<GraphicRaycaster>()) return r != this;
            if (t == &root) return false;
        }
        return true;
    });
}

}  // namespace Engine
