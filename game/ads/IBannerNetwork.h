#pragma once
// What the ad integration asks of a banner network: the collapsible banner at the bottom of the
// screen. A view is created unloaded; destroying it (dropping the pointer) removes the banner from
// the screen and silences its handlers, so a load that was on its way reports nothing.
#include "game/ads/IMediationNetwork.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Game::AD {

struct BannerEvents {
    std::function<void()> OnLoaded;
    std::function<void(const AdError&)> OnLoadFailed;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    // Loads and, when loaded, shows the banner. `extras` of the request, e.g. "collapsible" = "bottom".
    virtual void Load(const std::map<std::string, std::string>& extras) = 0;
};

class IBannerNetwork {
public:
    virtual ~IBannerNetwork() = default;
    // `onComplete` runs once the network can create views (main thread).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // An anchored banner, full screen width, at the bottom.
    [[nodiscard]] virtual std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, BannerEvents events) = 0;
};

}  // namespace Game::AD
