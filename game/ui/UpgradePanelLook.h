#pragma once
// The designer look of the upgrade panels ("look" in an upgrade page's description): colours of the
// upgrade steps, the buy button's active and disabled sprites, the currency icon, the locked
// picture's tint and the stage stars. What is missing keeps its default.
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {
class Image;
}

namespace Kelvarin {

struct SpriteLook {
    std::string sprite;
    Engine::Color color = Engine::Color::White();
    void ApplyTo(Engine::Image& image) const;
};

struct UpgradePanelLook {
    Engine::Color upgradeStateActiveColor{1.0f, 0.84f, 0.29f, 1.0f};
    Engine::Color upgradeStateUnactiveColor{0.3f, 0.33f, 0.4f, 1.0f};
    SpriteLook buyButtonActive{"rounded", {0.3f, 0.69f, 0.31f, 1.0f}};
    SpriteLook buyButtonDisabled{"rounded", {0.45f, 0.47f, 0.5f, 1.0f}};
    SpriteLook coinIcon{"circle", {1.0f, 0.84f, 0.29f, 1.0f}};
    Engine::Color lockedPreviewColor{0.1f, 0.1f, 0.12f, 1.0f};
    Engine::Color starColor{1.0f, 0.84f, 0.29f, 1.0f};
    Engine::Color starEmptyColor{0.3f, 0.33f, 0.4f, 1.0f};

    // Reads {"upgradeStateActiveColor", "upgradeStateUnactiveColor", "buyButtonActive": {"sprite",
    // "color"}, "buyButtonDisabled", "coinIcon", "lockedPreviewColor", "starColor", "starEmptyColor"};
    // problems go to `errors` with the JSON path.
    static UpgradePanelLook Read(const nlohmann::json& node, std::vector<std::string>& errors);
};

}  // namespace Kelvarin
