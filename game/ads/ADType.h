#pragma once
// Kinds of ads the revenue bookkeeping counts; SumAd is the running sum over all of them.
#include <string_view>

namespace Game::AD {

enum class ADType { Banner = 0, Inter = 1, Reward = 2, AppOpen = 3, Mrec = 4, SumAd = 5 };

// The member name ("Inter"): the key of the stored revenue JSON.
[[nodiscard]] constexpr std::string_view ToString(ADType type) {
    switch (type) {
        case ADType::Banner: return "Banner";
        case ADType::Inter: return "Inter";
        case ADType::Reward: return "Reward";
        case ADType::AppOpen: return "AppOpen";
        case ADType::Mrec: return "Mrec";
        case ADType::SumAd: return "SumAd";
    }
    return "Unknown";
}

}  // namespace Game::AD
