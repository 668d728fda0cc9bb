#pragma once
// The ad designer data (data/Ads/AdIntegration.json): the ad manager's switches and the
// integration's key and unit identifiers. Read once at start-up; errors name the file and the key
// and leave that value at its default.
#include "game/ads/AdIntegrationPlatform.h"
#include "game/ads/MaxIntegration.h"

#include <filesystem>

namespace Game::AD {

struct AdIntegrationData {
    AdIntegrationPlatform integrationPlatform = AdIntegrationPlatform::Max;
    bool isSkipAd = false;
    bool offRew = true;
    MaxIntegrationSettings integration;

    [[nodiscard]] static AdIntegrationData Load(const std::filesystem::path& file);
};

}  // namespace Game::AD
