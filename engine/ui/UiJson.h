#pragma once
// Reads UI component fields from JSON objects, for layouts (UiLayout) and object templates.
// Every reader takes the JSON path of the object it reads ("$.children[2].image") and appends
// "<path>.<field>: <what was wrong>" for each bad or unknown field, leaving that field as it
// was and reading the rest. Readers never throw and never log; callers decide.
//
// Value forms: vectors [x, y]; colours "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1;
// enums by member name ("Filled", "Radial360", "MiddleCenter").
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {

class Button;
class Canvas;
class CanvasGroup;
class EventTrigger;
class GraphicRaycaster;
class Image;
class LayoutGroup;
class Mask;
class RectTransform;
class ScrollRect;
class Text;

using UiJsonErrors = std::vector<std::string>;

class UiJson final {
public:
    // anchor (preset: "center", "top", "top-left", "top-right", "left", "right", "bottom",
    // "bottom-left", "bottom-right", "stretch"), anchorMin, anchorMax, pivot, sizeDelta, size,
    // anchoredPosition, scale (number or [x, y]), rotation (degrees, counter-clockwise on screen).
    static void ReadRectTransform(const nlohmann::json& j, RectTransform& out, const std::string& path, UiJsonErrors& errors);
    // scaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight, scaleFactor,
    // sortOrder, overrideSorting, enabled.
    static void ReadCanvas(const nlohmann::json& j, Canvas& out, const std::string& path, UiJsonErrors& errors);
    // alpha, interactable, blocksRaycasts, ignoreParentGroups.
    static void ReadCanvasGroup(const nlohmann::json& j, CanvasGroup& out, const std::string& path, UiJsonErrors& errors);
    // color, sprite, raycastTarget, type, fillMethod, fillOrigin, fillAmount, fillClockwise.
    static void ReadImage(const nlohmann::json& j, Image& out, const std::string& path, UiJsonErrors& errors);
    // text, fontSize, color, alignment, wrap, bold, bestFit, bestFitMinSize, bestFitMaxSize,
    // direction, raycastTarget.
    static void ReadText(const nlohmann::json& j, Text& out, const std::string& path, UiJsonErrors& errors);
    // interactable, normalColor, selectedColor, pressedColor, disabledColor, colorMultiplier,
    // target (path of the tinted graphic's object below the button; "" the button itself).
    static void ReadButton(const nlohmann::json& j, Button& out, const std::string& path, UiJsonErrors& errors);
    // content and viewport (paths below the scroll view's object), horizontal, vertical,
    // movementType, elasticity, inertia, decelerationRate.
    static void ReadScrollRect(const nlohmann::json& j, ScrollRect& out, const std::string& path, UiJsonErrors& errors);
    // padding [left, right, top, bottom], spacing, childAlignment, childForceExpand,
    // fitContent, reverseArrangement.
    static void ReadLayoutGroup(const nlohmann::json& j, LayoutGroup& out, const std::string& path, UiJsonErrors& errors);
    // enabled.
    static void ReadMask(const nlohmann::json& j, Mask& out, const std::string& path, UiJsonErrors& errors);
    static void ReadGraphicRaycaster(const nlohmann::json& j, GraphicRaycaster& out, const std::string& path, UiJsonErrors& errors);
    // No fields: subscribers come from code.
    static void ReadEventTrigger(const nlohmann::json& j, EventTrigger& out, const std::string& path, UiJsonErrors& errors);

    [[nodiscard]] static bool ReadColor(const nlohmann::json& j, Color& out);
    [[nodiscard]] static bool ReadVector2(const nlohmann::json& j, Vector2& out);
};

}  // namespace Engine
