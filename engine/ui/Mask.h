#pragma once
// Clips everything below it to its own rect (screen-aligned: the bounding box on screen).
// Draws fill the clip fields of UiQuad/UiText; hit tests outside the rect miss the children.
// The masking object's own graphic is not clipped.
#include "engine/core/Component.h"

namespace Engine {

class Mask final : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
