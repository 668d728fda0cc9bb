/*
 * Requests from the integration are counted or stored here, and the callbacks it hands over are
 * kept per ad format. The answering methods then run those callbacks directly on the caller's
 * stack, so their effects are visible as soon as the method returns. The ready flag joins the two
 * sides of mediation: a successful AnswerLoad sets it, IsReady reads it and Show clears it.
 * Banners work through a small state shared with the view, which the network watches through a
 * weak pointer, so banner answers stop reaching anyone once the view is destroyed.
 */
#pragma once
// A mediation and banner network that answers each request as the test says: initialisations,
// loads and shows wait until the test answers them, so every report arrives when the test wants.
#include "engine/core/Behaviour.h"
#include "game/ads/IBannerNetwork.h"
#include "game/ads/IMediationNetwork.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AdsTest {

using Game::AD::AdError;
using Game::AD::MediationFormat;

class ScriptedAdNetwork final : public Engine::Behaviour, public Game::AD::IMediationNetwork, public Game::AD::IBannerNetwork {
public:
    // --- what the integration asked for
    int initializeCalls = 0;
    std::string sdkKey;
    std::string userId;
    std::map<MediationFormat, int> loads;
    std::vector<std::string> shown;  // placements, in order
    int bannerViewsCreated = 0;
    int bannerLoads = 0;
    std::map<std::string, std::string> lastBannerExtras;
    bool bannerInitialized = false;

    // --- the test's answers
    void AnswerInit(bool success) {
        // Without a registered handler the answer is dropped; it is not kept for a handler set
        // later.
        if (initialized) initialized(success);
    }
    void AnswerLoad(MediationFormat format, bool success) {
        // Indexing creates a blank slot for a format not seen before, so an answer that comes
        // ahead of SetEvents finds empty callbacks and reports nothing.
        Slot& slot = slots[format];
        if (success) {
            // Set before the callback runs, so a handler that asks IsReady from inside OnLoaded
            // already gets true. A failed load leaves the flag as it was.
            slot.ready = true;
            if (slot.events.OnLoaded) slot.events.OnLoaded();
        } else if (slot.events.OnLoadFailed) {
            slot.events.OnLoadFailed(AdError{204, "No fill"});
        }
    }
    void PayImpression(MediationFormat format, double revenue) {
        Kelvarin::ImpressionData data{"Scripted", format == MediationFormat::Interstitial ? "INTER" : "REWARDED", "unit", revenue};
        if (const auto& paid = slots[format].events.OnRevenuePaid) paid(data);
    }
    void CloseAd(MediationFormat format) {
        if (const auto& hidden = slots[format].events.OnHidden) hidden();
    }
    void FailDisplay(MediationFormat format) {
        if (const auto& failed = slots[format].events.OnDisplayFailed) failed(AdError{-23, "display failed"});
    }
    void AnswerBannerLoad(bool success) {
        // The locked pointer keeps the state, and the callback inside it, alive for the whole
        // call, even if the callback destroys the view.
        if (auto state = banner.lock()) {
            if (success && state->events.OnLoaded) state->events.OnLoaded();
            if (!success && state->events.OnLoadFailed) state->events.OnLoadFailed(AdError{3, "No fill"});
        }
    }
    [[nodiscard]] bool HasLiveBannerView() const { return !banner.expired(); }

    // --- IMediationNetwork
    void SetInitializedHandler(std::function<void(bool)> handler) override { initialized = std::move(handler); }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetUserId(const std::string& id) override { userId = id; }
    void Initialize() override { ++initializeCalls; }
    void SetEvents(MediationFormat format, Game::AD::MediationEvents events) override { slots[format].events = std::move(events); }
    void Load(MediationFormat format, const std::string&) override { ++loads[format]; }
    [[nodiscard]] bool IsReady(MediationFormat format, const std::string&) const override {
        // A lookup with find, since indexing would insert a slot and cannot be used in a const
        // method; an unknown format counts as not ready.
        const auto found = slots.find(format);
        return found != slots.end() && found->second.ready;
    }
    void Show(MediationFormat format, const std::string&, const std::string& placement) override {
        // Showing uses the ad up: IsReady stays false until another successful AnswerLoad.
        slots[format].ready = false;
        shown.push_back(placement);
    }

    // --- IBannerNetwork
    void Initialize(std::function<void()> onComplete) override {
        bannerInitialized = true;
        // Unlike the mediation Initialize, the banner one completes inside the call.
        if (onComplete) onComplete();
    }
    [[nodiscard]] std::unique_ptr<Game::AD::IBannerView> CreateBannerView(const std::string&, Game::AD::BannerEvents events) override {
        ++bannerViewsCreated;
        auto state = std::make_shared<BannerState>();
        state->events = std::move(events);
        // One state is tracked at a time, so a second view takes over the answers and the first
        // gets no more.
        banner = state;
        return std::make_unique<View>(*this, state);
    }

private:
    struct Slot {
        Game::AD::MediationEvents events;
        bool ready = false;
    };
    struct BannerState {
        Game::AD::BannerEvents events;
    };
    class View final : public Game::AD::IBannerView {
    public:
        View(ScriptedAdNetwork& owner, std::shared_ptr<BannerState> s) : network(owner), state(std::move(s)) {}
        void Load(const std::map<std::string, std::string>& extras) override {
            ++network.bannerLoads;
            network.lastBannerExtras = extras;
        }

    private:
        ScriptedAdNetwork& network;
        // The lasting owner of the state; when the view goes, the weak pointer expires and
        // HasLiveBannerView turns false.
        std::shared_ptr<BannerState> state;
    };

    std::function<void(bool)> initialized;
    std::map<MediationFormat, Slot> slots;
    std::weak_ptr<BannerState> banner;
};

}  // namespace AdsTest
