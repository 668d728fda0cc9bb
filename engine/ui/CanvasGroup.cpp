/*
 * Combines the opacity and input switches of nested groups by collecting the enabled groups from
 * an object upwards, then applying them outermost first to a default, fully open state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void CanvasGroup::Apply(CanvasGroupState& state) const {
    const float a = Math::Clamp01(alpha);
    if (ignoreParentGroups) {
        state = {a, interactable, blocksRaycasts};
        return;
    }
    state.alpha *= a;
    state.interactable = state.interactable && interactable;
    state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts;
}

void CanvasGroup::Awake() { RectTransform::Ensure(GetGameObject()).Attach(*this); }

void CanvasGroup::OnDestroy() {
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->Detach(*this);
}

CanvasGroupState CanvasGroup::StateAt(const Transform& object) {
    // Walk up the UI chain to the first group that ignores its parents, then fold downwards.
    const CanvasGroup* chain[64];
    int count = 0;
    for (const RectTransform* r = object.GetGameObject().GetComponent<RectTransform>(); r != nullptr && count < 64;
         r = r->ParentRect()) {
        const CanvasGroup* g = r->Parts().group;
        // A disabled group is skipped before its ignoreParentGroups is looked at, so it cannot cut
        // the chain.
        if (g == nullptr || !g->IsEnabled()) continue;
        chain[count++] = g;
        if (g->ignoreParentGroups) break;
    }
    CanvasGroupState state;
    // The last entry is the outermost group: alpha 0.5 above 0.4 gives 0.2, while a group that
    // ignores its parents overwrites the defaults.
    for (int i = count - 1; i >= 0; --i) chain[i]->Apply(state);
    return state;
}

}  // namespace Engine
