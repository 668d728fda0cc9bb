#pragma once
// What the ad integration asks of a mediation network: it serves interstitial and rewarded ads.
// The shipped game has the house network (HouseAdNetwork); tests script one.
//
// Contract: every report (initialised, loaded, failed, displayed, hidden, revenue) arrives on the
// main thread, never from inside the call that caused it unless the network says so; a format's
// events are the ones last given with SetEvents. Show of an ad that is not ready reports a display
// failure.
#include "game/analytics/GameTracker.h"

#include <functional>
#include <string>

namespace Game::AD {

struct AdError {
    int code = 0;
    std::string message;
};

enum class MediationFormat { Interstitial, Rewarded };

// The events of one format. Empty handlers are not called.
struct MediationEvents {
    std::function<void()> OnLoaded;
    std::function<void(const AdError&)> OnLoadFailed;
    std::function<void()> OnDisplayed;
    std::function<void()> OnClicked;
    std::function<void()> OnHidden;
    std::function<void(const AdError&)> OnDisplayFailed;
    std::function<void(const Kelvarin::ImpressionData&)> OnRevenuePaid;
    // Rewarded only; the integration grants on OnHidden instead.
    std::function<void()> OnRewardReceived;
};

class IMediationNetwork {
public:
    virtual ~IMediationNetwork() = default;

    // The initialised report: one call per Initialize, with the success flag.
    virtual void SetInitializedHandler(std::function<void(bool success)> handler) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;

    virtual void SetEvents(MediationFormat format, MediationEvents events) = 0;
    virtual void Load(MediationFormat format, const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool IsReady(MediationFormat format, const std::string& adUnitId) const = 0;
    virtual void Show(MediationFormat format, const std::string& adUnitId, const std::string& placement) = 0;
};

}  // namespace Game::AD
