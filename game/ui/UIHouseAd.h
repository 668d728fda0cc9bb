#pragma once
// The house-ad page: a full-screen advertisement for one of the game's own worlds or characters,
// shown by the house-ad network for interstitial and rewarded ads. A countdown runs in real time
// (the game may be paused under it); once it is over the close button can be pressed, and the
// page reports itself closed to the network when it has gone.
//
// The layout (data/UI/Pages/HouseAd.json, key "layout") names its objects as the Paths below; the
// same file's "banner" is the bottom strip (HouseBannerStrip).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

// What one house ad advertises.
struct HouseAdCard {
    std::string title;     // "Commando"
    std::string subtitle;  // "Unlocks at level 5"
    std::string sprite;    // picture; "" keeps the layout's
    Engine::Color color = Engine::Color::White();
};

class UIHouseAd final : public UIPage {
public:
    struct Paths {
        static constexpr const char* Card = "Card";
        static constexpr const char* Picture = "Card/Picture";
        static constexpr const char* Title = "Card/Title";
        static constexpr const char* Subtitle = "Card/Subtitle";
        static constexpr const char* Kind = "Card/Kind";
        static constexpr const char* Countdown = "Countdown";
        static constexpr const char* CloseButton = "CloseButton";
    };

    // Builds the page under `parent` from the description's "layout". Errors are logged with
    // "[UI House Ad]: "; null when nothing was built. The caller registers the page.
    static UIHouseAd* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIHouseAd* Load(const std::string& filePath, Engine::Transform* parent);

    // Shows the page with `card` for `countdownSeconds`; `rewarded` names the ad so on the card.
    // False (nothing shown) while the page is displayed or without a page controller. Otherwise
    // `onClosed` runs once the page has closed.
    bool ShowAd(const HouseAdCard& card, float countdownSeconds, bool rewarded, std::function<void()> onClosed);

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    // Back closes the ad once the countdown allows it; before that it is swallowed.
    bool OnBackPressed() override;

    // Close button: hides the page when the countdown is over.
    void CloseButton();

    [[nodiscard]] Engine::Button* GetCloseButton() const { return closeButton.Get(); }
    [[nodiscard]] float RemainingSeconds() const { return remainingSeconds; }
    [[nodiscard]] bool CanClose() const { return remainingSeconds <= 0.0f; }
    [[nodiscard]] const std::string& TitleText() const { return title; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root);
    void RefreshCountdown();

    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> subtitleText;
    Engine::Ref<Engine::Text> kindText;
    Engine::Ref<Engine::Text> countdownText;
    Engine::Ref<Engine::Button> closeButton;
    std::vector<Engine::Subscription> subscriptions;
    std::function<void()> onClosed;
    float remainingSeconds = 0.0f;
    int shownSecond = -1;
    std::string title;
};

}  // namespace Kelvarin
