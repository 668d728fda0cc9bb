#pragma once
// A button that grants something for watching a rewarded advertisement (the revive of the game-over page).
// Click: button sound, then a rewarded ad from the ad manager ("WuJin_Revival" in an endless level,
// "Revival" otherwise) whose answer goes to the completion callback; with ads switched off the answer is
// success at once. The price is designer data shown beside the ad mark; it is stored, never charged.
//
// The button redraws (ad mark shown, active background) when initialised and when the price's currency
// changes, unless ads are switched off.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/level/CurrencyPrice.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

class RewardedVideoButton final : public Engine::Behaviour {
public:
    static constexpr const char* RevivalScene = "Revival";
    static constexpr const char* WuJinRevivalScene = "WuJin_Revival";
    static constexpr const char* ButtonSound = "button";

    struct Parts {
        Engine::Image* backgroundImage = nullptr;
        std::string activeBackgroundSprite;
        std::string blockedBackgroundSprite;
        Engine::GameObject* adsContentObject = nullptr;
        Engine::Image* currencyIconImage = nullptr;
        Engine::Text* currencyText = nullptr;
        Engine::Button* button = nullptr;
    };
    void Configure(const Parts& parts);

    // Where currency changes come from: subscribes `onChanged` to changes of `currency`. Empty: the
    // button never hears of a change (it still draws when initialised).
    using CurrencyChanges =
        std::function<Engine::Subscription(LevelSystem::CurrencyType currency, std::function<void()> onChanged)>;
    // Which scene the ad is asked for: true in an endless level. Empty: the level controller is asked.
    using EndlessQuery = std::function<bool()>;
    void SetSources(CurrencyChanges currencyChanges, EndlessQuery isEndless);

    void Initialise(std::function<void(bool)> completeCallback, LevelSystem::CurrencyPrice price);
    // Forgets price and callback, unsubscribes, removes the click listeners and hides the button.
    void Clear();

    [[nodiscard]] bool IsInitialised() const { return isInitialised; }
    [[nodiscard]] const LevelSystem::CurrencyPrice& CurrencyPrice() const { return currencyPrice; }
    [[nodiscard]] Engine::Button* GetButton() const { return button.Get(); }
    [[nodiscard]] Engine::GameObject* AdsContentObject() const { return adsContentObject.Get(); }
    [[nodiscard]] Engine::Image* BackgroundImage() const { return backgroundImage.Get(); }
    [[nodiscard]] int Redraws() const { return redraws; }

protected:
    void OnDestroy() override;

private:
    void OnClick();
    void Redraw();
    void OnCurrencyChanged();

    Engine::Ref<Engine::Image> backgroundImage;
    std::string activeBackgroundSprite;
    std::string blockedBackgroundSprite;
    Engine::Ref<Engine::GameObject> adsContentObject;
    Engine::Ref<Engine::Image> currencyIconImage;
    Engine::Ref<Engine::Text> currencyText;
    Engine::Ref<Engine::Button> button;
    LevelSystem::CurrencyPrice currencyPrice;
    std::function<void(bool)> completeCallback;
    bool isInitialised = false;
    int redraws = 0;

    CurrencyChanges currencyChanges;
    EndlessQuery isEndless;
    Engine::Subscription clickSubscription;
    Engine::Subscription currencySubscription;
};

}  // namespace Kelvarin
