#pragma once
// Places the active children of its object in a row or a column (the panel strip of a scroll
// view, lists). Children keep their own size along the axis; across it they keep theirs too
// unless `childForceExpand` stretches them to the padded rect. Children are anchored to the
// group's top-left corner. With `fitContent` the group resizes itself along the axis to hold
// them (padding and spacing included). Runs in every UiSystem::UpdateLayout, innermost first;
// Rebuild() runs it at once.
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

enum class LayoutAxis { Horizontal, Vertical };

struct LayoutPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    float spacing = 0.0f;
    // Where the row sits in the padded rect when it is shorter than the rect.
    UiTextAlign childAlignment = UiTextAlign::UpperLeft;
    bool childForceExpand = false;  // stretch children across the axis
    bool fitContent = false;        // resize own rect along the axis to the children
    bool reverseArrangement = false;

    [[nodiscard]] LayoutAxis Axis() const { return axis; }
    void Rebuild();

protected:
    explicit LayoutGroup(LayoutAxis layoutAxis) : axis(layoutAxis) {}
    void Awake() override;
    void OnDestroy() override;

private:
    LayoutAxis axis;
};

}  // namespace Engine
