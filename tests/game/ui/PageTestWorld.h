#pragma once
// A fresh runtime with a portrait phone screen, a pixel-scale canvas and frame helpers for the
// page tests. Frames are 0.05 s so that tween ends fall between two frames, never on one.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace PageTest {

using namespace Engine;

inline constexpr Vector2 PhoneScreen{1080.0f, 1920.0f};
inline constexpr float FrameSeconds = 0.05f;

class PageWorld : public ::testing::Test {
public:
    Runtime runtime;
    UiSystem& ui = UiSystem::Of(runtime);

    PageWorld() { ui.SetScreenSize(PhoneScreen); }

    // Advances whole frames until at least `seconds` of real time have passed.
    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / FrameSeconds + 0.5f);
        runtime.RunFrames(frames, FrameSeconds);
    }

    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& go = GameObject::Create(name);
        Canvas& canvas = go.AddComponent<Canvas>();
        canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        return canvas;
    }

    static RectTransform& MakeRect(Transform& parent, const std::string& name, Vector2 size = Vector2(100.0f)) {
        GameObject& go = GameObject::Create(name, &parent);
        RectTransform& rect = RectTransform::Ensure(go);
        rect.SetSizeDelta(size);
        return rect;
    }

    static Image& MakeImage(Transform& parent, const std::string& name, Vector2 size = Vector2(100.0f)) {
        return MakeRect(parent, name, size).GetGameObject().AddComponent<Image>();
    }
};

}  // namespace PageTest
