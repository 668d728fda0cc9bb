#pragma once
// The hit-test switch of a canvas. Every canvas takes pointer hits by default; a disabled
// GraphicRaycaster on a canvas's object takes that canvas's subtree out of hit tests (a page
// does this while a tutorial sets it up) while it stays drawn.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace Engine {

class Graphic;

class GraphicRaycaster final : public Component {
public:
    // The graphics of this canvas's subtree under a screen point (pixels, y down), topmost
    // first. Empty while disabled.
    void Raycast(Vector2 screenPoint, std::vector<Graphic*>& hits) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
