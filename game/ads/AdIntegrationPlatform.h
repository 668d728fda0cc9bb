#pragma once
// Which ad network integration serves the ads. Only Max has an integration object.
namespace Game::AD {

enum class AdIntegrationPlatform { None = 0, Max = 1, TopOn = 2 };

}  // namespace Game::AD
