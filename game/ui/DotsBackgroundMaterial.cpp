/*
 * Fills an image with one colour and lays a drifting grid of dot images over it. Configure has to
 * come first, because LateUpdate does nothing until it has an image; colours and speed set before
 * that are kept and take effect afterwards. Each LateUpdate measures the image, rebuilds the grid
 * if the size has changed, advances the wrapped offset and then calls PlaceDots. The dot colour is
 * reread there, so a new one shows on the next placed frame without a rebuild.
 */
#include "game/ui/DotsBackgroundMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Kelvarin {

namespace {

// std::fmod keeps the sign of `value`, so negative drift needs the extra step: -10 with a period
// of 120 gives -10, then 110. The period must be positive.
float Wrap(float value, float period) {
    const float wrapped = std::fmod(value, period);
    return wrapped < 0.0f ? wrapped + period : wrapped;
}

}  // namespace

void DotsBackgroundMaterial::Configure(Engine::Image& backgroundImage, Pattern look) {
    background = &backgroundImage;
    pattern = look;
    // BuildDots divides by the spacing and Wrap uses it as its period, so zero must not get past
    // this point.
    if (pattern.spacing <= 0.0f) {
        Engine::Log::ErrorF("[Dots Background]: {}: dot spacing {} is not positive; using 120",
                            GetGameObject().Name(), pattern.spacing);
        pattern.spacing = 120.0f;
    }
    // Applies a base colour that was set while there was no image to tint.
    background->SetTint(baseColor);
}

void DotsBackgroundMaterial::SetColor(std::string_view property, Engine::Color value) {
    if (property == BaseColorProperty) {
        baseColor = value;
        if (background != nullptr) background->SetTint(baseColor);
    } else if (property == DotsColorProperty) {
        dotsColor = value;
    } else {
        Engine::Log::ErrorF("[Dots Background]: no colour property \"{}\"", property);
    }
}

void DotsBackgroundMaterial::SetVector(std::string_view property, Engine::Vector4 value) {
    if (property == MovingSpeedProperty) {
        movingSpeed = value;
    } else {
        Engine::Log::ErrorF("[Dots Background]: no vector property \"{}\"", property);
    }
}

void DotsBackgroundMaterial::LateUpdate() {
    if (background == nullptr) return;
    // A page whose canvas is off draws nothing: its dots need not drift (their layout walks the
    // canvas tree for every dot).
    if (!pageCanvas) pageCanvas = Engine::Ref<Engine::Canvas>(GetGameObject().GetComponentInParent<Engine::Canvas>());
    // Returning before the offset moves makes the drift resume where it stopped. Without a canvas
    // the dots keep moving.
    if (const Engine::Canvas* canvas = pageCanvas.Get(); canvas != nullptr && !canvas->IsEnabled()) return;
    const Engine::RectTransform* rect = background->GetRect();
    if (rect == nullptr) return;
    const Engine::Vector2 size = rect->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // builtSize starts at -1, so the first positive size always builds; that also gives `columns`
    // a non-zero value before PlaceDots divides by it.
    if (std::abs(size.x - builtSize.x) > 0.5f || std::abs(size.y - builtSize.y) > 0.5f) BuildDots(size);

    const float dt = Engine::Time::DeltaTime();
    offset.x = Wrap(offset.x + movingSpeed.x * dt, pattern.spacing);
    offset.y = Wrap(offset.y + movingSpeed.y * dt, pattern.spacing);
    PlaceDots();
}

void DotsBackgroundMaterial::BuildDots(Engine::Vector2 size) {
    builtSize = size;
    // One spare row and column so the drifting grid never shows a gap at an edge.
    columns = static_cast<int>(std::ceil(size.x / pattern.spacing)) + 1;
    const int rows = static_cast<int>(std::ceil(size.y / pattern.spacing)) + 1;
    // A 1080 by 1920 image with spacing 120 needs 9 + 1 columns and 16 + 1 rows, 170 dots.
    const size_t wanted = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    while (dots.size() < wanted) {
        Engine::GameObject& dot = Engine::GameObject::Create("Dot", &GetTransform());
        Engine::RectTransform& dotRect = Engine::RectTransform::Ensure(dot);
        dotRect.SetSizeDelta(Engine::Vector2(pattern.dotSize));
        auto& image = dot.AddComponent<Engine::Image>();
        image.sprite = DotSprite;
        image.raycastTarget = false;
        dots.push_back(&image);
    }
    // The list only grows: after a shrink the surplus dots at its end are switched off and wait
    // for a larger size.
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->GetGameObject().SetActive(i < wanted);
}

void DotsBackgroundMaterial::PlaceDots() {
    const Engine::Color vertexColor = background->color;
    const float left = -builtSize.x * 0.5f - pattern.spacing * 0.5f;
    const float bottom = -builtSize.y * 0.5f - pattern.spacing * 0.5f;
    for (size_t i = 0; i < dots.size(); ++i) {
        Engine::Image& dot = *dots[i];
        if (!dot.GetGameObject().ActiveSelf()) continue;
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Every other row is shifted half a step, the usual dotted look.
        const float stagger = (row % 2) * pattern.spacing * 0.5f;
        // Wrapping over the full row width brings a dot that leaves on the right back in on the
        // left. With 10 columns, spacing 120 and offset 70, column 9 of a shifted row is at 1080 +
        // 60 + 70 = 1210, which wraps to 10; on a 1080 wide image that is x = -590, outside the
        // edge at -540.
        const float x = left + Wrap(column * pattern.spacing + stagger + offset.x, columns * pattern.spacing);
        const float y = bottom + row * pattern.spacing + offset.y;
        if (Engine::RectTransform* rect = dot.GetRect()) rect->SetAnchoredPosition({x, y});
        dot.color = vertexColor;
        dot.SetTint(dotsColor);
    }
}

}  // namespace Kelvarin
