#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {
namespace {

// 0 start, 0.5 middle, 1 end of an alignment, along x (columns of the 3x3 grid) or y (rows, top first).
float AlignX(UiTextAlign a) {
    const int column = static_cast<int>(a) % 3;
    return static_cast<float>(column) * 0.5f;
}
float AlignYFromTop(UiTextAlign a) {
    const int row = static_cast<int>(a) / 3;
    return static_cast<float>(row) * 0.5f;
}

}  // namespace

void LayoutGroup::Awake() { RectTransform::Ensure(GetGameObject()).Attach(*this); }

void LayoutGroup::OnDestroy() {
    if (auto* rect = GetGameObject().GetComponent<RectTransform>()) rect->Detach(*this);
}

void LayoutGroup::Rebuild() {
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (self == nullptr) return;
    const bool horizontal = axis == LayoutAxis::Horizontal;
    const int along = horizontal ? 0 : 1;
    const int across = 1 - along;

    // Children in layout order; index loop keeps it allocation-free.
    const std::vector<RectTransform*>& children = self->ChildRects();
    const int count = static_cast<int>(children.size());
    auto childAt = [&](int i) -> RectTransform* {
        const int index = reverseArrangement ? count - 1 - i : i;
        RectTransform* r = children[static_cast<size_t>(index)];
        return r != nullptr && r->GetGameObject().ActiveSelf() ? r : nullptr;
    };

    float total = 0.0f;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        if (RectTransform* c = childAt(i)) {
            total += c->Size()[along];
            ++placed;
        }
    }
    if (placed > 1) total += spacing * static_cast<float>(placed - 1);
    const float padStart = horizontal ? padding.left : padding.top;
    const float padEnd = horizontal ? padding.right : padding.bottom;

    if (fitContent) {
        Vector2 size = self->Size();
        size[along] = padStart + total + padEnd;
        self->SetSize(size);
    }
    const Vector2 ownSize = self->Size();
    const float inner = ownSize[along] - padStart - padEnd;
    const float innerAcross = ownSize[across] - (horizontal ? padding.top + padding.bottom : padding.left + padding.right);
    const float alongAlign = horizontal ? AlignX(childAlignment) : AlignYFromTop(childAlignment);
    const float acrossAlign = horizontal ? AlignYFromTop(childAlignment) : AlignX(childAlignment);

    // Distances measured from the group's top-left corner: x to the right, y downwards.
    float cursor = padStart + std::max(0.0f, inner - total) * alongAlign;
    for (int i = 0; i < count; ++i) {
        RectTransform* c = childAt(i);
        if (c == nullptr) continue;
        // Point anchors at the top-left corner: the size is the size delta from now on.
        Vector2 size = c->Size();
        if (childForceExpand) size[across] = innerAcross;
        const float acrossStart = (horizontal ? padding.top : padding.left) + std::max(0.0f, innerAcross - size[across]) * acrossAlign;
        const Vector2 pivot = c->Pivot();
        Vector2 fromTopLeft;  // pivot's distance from the top-left corner, x right, y down
        if (horizontal) {
            fromTopLeft = {cursor + pivot.x * size.x, acrossStart + (1.0f - pivot.y) * size.y};
        } else {
            fromTopLeft = {acrossStart + pivot.x * size.x, cursor + (1.0f - pivot.y) * size.y};
        }
        c->SetRect(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), size, {fromTopLeft.x, -fromTopLeft.y});
        cursor += size[along] + spacing;
    }
}

}  // namespace Engine
