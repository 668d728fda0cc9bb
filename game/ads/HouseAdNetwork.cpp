/*
 * Plays the part of an ad network inside the game: timers stand in for network latency, random
 * draws decide whether a load succeeds, and the display hooks put the ad on screen. Interstitial
 * and rewarded ads each use a slot that goes from loading to ready to showing, and its events
 * report each step. Banners live in separately owned views, and the network remembers weakly which
 * one holds the strip. Handlers are looked up when an event fires, and flags change before the
 * handler is called.
 */
#include "game/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <utility>

namespace Game::AD {

namespace {

constexpr const char* LogPrefix = "[House Ads]";

const char* FormatName(MediationFormat format) {
    return format == MediationFormat::Interstitial ? "INTER" : "REWARDED";
}

}  // namespace

// A banner view's life: the view owns it; timers hold it weakly, so a load answered after the view
// was destroyed is dropped.
struct HouseAdNetwork::BannerState {
    std::string adUnitId;
    BannerEvents events;
    bool loading = false;
};

class HouseAdNetwork::BannerView final : public IBannerView {
public:
    BannerView(HouseAdNetwork& owner, std::shared_ptr<BannerState> bannerState)
        : anchor(owner), state(std::move(bannerState)) {}
    // Only the view whose state is recorded as shown takes the strip down. If view B loaded after
    // view A, destroying A leaves B's strip in place. The network may be gone before the view,
    // hence the null check.
    ~BannerView() override {
        HouseAdNetwork* owner = anchor.Get();
        if (owner != nullptr && owner->shownBanner.lock() == state) {
            owner->shownBanner.reset();
            owner->display.HideBannerStrip();
        }
    }
    void Load(const std::map<std::string, std::string>& extras) override {
        HouseAdNetwork* owner = anchor.Get();
        if (owner == nullptr) return;
        const auto collapsible = extras.find("collapsible");
        owner->LoadBanner(state, collapsible != extras.end() && collapsible->second == "bottom");
    }

private:
    Engine::Ref<HouseAdNetwork> anchor;
    std::shared_ptr<BannerState> state;
};

HouseAdNetwork::HouseAdNetwork(HouseAdNetworkSettings networkSettings)
    : settings(std::move(networkSettings)), random(settings.seed) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::After(float seconds, std::function<void()> callback) {
    GetRuntime().Timers().After(seconds, Engine::TimeBase::Real, std::move(callback), this);
}

// Returns the load error, or nothing for success. The fill draw happens only after the failure
// draw passes: with uniform draws, a failure rate of 0.1 and a fill rate of 0.8 give 10% network
// errors, 18% no fill and 72% loaded. A failure rate of 0 or a fill rate of 1 skips its draw and
// so leaves the random sequence untouched.
std::optional<AdError> HouseAdNetwork::DrawLoadAnswer() {
    if (settings.failureRate > 0.0f && random.Value() < settings.failureRate) return AdError{NetworkErrorCode, NetworkErrorMessage};
    if (settings.fillRate < 1.0f && !(random.Value() < settings.fillRate)) return AdError{NoFillCode, NoFillMessage};
    return std::nullopt;
}

// ---------------------------------------------------------------- mediation

void HouseAdNetwork::SetInitializedHandler(std::function<void(bool success)> handler) {
    initializedHandler = std::move(handler);
}

void HouseAdNetwork::Initialize() {
    After(settings.initLatencySeconds, [this] {
        const bool success = !(settings.initFailureRate > 0.0f && random.Value() < settings.initFailureRate);
        Engine::Log::InfoF("{}: initialised: {}", LogPrefix, success);
        if (initializedHandler) initializedHandler(success);
    });
}

void HouseAdNetwork::SetEvents(MediationFormat format, MediationEvents events) { SlotOf(format).events = std::move(events); }

void HouseAdNetwork::Load(MediationFormat format, const std::string& /*adUnitId*/) {
    Slot& slot = SlotOf(format);
    // A repeated request is dropped without any event. An ad on screen does not block this, since
    // Show has already cleared ready, so the next one can load meanwhile.
    if (slot.loading || slot.ready) return;  // one ad per format at a time, as a network keeps it
    slot.loading = true;
    After(settings.loadLatencySeconds, [this, format] {
        Slot& s = SlotOf(format);
        // Cleared before the events fire, so that a failure handler can call Load again at once.
        s.loading = false;
        if (const std::optional<AdError> error = DrawLoadAnswer()) {
            if (s.events.OnLoadFailed) s.events.OnLoadFailed(*error);
            return;
        }
        s.ready = true;
        if (s.events.OnLoaded) s.events.OnLoaded();
    });
}

bool HouseAdNetwork::IsReady(MediationFormat format, const std::string& /*adUnitId*/) const { return SlotOf(format).ready; }

// Uses up the loaded ad and opens its page. A refusal is reported through OnDisplayFailed from a
// timer, so a caller never gets it inside this call, whereas OnDisplayed and then OnRevenuePaid
// fire before it returns.
void HouseAdNetwork::Show(MediationFormat format, const std::string& adUnitId, const std::string& placement) {
    Slot& slot = SlotOf(format);
    const auto fail = [this, format](AdError error) {
        // Reported after the call, as a network does from its own thread.
        After(0.0f, [this, format, error = std::move(error)] {
            if (const auto& failed = SlotOf(format).events.OnDisplayFailed) failed(error);
        });
    };
    // Tested before ready is cleared, so a request made while an ad is on screen keeps the next
    // loaded ad.
    if (!slot.ready || slot.showing) {
        fail({NotReadyCode, NotReadyMessage});
        return;
    }
    // The ad is spent even if the page then fails to open; another Load is needed before the next
    // attempt.
    slot.ready = false;
    HouseAdShow show;
    show.format = format;
    show.placement = placement;
    show.countdownSeconds = format == MediationFormat::Interstitial ? settings.interstitialCountdownSeconds
                                                                    : settings.rewardedCountdownSeconds;
    // The page holds its close callback for later, so it reaches the network through a Ref and
    // does nothing if that has become null.
    const Engine::Ref<HouseAdNetwork> self(this);
    const bool shown = display.ShowAdPage.IsSet() && display.ShowAdPage(show, [self, format] {
        if (HouseAdNetwork* network = self.Get()) network->OnAdClosed(format);
    });
    if (!shown) {
        Engine::Log::ErrorF("{}: the house-ad page could not be shown for {}", LogPrefix, placement);
        fail({NoDisplayCode, NoDisplayMessage});
        return;
    }
    // OnAdClosed ignores a close while this is false, so the page must call back only after
    // ShowAdPage has returned.
    slot.showing = true;
    if (slot.events.OnDisplayed) slot.events.OnDisplayed();
    Kelvarin::ImpressionData impression;
    impression.networkName = settings.networkName;
    impression.adFormat = FormatName(format);
    impression.adUnitIdentifier = adUnitId;
    impression.revenue = format == MediationFormat::Interstitial ? settings.interstitialRevenue : settings.rewardedRevenue;
    if (slot.events.OnRevenuePaid) slot.events.OnRevenuePaid(impression);
}

// A second close for the same ad is ignored. The reward is reported before OnHidden, so a listener
// that settles the result on hiding already knows it was earned. Showing is cleared first, which
// lets a handler show the next ad.
void HouseAdNetwork::OnAdClosed(MediationFormat format) {
    Slot& slot = SlotOf(format);
    if (!slot.showing) return;
    slot.showing = false;
    if (format == MediationFormat::Rewarded && slot.events.OnRewardReceived) slot.events.OnRewardReceived();
    if (slot.events.OnHidden) slot.events.OnHidden();
}

// ---------------------------------------------------------------- banner

void HouseAdNetwork::Initialize(std::function<void()> onComplete) {
    After(0.0f, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

std::unique_ptr<IBannerView> HouseAdNetwork::CreateBannerView(const std::string& adUnitId, BannerEvents events) {
    auto state = std::make_shared<BannerState>();
    state->adUnitId = adUnitId;
    state->events = std::move(events);
    return std::make_unique<BannerView>(*this, std::move(state));
}

// Allows one load in flight per view. The timer keeps only a weak pointer, so a pending load does
// not prolong the state's life.
void HouseAdNetwork::LoadBanner(const std::shared_ptr<BannerState>& state, bool collapsible) {
    if (state->loading) return;
    state->loading = true;
    const std::weak_ptr<BannerState> weak = state;
    After(settings.loadLatencySeconds, [this, weak, collapsible] {
        const std::shared_ptr<BannerState> banner = weak.lock();
        if (!banner) return;  // destroyed while it loaded
        banner->loading = false;
        if (const std::optional<AdError> error = DrawLoadAnswer()) {
            if (banner->events.OnLoadFailed) banner->events.OnLoadFailed(*error);
            return;
        }
        // The latest successful load takes over the strip; a failed one returns earlier and leaves
        // the current strip alone. Recorded before OnLoaded, so a handler that destroys the view
        // also hides the strip.
        shownBanner = banner;
        display.ShowBannerStrip(collapsible);
        if (banner->events.OnLoaded) banner->events.OnLoaded();
    });
}

}  // namespace Game::AD
