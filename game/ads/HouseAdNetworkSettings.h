#pragma once
// How the house-ad network behaves, read from "ad_network.json" in the data folder so that a tester
// (or a test) can make it slow, empty or failing and watch the integration cope:
//
//     {"initLatencySeconds": 0.5, "initFailureRate": 0, "loadLatencySeconds": 1,
//      "fillRate": 0.9, "failureRate": 0.05, "seed": 1, "networkName": "Strandfire House",
//      "revenue": {"interstitial": 0.004, "rewarded": 0.012},
//      "countdownSeconds": {"interstitial": 5, "rewarded": 15}}
//
// Every key is optional. A missing file means the defaults; a broken one is logged and the
// defaults are used. Rates are clamped to 0..1 and times to at least 0.
#include <cstdint>
#include <filesystem>
#include <string>

namespace Game::AD {

struct HouseAdNetworkSettings {
    static constexpr const char* FileName = "ad_network.json";

    float initLatencySeconds = 0.5f;
    // Share of initialisations that fail (the integration then tries again every 3 s).
    float initFailureRate = 0.0f;
    float loadLatencySeconds = 1.0f;
    // Share of loads that are answered with an ad (the others: no fill).
    float fillRate = 0.9f;
    // Share of loads that fail with a network error, checked before the fill.
    float failureRate = 0.05f;
    // The network's own random stream: its answers never disturb the game's.
    std::uint64_t seed = 1;
    std::string networkName = "Strandfire House";
    // Paid per impression, in US dollars; a negative value is passed on as the network reports it.
    double interstitialRevenue = 0.004;
    double rewardedRevenue = 0.012;
    // Seconds before the house-ad page can be closed.
    float interstitialCountdownSeconds = 5.0f;
    float rewardedCountdownSeconds = 15.0f;

    // The settings of `file` as described above.
    [[nodiscard]] static HouseAdNetworkSettings Load(const std::filesystem::path& file);
};

}  // namespace Game::AD
