#pragma once
// Interface pinned to a point in the world (health bars, labels above characters): a small
// draw list in pixels around the anchor, which is the transform's position plus WorldOffset
// projected to the screen. It always faces the camera; it is hidden behind the camera.
// With ReferenceDistance > 0 it shrinks and grows with distance (full size at that distance).
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class WorldSpaceUi final : public Component {
public:
    Vector3 WorldOffset{0.0f, 2.0f, 0.0f};
    float ReferenceDistance = 0.0f;
    // Pixels relative to the anchor (0, 0), y down. The owner edits the entries in place each
    // frame (fill amounts, texts) instead of rebuilding them.
    UiDrawList Items;

    [[nodiscard]] Vector3 AnchorWorldPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
