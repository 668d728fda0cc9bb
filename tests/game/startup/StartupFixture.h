/*
 * Prepares one start-up test in a fixed order and takes it apart again afterwards. SetUp resets
 * the class-wide state first, empties the folder, and only then points preferences, save, clock
 * and analytics at this fixture; the runtime comes last. A test then adds an Initialiser through
 * CreateInitialiser and drives it with FramesUntil. The fixture's time and sink are shared with
 * that class-wide state, so TearDown has to detach them before the members go.
 */
#pragma once
// A fresh game for start-up tests: a temporary data folder with its preferences store and save
// file, a fixed clock, a recording analytics sink, and every class-wide start-up state reset.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "game/analytics/GameTracker.h"
#include "game/online/OnlineServicesCore.h"
#include "game/online/SocialSdk.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GameUtil.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameController.h"
#include "game/startup/GameLoading.h"
#include "game/startup/Initialiser.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

namespace StartupTest {

struct TrackedEvent {
    Kelvarin::TrackerSdk sdk;
    std::string name;
};

class RecordingSink final : public Kelvarin::ITrackerSink {
public:
    // Keeps the SDK and the name; the parameters and the value are dropped.
    void OnEvent(Kelvarin::TrackerSdk sdk, const std::string& name, const std::vector<Kelvarin::TrackerParameter>&,
                 std::optional<double>) override {
        events.push_back({sdk, name});
    }
    // Counts over all SDKs: one name recorded for two SDKs gives 2.
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const TrackedEvent& e) { return e.name == name; }));
    }
    std::vector<TrackedEvent> events;
};

// 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t FixedNowTs = 1773144000;

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Rows of a table test start over on an empty folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove_all(entry.path());
        prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName);
        Game::GameData::GameData::Initialise(*prefs);
        Kelvarin::SaveController::UseDataFolder(folder.path);
        SetNow(FixedNowTs);
        // The clock reads nowTs on each call, so SetNow takes effect at once, even in the middle
        // of a test.
        Kelvarin::GameUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(nowTs)); });
        sink = std::make_shared<RecordingSink>();
        Kelvarin::GameTracker::AddSink(sink);
        runtime = std::make_unique<Engine::Runtime>();
    }
    void TearDown() override {
        // The runtime goes first, while the state its components may use is still in place.
        runtime.reset();
        ResetAll();
        Game::GameData::GameData::Reset();
        // GameData was initialised on this store, so it is reset before the store is destroyed.
        prefs.reset();
        // The clock captured this fixture and would otherwise point at a destroyed object.
        Kelvarin::GameUtil::SetClock({});
    }
    static void ResetAll() {
        Kelvarin::Initialiser::Reset();
        Kelvarin::GameLoading::Reset();
        Kelvarin::GameController::Reset();
        Kelvarin::Online::SocialSdk::Reset();
        Kelvarin::Online::OnlineServicesCore::Reset();
        Kelvarin::GameTracker::Reset();
        Kelvarin::SaveController::Reset();
    }
    void SetNow(std::int64_t ts) { nowTs = ts; }

    Kelvarin::Initialiser& CreateInitialiser(Kelvarin::InitialiserSetup setup = {}) {
        // A test that names its own config file keeps it; an empty path is redirected into the
        // temporary folder.
        if (setup.RemoteConfigFile.empty()) setup.RemoteConfigFile = folder / Kelvarin::Online::RemoteConfigService::FileName;
        Engine::GameObject& object = runtime->CreateObject("Initialiser");
        return object.AddComponent<Kelvarin::Initialiser>(std::move(setup));
    }

    // Runs frames until `done` holds, giving the worker threads real time between them.
    template <typename Done>
    bool FramesUntil(Done done, float frameSeconds = 1.0f / 60.0f) {
        // The limit is real time, while each frame advances the game by frameSeconds. At least one
        // frame runs before `done` is asked, and a timeout returns false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            runtime->Frame(frameSeconds);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Declared first and so destroyed last, after the preferences that live in it.
    PersistenceTest::TempDataFolder folder;
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<RecordingSink> sink;
    std::unique_ptr<Engine::Runtime> runtime;
    std::int64_t nowTs = 0;
};

}  // namespace StartupTest
