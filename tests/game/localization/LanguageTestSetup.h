#pragma once
// Shared set-up of the localization tests: a device that answers what the test says, the
// fixture tables, and a clean manager before and after every test.
#include "engine/content/TextResources.h"
#include "game/localization/MultiLanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace LanguageTest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(STRANDFIRE_TESTS_DIR) / "fixtures" / "lang";
}

inline Game::Language::DeviceLanguage Device(Game::Language::SystemLanguage system,
                                             std::optional<std::string> display = std::nullopt) {
    Game::Language::DeviceLanguage device;
    device.System = [system] { return system; };
    device.DisplayLanguage = [display] { return display; };
    return device;
}

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Game::Language::MultiLanguageManager::DestroyInstance(); }
    void TearDown() override { Game::Language::MultiLanguageManager::DestroyInstance(); }

    // Configures the next instance with `device` over `texts` and creates it.
    Game::Language::MultiLanguageManager& Start(Game::Language::DeviceLanguage device, const Engine::TextResources& texts) {
        Game::Language::MultiLanguageManager::DestroyInstance();
        Game::Language::MultiLanguageManager::Configure({std::move(device), &texts});
        return Game::Language::MultiLanguageManager::Instance();
    }

    Engine::TextResources fixtures{FixtureRoot()};
};

}  // namespace LanguageTest
