#pragma once
// Opacity and input switches for a whole subtree. Down the hierarchy the alpha values multiply
// and the interactable / blocksRaycasts switches combine with AND; a group with
// `ignoreParentGroups` starts the chain afresh. A disabled group has no effect.
//
// An alpha-0 group is not drawn, but it still blocks pointers while `blocksRaycasts` is true:
// fade-outs that should let clicks through switch it off.
#include "engine/core/Component.h"

namespace Engine {

class Transform;

// What the groups above (and on) an object allow.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Folds this group into the state inherited from above.
    void Apply(CanvasGroupState& state) const;
    // The combined state of every enabled group on `object` and its ancestors.
    [[nodiscard]] static CanvasGroupState StateAt(const Transform& object);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
