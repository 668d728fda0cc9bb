#pragma once
// What the UI toolkit hands the renderer each frame: flat lists of screen-space quads and texts
// in back-to-front order. Coordinates are window pixels, origin top-left, y down.
// The UI builds it headless too (tests read it); only the renderer draws it.
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class UiFillMethod { None, Horizontal, Vertical, Radial360 };
enum class UiTextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct UiQuad {
    Vector2 min;        // top-left corner, pixels
    Vector2 max;        // bottom-right corner, pixels
    Color color;        // alpha already multiplied by canvas-group alpha
    std::string sprite; // named sprite ("" = plain colour; e.g. "circle", "rounded", "ring")
    UiFillMethod fill = UiFillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;
    int fillOrigin = 0;       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom,1 right,2 top,3 left
    float rotationDegrees = 0.0f;  // about the quad centre, clockwise on screen
    Vector2 clipMin{-1e9f, -1e9f};  // scissor rectangle (scroll views)
    Vector2 clipMax{1e9f, 1e9f};
};

struct UiText {
    Vector2 min;
    Vector2 max;
    std::string text;  // UTF-8
    float fontSize = 24.0f;  // pixels
    Color color;
    UiTextAlign align = UiTextAlign::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    bool rightToLeft = false;  // Arabic, Hebrew: shape and order right to left
    // A band of `outlineColor` this many pixels wide around the glyphs (0: none), drawn under them.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 clipMin{-1e9f, -1e9f};
    Vector2 clipMax{1e9f, 1e9f};
};

// One entry per drawable in order; `isText` selects which list `index` points into.
struct UiDrawItem {
    bool isText = false;
    int index = 0;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    std::vector<UiText> texts;
    std::vector<UiDrawItem> order;
    void Clear() {
        quads.clear();
        texts.clear();
        order.clear();
    }
    void Add(UiQuad q) {
        order.push_back({false, static_cast<int>(quads.size())});
        quads.push_back(std::move(q));
    }
    void Add(UiText t) {
        order.push_back({true, static_cast<int>(texts.size())});
        texts.push_back(std::move(t));
    }
};

// Rewrites a draw list in place, reusing its slots and their string capacity, so building the
// same UI frame after frame allocates nothing once the list has grown to size. Every slot it
// hands out is reset to the defaults above. Finish() trims what the previous build left over.
class UiDrawListWriter final {
public:
    explicit UiDrawListWriter(UiDrawList& target) : list(target) {}
    UiDrawListWriter(const UiDrawListWriter&) = delete;
    UiDrawListWriter& operator=(const UiDrawListWriter&) = delete;

    UiQuad& AddQuad() {
        UiQuad& q = quadCount < list.quads.size() ? list.quads[quadCount] : list.quads.emplace_back();
        q.min = q.max = Vector2(0.0f);
        q.color = Color();
        q.sprite.clear();
        q.fill = UiFillMethod::None;
        q.fillAmount = 1.0f;
        q.fillClockwise = true;
        q.fillOrigin = 0;
        q.rotationDegrees = 0.0f;
        q.clipMin = Vector2(-1e9f);
        q.clipMax = Vector2(1e9f);
        PushOrder(false, quadCount++);
        return q;
    }
    UiText& AddText() {
        UiText& t = textCount < list.texts.size() ? list.texts[textCount] : list.texts.emplace_back();
        t.min = t.max = Vector2(0.0f);
        t.text.clear();
        t.fontSize = 24.0f;
        t.color = Color();
        t.align = UiTextAlign::MiddleCenter;
        t.wrap = true;
        t.bold = false;
        t.rightToLeft = false;
        t.outlineWidth = 0.0f;
        t.outlineColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
        t.clipMin = Vector2(-1e9f);
        t.clipMax = Vector2(1e9f);
        PushOrder(true, textCount++);
        return t;
    }
    void Finish() {
        list.quads.resize(quadCount);
        list.texts.resize(textCount);
        list.order.resize(orderCount);
    }

private:
    void PushOrder(bool isText, size_t index) {
        if (orderCount < list.order.size()) {
            list.order[orderCount] = {isText, static_cast<int>(index)};
        } else {
            list.order.push_back({isText, static_cast<int>(index)});
        }
        ++orderCount;
    }
    UiDrawList& list;
    size_t quadCount = 0;
    size_t textCount = 0;
    size_t orderCount = 0;
};

// Measures text for layout. The default (headless) one estimates from the font size; the
// renderer installs one backed by real fonts.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size in pixels of `text` at `fontSize`, wrapped at `maxWidth` when it is > 0.
    [[nodiscard]] virtual Vector2 Measure(const std::string& text, float fontSize, float maxWidth) const = 0;
    // The same for bold type, which is wider; a measurer that cannot tell them apart measures regular.
    [[nodiscard]] virtual Vector2 MeasureStyled(const std::string& text, float fontSize, float maxWidth, bool bold) const {
        (void)bold;
        return Measure(text, fontSize, maxWidth);
    }
};

}  // namespace Engine
