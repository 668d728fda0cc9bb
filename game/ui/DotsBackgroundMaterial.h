#pragma once
// The look of the end screens' dotted background: the background image filled with "_BaseColor" and a
// grid of round dots tinted "_DotsColor" drifting by "_MovingSpeed" (canvas units per second, x and y;
// the last two components are unused). The three values are material properties, written by
// DotsBackground::ApplyParams.
//
// The properties tint, the image's colour multiplies: a page that fades or darkens its background image
// fades the dots with it. The dots are children of the image, made when the image first has a size (and
// again only when that size changes); they drift in game time.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace Engine {
class Canvas;
class Image;
}

namespace Kelvarin {

class DotsBackgroundMaterial final : public Engine::Behaviour {
public:
    static constexpr std::string_view BaseColorProperty = "_BaseColor";
    static constexpr std::string_view DotsColorProperty = "_DotsColor";
    static constexpr std::string_view MovingSpeedProperty = "_MovingSpeed";
    static constexpr const char* DotSprite = "dot";

    // Designer data of the pattern, canvas units.
    struct Pattern {
        float spacing = 120.0f;
        float dotSize = 16.0f;
    };

    // Draws on `background` (an image on this object).
    void Configure(Engine::Image& background, Pattern pattern);

    // Unknown property names are logged and ignored.
    void SetColor(std::string_view property, Engine::Color value);
    void SetVector(std::string_view property, Engine::Vector4 value);
    [[nodiscard]] Engine::Color BaseColor() const { return baseColor; }
    [[nodiscard]] Engine::Color DotsColor() const { return dotsColor; }
    [[nodiscard]] Engine::Vector4 MovingSpeed() const { return movingSpeed; }

    // How far the grid has drifted, wrapped into one spacing.
    [[nodiscard]] Engine::Vector2 Offset() const { return offset; }
    [[nodiscard]] int DotCount() const { return static_cast<int>(dots.size()); }

protected:
    void LateUpdate() override;

private:
    void BuildDots(Engine::Vector2 size);
    void PlaceDots();

    Engine::Image* background = nullptr;  // on this object
    Pattern pattern;
    Engine::Color baseColor = Engine::Color::White();
    Engine::Color dotsColor = Engine::Color::Clear();
    Engine::Vector4 movingSpeed{0.0f};
    Engine::Vector2 offset{0.0f};
    Engine::Vector2 builtSize{-1.0f};
    int columns = 0;
    std::vector<Engine::Image*> dots;  // children of this object
    Engine::Ref<Engine::Canvas> pageCanvas;  // the nearest canvas up the tree
};

}  // namespace Kelvarin
