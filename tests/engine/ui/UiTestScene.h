#pragma once
// A fresh runtime with a few helpers to build UI trees by code.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace UiTest {

using namespace Engine;

// Canvas units are pixels (constant scale 1) unless a test sets a reference resolution.
// Objects are created in the newest runtime, which is this one while it is the last made.
class UiWorld {
public:
    Runtime runtime;
    UiSystem& ui = UiSystem::Of(runtime);
    EventSystem& events = EventSystem::Of(runtime);

    Canvas& MakePixelCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject& go = GameObject::Create(name);
        Canvas& c = go.AddComponent<Canvas>();
        c.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        c.sortOrder = sortOrder;
        return c;
    }

    // A rect under `parent` with fixed anchors at `anchor`, pivot at its centre.
    static RectTransform& MakeRect(Transform& parent, const std::string& name, Vector2 anchoredPosition, Vector2 size,
                                   Vector2 anchor = Vector2(0.5f)) {
        GameObject& go = GameObject::Create(name, &parent);
        RectTransform& r = RectTransform::Ensure(go);
        r.SetAnchors(anchor, anchor);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(anchoredPosition);
        return r;
    }

    static Image& MakeImage(Transform& parent, const std::string& name, Vector2 anchoredPosition, Vector2 size,
                            Color color = Color::White()) {
        RectTransform& r = MakeRect(parent, name, anchoredPosition, size);
        Image& image = r.GetGameObject().AddComponent<Image>();
        image.color = color;
        return image;
    }

    // Name of the topmost hit object at a screen point, "" over nothing.
    std::string HitAt(Vector2 screenPoint) {
        Graphic* g = ui.Raycast(screenPoint);
        return g != nullptr ? g->GetGameObject().Name() : std::string();
    }

    void Pointer(PointerPhase phase, Vector2 position, int pointerId = 1) { events.ProcessPointer({pointerId, phase, position}); }
};

class UiScene : public ::testing::Test, public UiWorld {};

inline void ExpectRectNear(const UiRect& actual, const UiRect& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

}  // namespace UiTest
