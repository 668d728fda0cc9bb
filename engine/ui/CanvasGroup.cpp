#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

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

CanvasGroupState CanvasGroup::StateAt(const Transform& object) {
    // Walk up to the first group that ignores its parents, then fold downwards.
    const CanvasGroup* chain[64];
    int count = 0;
    for (const Transform* t = &object; t != nullptr && count < 64; t = t->Parent()) {
        const CanvasGroup* g = t->GetGameObject().GetComponent<CanvasGroup>();
        if (g == nullptr || !g->IsEnabled()) continue;
        chain[count++] = g;
        if (g->ignoreParentGroups) break;
    }
    CanvasGroupState state;
    for (int i = count - 1; i >= 0; --i) chain[i]->Apply(state);
    return state;
}

}  // namespace Engine
