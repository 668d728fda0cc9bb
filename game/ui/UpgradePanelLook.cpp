/*
 * Turns the "look" node of a page description into colours and sprites for the upgrade panels.
 * Read starts from the struct's defaults and overwrites entries found in the node, adding problems
 * to the caller's list so that one bad entry doesn't stop the rest.
 */
#include "game/ui/UpgradePanelLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin {

void SpriteLook::ApplyTo(Engine::Image& image) const {
    image.sprite = sprite;
    image.color = color;
}

UpgradePanelLook UpgradePanelLook::Read(const nlohmann::json& node, std::vector<std::string>& errors) {
    UpgradePanelLook look;
    if (!node.is_object()) {
        errors.emplace_back("$.look: missing; the panels keep their default look");
        return look;
    }
    // An absent key is no error and keeps its default; only a value that is present but unreadable
    // is reported.
    auto color = [&](const char* key, Engine::Color& out) {
        if (node.contains(key) && !Engine::UiJson::ReadColor(node[key], out))
            errors.push_back(fmt::format("$.look.{}: not a colour", key));
    };
    auto sprite = [&](const char* key, SpriteLook& out) {
        if (!node.contains(key)) return;
        const nlohmann::json& entry = node[key];
        if (!entry.is_object()) {
            errors.push_back(fmt::format("$.look.{}: expected {{\"sprite\", \"color\"}}", key));
            return;
        }
        // Each field falls back on its own: a "coinIcon" holding just a colour keeps the "circle"
        // sprite.
        out.sprite = entry.value("sprite", out.sprite);
        if (entry.contains("color") && !Engine::UiJson::ReadColor(entry["color"], out.color))
            errors.push_back(fmt::format("$.look.{}.color: not a colour", key));
    };
    color("upgradeStateActiveColor", look.upgradeStateActiveColor);
    color("upgradeStateUnactiveColor", look.upgradeStateUnactiveColor);
    sprite("buyButtonActive", look.buyButtonActive);
    sprite("buyButtonDisabled", look.buyButtonDisabled);
    sprite("coinIcon", look.coinIcon);
    color("lockedPreviewColor", look.lockedPreviewColor);
    color("starColor", look.starColor);
    color("starEmptyColor", look.starEmptyColor);
    return look;
}

}  // namespace Kelvarin
