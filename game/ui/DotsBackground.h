#pragma once
// The designer data of one page's dotted background: which image carries it, its two colours and the
// drift speed. ApplyParams writes them into the background's material (DotsBackgroundMaterial) as
// "_BaseColor", "_DotsColor" and "_MovingSpeed" (the speed as (x, y, 0, 0)).
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Kelvarin {

struct DotsBackground {
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Color baseColor = Engine::Color::White();
    Engine::Color dotsColor = Engine::Color::Clear();
    Engine::Vector2 movingSpeed{0.0f};

    // Nothing without a background image.
    void ApplyParams() const;

    // Reads {"image": path below `root`, "baseColor", "dotsColor", "movingSpeed": [x, y], "dotSpacing",
    // "dotSize"} and puts the material on the image. Problems are appended to `errors`; what is missing
    // keeps its default.
    static DotsBackground Bind(const nlohmann::json& node, Engine::GameObject& root, std::vector<std::string>& errors);
};

}  // namespace Kelvarin
