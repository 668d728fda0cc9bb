/*
 * Fills UI components from JSON, one Read function per component type. Each wraps its object in a
 * FieldReader, which looks fields up by key, stores those of the right type and adds a message to
 * the shared error list for the others. An absent field generally leaves the component's current
 * value, so a description only has to name what differs. Finish() comes last in each function and
 * reports the keys that were never looked up, so a new field must be read before it. Errors do not
 * stop the reading: the remaining fields are still applied.
 */
#include "engine/ui/UiJson.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

using json = nlohmann::json;

// A list of names and values that does not own its elements. One written inside a call lives until
// that call ends, which is long enough for Enum(); a table that is kept needs a named variable, as
// AlignNames has.
template <typename E>
using EnumTable = std::initializer_list<std::pair<std::string_view, E>>;

// Reads the fields of one JSON object, remembering which keys were used so the rest can be
// reported as unknown.
class FieldReader final {
public:
    // A value that is not an object gives one error here. After that Find() returns null and
    // Finish() does nothing, so no further errors about its fields follow.
    FieldReader(const json& object, const std::string& objectPath, UiJsonErrors& errorList)
        : j(object), path(objectPath), errors(errorList) {
        if (!j.is_object()) {
            errors.push_back(fmt::format("{}: expected an object", path));
            valid = false;
        }
    }
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    [[nodiscard]] bool Valid() const { return valid; }

    // The value of `key`, or null when absent.
    const json* Find(std::string_view key) {
        if (!valid) return nullptr;
        // Recorded before the lookup, so asking for a key is what makes it known, whether or not
        // it is present or its value turns out to be usable.
        used.emplace_back(key);
        const auto it = j.find(key);
        // A key set to JSON null is present: it yields a pointer to a null value, which the typed
        // readers report as the wrong type instead of treating it as absent.
        return it == j.end() ? nullptr : &*it;
    }
    void Error(std::string_view key, std::string_view message) { errors.push_back(fmt::format("{}.{}: {}", path, key, message)); }

    void Float(std::string_view key, float& out) { Scalar(key, out, &json::is_number, "expected a number"); }
    // Stricter than Float(), which takes whole numbers as well: 3 is accepted here, but 3.0 is
    // parsed as a floating-point value and reported.
    void Int(std::string_view key, int& out) { Scalar(key, out, &json::is_number_integer, "expected an integer"); }
    void Bool(std::string_view key, bool& out) { Scalar(key, out, &json::is_boolean, "expected true or false"); }
    void String(std::string_view key, std::string& out) { Scalar(key, out, &json::is_string, "expected a string"); }
    // Empty both for an absent field and for a malformed one; only the malformed one adds an
    // error. Callers use this form when they must know whether a value was given, and the overload
    // below when keeping the old value is enough.
    std::optional<Vector2> Vec2(std::string_view key) {
        if (const json* v = Find(key)) {
            Vector2 out;
            if (UiJson::ReadVector2(*v, out)) return out;
            Error(key, "expected [x, y]");
        }
        return std::nullopt;
    }
    void Vec2(std::string_view key, Vector2& out) {
        if (auto v = Vec2(key)) out = *v;
    }
    void Colour(std::string_view key, Color& out) {
        if (const json* v = Find(key)) {
            if (!UiJson::ReadColor(*v, out)) Error(key, "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        }
    }
    // Names must match exactly, including case. A value that is not a string and a name missing
    // from the table both fall through to the same error, which lists the accepted names in table
    // order, and `out` keeps its value.
    template <typename E>
    void Enum(std::string_view key, E& out, EnumTable<E> table) {
        const json* v = Find(key);
        if (v == nullptr) return;
        if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            for (const auto& [name, value] : table) {
                if (name == s) {
                    out = value;
                    return;
                }
            }
        }
        std::string names;
        for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.first);
        Error(key, fmt::format("expected one of {}", names));
    }
    void Ignore(std::string_view key) { used.emplace_back(key); }

    // Reports every key nobody asked for (typos, fields of another component).
    void Finish() {
        if (!valid) return;
        // Compares each key of the object with each one asked for, which is cheap for the few
        // fields a component has. A misspelt "colour" on an image, for instance, ends up as
        // "<path>.colour: unknown field".
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const auto& u : used) known = known || u == key;
            if (!known) errors.push_back(fmt::format("{}.{}: unknown field", path, key));
        }
    }

private:
    // A field of one JSON type: read when present and of that type, else one error.
    template <typename T>
    void Scalar(std::string_view key, T& out, bool (json::*isType)() const noexcept, std::string_view expected) {
        // The type is tested before get<T>() because nlohmann's get throws on a value of the wrong
        // type; here that becomes an entry in the error list, and `out` stays as it was.
        if (const json* v = Find(key)) {
            if ((v->*isType)()) {
                out = v->get<T>();
            } else {
                Error(key, expected);
            }
        }
    }

    // Held by reference, so the object, the path and the error list must outlive the reader.
    const json& j;
    const std::string& path;
    UiJsonErrors& errors;
    // Views, not copies: the keys passed in must live as long as the reader, as string literals
    // do.
    std::vector<std::string_view> used;
    bool valid = true;
};

const EnumTable<UiTextAlign> AlignNames = {
    {"UpperLeft", UiTextAlign::UpperLeft},     {"UpperCenter", UiTextAlign::UpperCenter},
    {"UpperRight", UiTextAlign::UpperRight},   {"MiddleLeft", UiTextAlign::MiddleLeft},
    {"MiddleCenter", UiTextAlign::MiddleCenter}, {"MiddleRight", UiTextAlign::MiddleRight},
    {"LowerLeft", UiTextAlign::LowerLeft},     {"LowerCenter", UiTextAlign::LowerCenter},
    {"LowerRight", UiTextAlign::LowerRight}};

constexpr float DefaultOutlineWidth = 3.0f;

// Anchor presets by name. A preset that stretches an axis also means "fill the parent along it":
// unless the node gives a size, that axis of the size delta becomes 0.
constexpr std::string_view AnchorPresetNames =
    "center, top, top-left, top-right, left, right, bottom, bottom-left, bottom-right, stretch, top-stretch, "
    "middle-stretch, bottom-stretch, left-stretch, center-stretch or right-stretch";

// Leaves `min` and `max` alone when the name is unknown, so the caller's current anchors survive a
// bad preset.
bool AnchorPreset(std::string_view name, Vector2& min, Vector2& max) {
    struct Preset {
        std::string_view name;
        Vector2 min, max;
    };
    // Anchors are fractions of the parent with y pointing up, so the top presets have y = 1. An
    // axis is stretched where min and max differ: "left-stretch" has x 0 to 0 and y 0 to 1, hence
    // it stretches only vertically. A preset added here also belongs in AnchorPresetNames, which
    // the error message prints.
    static constexpr std::array<Preset, 16> presets = {{{"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
                                                        {"top", {0.5f, 1.0f}, {0.5f, 1.0f}},
                                                        {"top-left", {0.0f, 1.0f}, {0.0f, 1.0f}},
                                                        {"top-right", {1.0f, 1.0f}, {1.0f, 1.0f}},
                                                        {"left", {0.0f, 0.5f}, {0.0f, 0.5f}},
                                                        {"right", {1.0f, 0.5f}, {1.0f, 0.5f}},
                                                        {"bottom", {0.5f, 0.0f}, {0.5f, 0.0f}},
                                                        {"bottom-left", {0.0f, 0.0f}, {0.0f, 0.0f}},
                                                        {"bottom-right", {1.0f, 0.0f}, {1.0f, 0.0f}},
                                                        {"stretch", {0.0f, 0.0f}, {1.0f, 1.0f}},
                                                        {"top-stretch", {0.0f, 1.0f}, {1.0f, 1.0f}},
                                                        {"middle-stretch", {0.0f, 0.5f}, {1.0f, 0.5f}},
                                                        {"bottom-stretch", {0.0f, 0.0f}, {1.0f, 0.0f}},
                                                        {"left-stretch", {0.0f, 0.0f}, {0.0f, 1.0f}},
                                                        {"center-stretch", {0.5f, 0.0f}, {0.5f, 1.0f}},
                                                        {"right-stretch", {1.0f, 0.0f}, {1.0f, 1.0f}}}};
    for (const Preset& p : presets) {
        if (p.name == name) {
            min = p.min;
            max = p.max;
            return true;
        }
    }
    return false;
}

// A path below `self` ("" is `self`); null with an error when nothing is there.
Transform* ResolvePath(FieldReader& r, std::string_view key, Transform& self) {
    std::string target;
    // Tells an absent key from an empty path, since both would leave `target` empty. Absent gives
    // null without an error, and callers then keep the reference they have.
    if (r.Find(key) == nullptr) return nullptr;
    r.String(key, target);
    if (target.empty()) return &self;
    // Searches the live hierarchy, so the named object must already exist when the component is
    // read.
    Transform* t = self.Find(target);
    if (t == nullptr) r.Error(key, fmt::format("no object at '{}' below '{}'", target, self.GetGameObject().Name()));
    return t;
}

}  // namespace

// Needs exactly two numbers; `out` is written only once both have been checked.
bool UiJson::ReadVector2(const json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool UiJson::ReadColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Seven characters are "#RRGGBB" and nine are "#RRGGBBAA"; the short three-digit form is
        // not accepted.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        for (size_t i = 1; i < s.size(); ++i) {
            if (std::strchr("0123456789abcdefABCDEF", s[i]) == nullptr) return false;
        }
        out = Color::FromHex(s.c_str());
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] is opaque red. The numbers are gathered here first so
        // that a bad element leaves `out` unchanged. They are not clamped to a range.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void UiJson::ReadRectTransform(const json& j, RectTransform& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    // Starting from the current anchors lets a node give just one of the two corners. The order of
    // precedence is current value, then preset, then explicit anchorMin and anchorMax.
    Vector2 min = out.AnchorMin(), max = out.AnchorMax();
    bool fromPreset = false;
    if (const json* preset = r.Find("anchor")) {
        if (!preset->is_string() || !AnchorPreset(preset->get_ref<const std::string&>(), min, max)) {
            r.Error("anchor", fmt::format("expected {}", AnchorPresetNames));
        } else {
            fromPreset = true;
        }
    }
    r.Vec2("anchorMin", min);
    r.Vec2("anchorMax", max);
    out.SetAnchors(min, max);
    if (auto pivot = r.Vec2("pivot")) out.SetPivot(*pivot);
    if (auto sizeDelta = r.Vec2("sizeDelta")) {
        out.SetSizeDelta(*sizeDelta);
    } else if (fromPreset && j.find("size") == j.end()) {
        Vector2 delta = out.SizeDelta();
        // Tests the final anchors, after any explicit corner has replaced the preset's. With
        // "top-stretch" the anchors are (0, 1) and (1, 1), so a size delta of (200, 50) becomes
        // (0, 50): as wide as the parent, height kept.
        if (min.x != max.x) delta.x = 0.0f;
        if (min.y != max.y) delta.y = 0.0f;
        out.SetSizeDelta(delta);
    }
    // Applied after the anchors and the size delta, so when a node gives both "sizeDelta" and
    // "size", this call comes last.
    if (auto size = r.Vec2("size")) out.SetSize(*size);
    if (auto position = r.Vec2("anchoredPosition")) out.SetAnchoredPosition(*position);
    if (const json* scale = r.Find("scale")) {
        Vector2 s;
        if (scale->is_number()) {
            // One number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
            const float k = scale->get<float>();
            out.GetTransform().SetLocalScale({k, k, 1.0f});
        } else if (ReadVector2(*scale, s)) {
            out.GetTransform().SetLocalScale({s.x, s.y, 1.0f});
        } else {
            r.Error("scale", "expected a number or [x, y]");
        }
    }
    float rotation = 0.0f;
    // Without this test a node that gives no rotation would have its angles reset to 0.
    if (r.Find("rotation") != nullptr) {
        r.Float("rotation", rotation);
        out.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, rotation});
    }
    r.Finish();
}

void UiJson::ReadCanvas(const json& j, Canvas& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    // These settings are reached through getters and setters, so each is copied out, possibly
    // overwritten by the reader, and set again below. An absent field writes the current value
    // back.
    CanvasScaleMode mode = out.ScaleMode();
    r.Enum("scaleMode", mode,
           {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    Vector2 reference = out.ReferenceResolution();
    r.Vec2("referenceResolution", reference);
    CanvasScreenMatchMode match = out.ScreenMatchMode();
    r.Enum("screenMatchMode", match,
           {{"MatchWidthOrHeight", CanvasScreenMatchMode::MatchWidthOrHeight},
            {"Expand", CanvasScreenMatchMode::Expand},
            {"Shrink", CanvasScreenMatchMode::Shrink}});
    float weight = out.MatchWidthOrHeight();
    r.Float("matchWidthOrHeight", weight);
    float factor = out.ConstantScaleFactor();
    r.Float("scaleFactor", factor);
    out.SetScaleMode(mode);
    out.SetReferenceResolution(reference);
    out.SetScreenMatchMode(match);
    out.SetMatchWidthOrHeight(weight);
    out.SetConstantScaleFactor(factor);
    r.Int("sortOrder", out.sortOrder);
    r.Bool("overrideSorting", out.overrideSorting);
    bool enabled = out.IsEnabled();
    r.Bool("enabled", enabled);
    out.SetEnabled(enabled);
    r.Finish();
}

void UiJson::ReadCanvasGroup(const json& j, CanvasGroup& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    r.Float("alpha", out.alpha);
    r.Bool("interactable", out.interactable);
    r.Bool("blocksRaycasts", out.blocksRaycasts);
    r.Bool("ignoreParentGroups", out.ignoreParentGroups);
    r.Finish();
}

void UiJson::ReadImage(const json& j, Image& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    r.Colour("color", out.color);
    r.String("sprite", out.sprite);
    r.Bool("raycastTarget", out.raycastTarget);
    r.Enum("type", out.type, {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    // UiFillMethod::None is left out of the table, so JSON cannot choose it. What fillOrigin means
    // depends on this method: 1 is the right end for Horizontal but the top for Vertical.
    r.Enum("fillMethod", out.fillMethod,
           {{"Horizontal", UiFillMethod::Horizontal}, {"Vertical", UiFillMethod::Vertical}, {"Radial360", UiFillMethod::Radial360}});
    r.Int("fillOrigin", out.fillOrigin);
    r.Float("fillAmount", out.fillAmount);
    r.Bool("fillClockwise", out.fillClockwise);
    r.Finish();
}

void UiJson::ReadText(const json& j, Text& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    r.String("text", out.text);
    r.Float("fontSize", out.fontSize);
    r.Colour("color", out.color);
    r.Enum("alignment", out.alignment, AlignNames);
    r.Bool("wrap", out.wrap);
    r.Bool("bold", out.bold);
    r.Bool("bestFit", out.bestFit);
    r.Float("bestFitMinSize", out.bestFitMinSize);
    r.Float("bestFitMaxSize", out.bestFitMaxSize);
    r.Enum("direction", out.direction,
           {{"Auto", TextDirection::Auto}, {"LeftToRight", TextDirection::LeftToRight}, {"RightToLeft", TextDirection::RightToLeft}});
    // Text turns this off in its constructor so that labels let hits through to the button; a node
    // has to ask for it explicitly.
    r.Bool("raycastTarget", out.raycastTarget);
    // "outline": { "width": canvas units (default 3), "color": (default black at 85 %) }
    if (const json* outline = r.Find("outline")) {
        FieldReader o(*outline, path + ".outline", errors);
        if (o.Valid()) {
            // Set before reading, so giving an outline object is enough to switch the outline on:
            // one with only a colour gets a width of 3. A width of 0 turns it off again.
            out.outlineWidth = DefaultOutlineWidth;
            o.Float("width", out.outlineWidth);
            o.Colour("color", out.outlineColor);
            if (out.outlineWidth < 0.0f) {
                o.Error("width", "expected a width of 0 or more");
                out.outlineWidth = 0.0f;
            }
            o.Finish();
        }
    }
    r.Finish();
}

void UiJson::ReadButton(const json& j, Button& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    bool interactable = out.Interactable();
    r.Bool("interactable", interactable);
    out.SetInteractable(interactable);
    r.Colour("normalColor", out.normalColor);
    r.Colour("selectedColor", out.selectedColor);
    r.Colour("pressedColor", out.pressedColor);
    r.Colour("disabledColor", out.disabledColor);
    r.Float("colorMultiplier", out.colorMultiplier);
    if (Transform* target = ResolvePath(r, "target", out.GetTransform())) {
        // Looks for the base class, so an image or a text can be the tinted graphic. An object
        // with neither is reported and the previous target stays.
        if (Graphic* g = target->GetGameObject().GetComponent<Graphic>()) {
            out.SetTargetGraphic(g);
        } else {
            r.Error("target", fmt::format("'{}' has no image or text", target->GetGameObject().Name()));
        }
    }
    // Has to follow the colours, the multiplier and the target, so that the tint is worked out
    // from the values just read.
    out.RefreshTint();
    r.Finish();
}

void UiJson::ReadScrollRect(const json& j, ScrollRect& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    // Paths start at the scroll view's own object, so both the content and the viewport are named
    // relative to it. A node that gives no viewport leaves that reference alone; while it is
    // empty, the scroll view uses its own rect.
    if (Transform* t = ResolvePath(r, "content", out.GetTransform())) out.content = Ref<RectTransform>(&RectTransform::Ensure(t->GetGameObject()));
    if (Transform* t = ResolvePath(r, "viewport", out.GetTransform())) out.viewport = Ref<RectTransform>(&RectTransform::Ensure(t->GetGameObject()));
    r.Bool("horizontal", out.horizontal);
    r.Bool("vertical", out.vertical);
    r.Enum("movementType", out.movementType,
           {{"Unrestricted", ScrollMovementType::Unrestricted},
            {"Elastic", ScrollMovementType::Elastic},
            {"Clamped", ScrollMovementType::Clamped}});
    r.Float("elasticity", out.elasticity);
    r.Bool("inertia", out.inertia);
    r.Float("decelerationRate", out.decelerationRate);
    r.Finish();
}

void UiJson::ReadLayoutGroup(const json& j, LayoutGroup& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    if (const json* p = r.Find("padding")) {
        // The size is checked before the elements, and all four elements before any is converted,
        // so padding is replaced as a whole or not at all.
        if (p->is_array() && p->size() == 4 && std::all_of(p->begin(), p->end(), [](const json& v) { return v.is_number(); })) {
            out.padding = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>(), (*p)[3].get<float>()};
        } else {
            r.Error("padding", "expected [left, right, top, bottom]");
        }
    }
    r.Float("spacing", out.spacing);
    r.Enum("childAlignment", out.childAlignment, AlignNames);
    r.Bool("childForceExpand", out.childForceExpand);
    r.Bool("fitContent", out.fitContent);
    r.Bool("reverseArrangement", out.reverseArrangement);
    r.Finish();
}

void UiJson::ReadMask(const json& j, Mask& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    // Seeded with the current state, because SetEnabled() below runs even when the field is
    // absent.
    bool enabled = out.IsEnabled();
    r.Bool("enabled", enabled);
    out.SetEnabled(enabled);
    r.Finish();
}

void UiJson::ReadGraphicRaycaster(const json& j, GraphicRaycaster& out, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    if (!r.Valid()) return;
    bool enabled = out.IsEnabled();
    r.Bool("enabled", enabled);
    out.SetEnabled(enabled);
    r.Finish();
}

// Has no fields to read, so only an empty object passes without errors: each key in it is reported
// as unknown. No Valid() test is needed, as Finish() does nothing for a value that is not an
// object.
void UiJson::ReadEventTrigger(const json& j, EventTrigger& /*out*/, const std::string& path, UiJsonErrors& errors) {
    FieldReader r(j, path, errors);
    r.Finish();
}

}  // namespace Engine
