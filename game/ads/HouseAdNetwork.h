#pragma once
// Our own ad network: it serves the game's house ads, full-screen pages advertising the game's own
// worlds and characters, and a bottom banner strip. It stands where a mediation network and a
// banner network would, with their habits: initialisation and loads take time, some loads find no
// ad or fail, a shown interstitial or rewarded ad is a paid impression. How much of each comes
// from HouseAdNetworkSettings (ad_network.json), answered from the network's own random stream.
//
// All waits run in real time: an ad requested from a page that paused the game still arrives.
// The page and the strip are drawn by the UI, reached through Display() once the pages exist.
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "game/ads/HouseAdNetworkSettings.h"
#include "game/ads/IBannerNetwork.h"
#include "game/ads/IMediationNetwork.h"
#include "game/core/Link.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Game::AD {

// One full-screen house ad to show.
struct HouseAdShow {
    MediationFormat format = MediationFormat::Interstitial;
    std::string placement;
    float countdownSeconds = 0.0f;
};

// What the network asks of the UI. ShowAdPage answers false when the page cannot be shown;
// otherwise it calls `onClosed` once, when the player has closed the page.
struct HouseAdDisplayLinks {
    Kelvarin::Link<bool(const HouseAdShow&, std::function<void()> onClosed)> ShowAdPage{"HouseAdNetwork", "ShowAdPage"};
    Kelvarin::Link<void(bool collapsible)> ShowBannerStrip{"HouseAdNetwork", "ShowBannerStrip"};
    Kelvarin::Link<void()> HideBannerStrip{"HouseAdNetwork", "HideBannerStrip"};
};

class HouseAdNetwork final : public Engine::Behaviour, public IMediationNetwork, public IBannerNetwork {
public:
    static constexpr int NoFillCode = 204;
    static constexpr const char* NoFillMessage = "No fill";
    static constexpr int NetworkErrorCode = 500;
    static constexpr const char* NetworkErrorMessage = "House network error";
    static constexpr int NotReadyCode = -24;
    static constexpr const char* NotReadyMessage = "Ad not ready";
    static constexpr int NoDisplayCode = -23;
    static constexpr const char* NoDisplayMessage = "No screen to show the ad on";

    explicit HouseAdNetwork(HouseAdNetworkSettings settings);
    ~HouseAdNetwork() override;

    [[nodiscard]] HouseAdDisplayLinks& Display() { return display; }
    [[nodiscard]] const HouseAdNetworkSettings& Settings() const { return settings; }

    // --- IMediationNetwork
    void SetInitializedHandler(std::function<void(bool success)> handler) override;
    void SetSdkKey(const std::string& sdkKey) override { key = sdkKey; }
    void SetUserId(const std::string& id) override { userId = id; }
    void Initialize() override;
    void SetEvents(MediationFormat format, MediationEvents events) override;
    void Load(MediationFormat format, const std::string& adUnitId) override;
    [[nodiscard]] bool IsReady(MediationFormat format, const std::string& adUnitId) const override;
    void Show(MediationFormat format, const std::string& adUnitId, const std::string& placement) override;

    // --- IBannerNetwork
    void Initialize(std::function<void()> onComplete) override;
    [[nodiscard]] std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, BannerEvents events) override;

private:
    struct Slot {
        MediationEvents events;
        bool loading = false;
        bool ready = false;
        bool showing = false;
    };
    class BannerView;
    struct BannerState;

    [[nodiscard]] Slot& SlotOf(MediationFormat format) { return format == MediationFormat::Interstitial ? interstitial : rewarded; }
    [[nodiscard]] const Slot& SlotOf(MediationFormat format) const {
        return format == MediationFormat::Interstitial ? interstitial : rewarded;
    }
    // The answer to one load: none for an ad, else the error.
    [[nodiscard]] std::optional<AdError> DrawLoadAnswer();
    void After(float seconds, std::function<void()> callback);
    void OnAdClosed(MediationFormat format);
    void LoadBanner(const std::shared_ptr<BannerState>& state, bool collapsible);

    HouseAdNetworkSettings settings;
    Engine::Random random;
    HouseAdDisplayLinks display;
    std::function<void(bool)> initializedHandler;
    std::string key;
    std::string userId;
    Slot interstitial;
    Slot rewarded;
    // The banner on screen, if any (the view that showed it).
    std::weak_ptr<BannerState> shownBanner;
};

}  // namespace Game::AD
