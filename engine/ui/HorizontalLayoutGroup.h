#pragma once
// A row: children left to right (see LayoutGroup).
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(LayoutAxis::Horizontal) {}
};

}  // namespace Engine
