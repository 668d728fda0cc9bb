#pragma once
// What a player would call a broken screen, checked on the laid-out interface: a button outside the
// window, two buttons on top of each other, a button something else covers, a text without contrast
// over the scenery. Each check returns one line per problem (empty: fine), so a test prints them all.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ScreenLayout {

inline std::string Describe(const Engine::UiRect& r) {
    return fmt::format("[{:.0f},{:.0f} .. {:.0f},{:.0f}]", r.min.x, r.min.y, r.max.x, r.max.y);
}

inline std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

inline bool Inside(const Engine::UiRect& r, Engine::Vector2 screen, float tolerance = 0.5f) {
    return r.min.x >= -tolerance && r.min.y >= -tolerance && r.max.x <= screen.x + tolerance && r.max.y <= screen.y + tolerance;
}

inline float OverlapArea(const Engine::UiRect& a, const Engine::UiRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

inline bool IsBelow(const Engine::Transform& child, const Engine::Transform& ancestor) {
    for (const Engine::Transform* t = &child; t != nullptr; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Every active button below `scope`: inside the window, not overlapping another one, and the topmost
// thing under its centre. A button over the whole window is a "tap anywhere" area behind the others:
// it only has to stay inside the window.
// thing under its centre (nothing covers it; hits below `passing`, a curtain on its way out, are seen
// through). `ui` must be laid out for `screen`.
inline std::vector<std::string> CheckButtons(Engine::UiSystem& ui, const Engine::GameObject& scope, Engine::Vector2 screen,
                                             const Engine::Transform* passing = nullptr) {
    std::vector<std::string> problems;
    ui.UpdateLayout();
    std::vector<const Engine::Button*> buttons;
    for (const Engine::Button* b : scope.GetComponentsInChildren<Engine::Button>(false)) {
        if (b->GetGameObject().ActiveInHierarchy()) buttons.push_back(b);
    }
    if (buttons.empty()) problems.push_back(fmt::format("{}: no button is shown", PathOf(scope)));
    const auto rectOf = [](const Engine::Button& b) { return b.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect(); };
    const auto tapAnywhere = [&](const Engine::Button& b) {
        const Engine::UiRect r = rectOf(b);
        return (r.max.x - r.min.x) * (r.max.y - r.min.y) >= 0.95f * screen.x * screen.y;
    };
    for (const Engine::Button* b : buttons) {
        const Engine::UiRect r = rectOf(*b);
        if (!Inside(r, screen)) problems.push_back(fmt::format("{} {} leaves the {:.0f}x{:.0f} window", PathOf(b->GetGameObject()), Describe(r), screen.x, screen.y));
        if (tapAnywhere(*b)) continue;
        std::vector<Engine::Graphic*> hits;
        ui.RaycastAll((r.min + r.max) * 0.5f, hits);
        const Engine::Graphic* top = nullptr;
        for (const Engine::Graphic* hit : hits) {
            if (passing != nullptr && IsBelow(hit->GetTransform(), *passing)) continue;
            top = hit;
            break;
        }
        if (top == nullptr || !IsBelow(top->GetTransform(), b->GetTransform())) {
            problems.push_back(fmt::format("{} is covered by {}", PathOf(b->GetGameObject()), top != nullptr ? PathOf(top->GetGameObject()) : "nothing (not hit)"));
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const Engine::Transform& a = buttons[i]->GetTransform();
            const Engine::Transform& c = buttons[j]->GetTransform();
            if (IsBelow(a, c) || IsBelow(c, a) || tapAnywhere(*buttons[i]) || tapAnywhere(*buttons[j])) continue;
            if (OverlapArea(rectOf(*buttons[i]), rectOf(*buttons[j])) > 1.0f) {
                problems.push_back(fmt::format("{} {} overlaps {} {}", PathOf(buttons[i]->GetGameObject()), Describe(rectOf(*buttons[i])),
                                               PathOf(buttons[j]->GetGameObject()), Describe(rectOf(*buttons[j]))));
            }
        }
    }
    return problems;
}

// Every text of the draw list is inside the window and keeps its contrast: it carries an outline, or
// an opaque enough quad drawn before it holds its centre (a panel or a button behind it).
inline std::vector<std::string> CheckTexts(const Engine::UiDrawList& list, Engine::Vector2 screen, float minBackingAlpha = 0.6f) {
    std::vector<std::string> problems;
    for (size_t k = 0; k < list.order.size(); ++k) {
        if (!list.order[k].isText) continue;
        const Engine::UiText& t = list.texts[static_cast<size_t>(list.order[k].index)];
        if (t.color.a < 0.3f || t.text.find_first_not_of(' ') == std::string::npos) continue;
        const Engine::UiRect box{t.min, t.max};
        if (!Inside(box, screen, 1.0f)) problems.push_back(fmt::format("text \"{}\" {} leaves the window", t.text, Describe(box)));
        if (t.outlineWidth > 0.0f && t.outlineColor.a >= 0.5f) continue;
        const Engine::Vector2 centre = (t.min + t.max) * 0.5f;
        bool backed = false;
        for (size_t q = 0; q < k && !backed; ++q) {
            if (list.order[q].isText) continue;
            const Engine::UiQuad& quad = list.quads[static_cast<size_t>(list.order[q].index)];
            backed = quad.color.a >= minBackingAlpha && quad.fill == Engine::UiFillMethod::None && centre.x >= quad.min.x &&
                     centre.x <= quad.max.x && centre.y >= quad.min.y && centre.y <= quad.max.y;
        }
        if (!backed) problems.push_back(fmt::format("text \"{}\" {} stands over the scenery without an outline or a backing", t.text, Describe(box)));
    }
    return problems;
}

}  // namespace ScreenLayout
