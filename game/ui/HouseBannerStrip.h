#pragma once
// The house-ad network's banner: a strip along the bottom of the screen over every page. A
// collapsible banner first shows expanded and can be collapsed to the thin strip and expanded
// again with its toggle button; a plain one stays thin.
//
// Built from the "banner" layout of data/UI/Pages/HouseAd.json under the page controller's root,
// with "expandedHeight" and "collapsedHeight" (canvas units) beside it.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine {
class Button;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class HouseBannerStrip final : public Engine::Behaviour {
public:
    static constexpr float DefaultExpandedHeight = 360.0f;
    static constexpr float DefaultCollapsedHeight = 140.0f;

    struct Paths {
        static constexpr const char* Title = "Title";
        static constexpr const char* ToggleButton = "ToggleButton";
        static constexpr const char* ToggleLabel = "ToggleButton/Label";
    };

    // Errors are logged with "[House Banner]: "; null when nothing was built. Starts hidden.
    static HouseBannerStrip* Create(const nlohmann::json& description, Engine::Transform* parent);

    // Shows the strip with `title`: expanded when `collapsible`.
    void Show(const std::string& title, bool collapsible);
    void Hide();
    // Toggle button: collapses an expanded banner, expands a collapsed collapsible one.
    void Toggle();

    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] bool IsExpanded() const { return expanded; }
    [[nodiscard]] Engine::Button* GetToggleButton() const { return toggleButton.Get(); }

protected:
    void OnDestroy() override { subscriptions.clear(); }

private:
    void Apply();

    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Button> toggleButton;
    Engine::Ref<Engine::Text> toggleLabel;
    std::vector<Engine::Subscription> subscriptions;
    float expandedHeight = DefaultExpandedHeight;
    float collapsedHeight = DefaultCollapsedHeight;
    bool collapsibleBanner = false;
    bool expanded = false;
};

}  // namespace Kelvarin
