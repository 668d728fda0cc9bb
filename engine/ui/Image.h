#pragma once
// A coloured rectangle, optionally showing a named sprite ("circle", "rounded", "ring"...: the
// renderer draws sprites procedurally) and optionally filled: only `fillAmount` (0..1) of it is
// drawn, growing from `fillOrigin` horizontally, vertically or radially (bars, cool-down rings).
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };

class Image final : public Graphic {
public:
    std::string sprite;  // "" = plain colour
    ImageType type = ImageType::Simple;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;  // while `type` is Filled
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void Emit(UiDrawListWriter& writer, const UiDrawContext& context) const override;
};

}  // namespace Engine
