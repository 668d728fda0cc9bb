#pragma once
// What an ad network integration offers the ad manager, in slot order.
#include <functional>
#include <string>

namespace Game::AD {

class IGameAd {
public:
    virtual ~IGameAd() = default;
    virtual void Init() = 0;
    virtual void ShowAdNativeOverlay() = 0;
    virtual void HideAdNativeOverlay() = 0;
    virtual void ShowBanner() = 0;
    virtual void HiddenBanner() = 0;
    // `onShowFinish` may be empty.
    virtual void ShowInterAd(const std::string& scene, std::function<void()> onShowFinish) = 0;
    virtual void ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) = 0;
};

}  // namespace Game::AD
