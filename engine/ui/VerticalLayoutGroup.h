#pragma once
// A column: children top to bottom (see LayoutGroup).
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(LayoutAxis::Vertical) {}
};

}  // namespace Engine
