#pragma once
// A whole game, headless, on a fresh temporary data folder: what a player would start by running
// `strandfire --headless`. Frames are driven by hand; the shipped content is the content.
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/analytics/GameTracker.h"
#include "game/startup/GameContent.h"
#include "game/level/GameSettings.h"
#include "game/startup/GameBootstrap.h"
#include "engine/ui/Button.h"
#include "game/ui/UIController.h"
#include "game/ui/UIHouseAd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace Scenario {

// A test's name as a file name (parameterised tests carry a '/').
inline std::string FileSafe(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// A data folder that outlives several launches of the game within one test.
class DataFolder final {
public:
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("strandfire-scenario-" + std::to_string(::getpid()) + "-" + FileSafe(info->name()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    std::filesystem::path path;
};

// One launch of the game: content, runtime, bootstrap. Destroying it is quitting the game (the
// application is paused first, as the platform does at every end of a run).
class Launch final {
public:
    // `beforeStart` runs once the game is set up and before its first scene loads (a test's own
    // seams: an enemy factory, a weakened character).
    // `contentRoot`: the shipped content, or a test's own copy of it.
    // `configure`: the launch's own switches (what --no-ads, --dev or the phone's language set).
    explicit Launch(const std::filesystem::path& dataFolder, bool autoplay = false,
                    const std::function<void(Engine::Runtime&)>& beforeStart = {},
                    const std::filesystem::path& contentRoot = STRANDFIRE_DATA_DIR,
                    const std::function<void(Kelvarin::GameBootOptions&)>& configure = {})
        : content(contentRoot), report(Kelvarin::LoadGameContent(content)) {
        EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors.front());
        content.MakeCurrent();
        Kelvarin::GameTracker::Reset();
        Kelvarin::GameTracker::AddSink(
            std::make_shared<Kelvarin::JsonLinesTrackerSink>((dataFolder / "analytics.jsonl").string()));
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.seed = 7});
        Engine::AudioSystem::Get(*runtime).LoadRecipes(content.PathOf("Audio/Sounds.json").string());
        Kelvarin::GameBootOptions options;
        options.Content = &content;
        options.Settings = report.settings.get();
        options.DataFolder = dataFolder;
        options.Autoplay = autoplay;
        options.Deterministic = true;
        options.Progress = [this](const std::string& line) { progress.push_back(line); };
        if (configure) configure(options);
        game = std::make_unique<Kelvarin::GameBootstrap>(*runtime, std::move(options));
        if (beforeStart) beforeStart(*runtime);
        game->Start();
    }
    ~Launch() {
        runtime->SetApplicationPaused(true);
        game.reset();
        runtime.reset();
        Kelvarin::GameTracker::Reset();
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Runs frames of 1/60 s until `done` holds or `maxSeconds` of game time passed.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const float end = runtime->GetTime().time + maxSeconds;
        while (runtime->GetTime().time < end) {
            if (done()) return true;
            runtime->Frame(1.0f / 60.0f);
        }
        return done();
    }
    void RunSeconds(float seconds) { runtime->RunGameSeconds(seconds); }
    [[nodiscard]] bool Said(const std::string& line) const {
        return std::find(progress.begin(), progress.end(), line) != progress.end();
    }

    Engine::ContentLibrary content;
    Kelvarin::GameContentReport report;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Kelvarin::GameBootstrap> game;
    std::vector<std::string> progress;
};

// A copy of the shipped content that a test changes to set up its case (a harder level, ...);
// removed with the test.
class ContentCopy final {
public:
    ContentCopy() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("strandfire-content-" + std::to_string(::getpid()) + "-" + FileSafe(info->name()));
        std::filesystem::remove_all(root);
        std::filesystem::copy(STRANDFIRE_DATA_DIR, root, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() { std::filesystem::remove_all(root); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    // Replaces the first occurrence of `from` in the file (relative to the root); false if absent.
    bool Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::ifstream in(root / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        std::ofstream(root / file, std::ios::trunc) << text;
        return true;
    }

    // Every match of `pattern` between the first occurrence of `from` and the next occurrence of
    // `to` after it (or the end) becomes `replacement`; how many were replaced.
    int ReplaceAllBetween(const std::string& file, const std::string& from, const std::string& to,
                          const std::string& pattern, const std::string& replacement) const {
        std::ifstream in(root / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t begin = text.find(from);
        if (begin == std::string::npos) return 0;
        size_t end = text.find(to, begin + from.size());
        if (end == std::string::npos) end = text.size();
        std::string region = text.substr(begin, end - begin);
        const std::regex re(pattern);
        const auto count = std::distance(std::sregex_iterator(region.begin(), region.end(), re), std::sregex_iterator());
        region = std::regex_replace(region, re, replacement);
        text.replace(begin, end - begin, region);
        std::ofstream(root / file, std::ios::trunc) << text;
        return static_cast<int>(count);
    }

    std::filesystem::path root;
};

// The house-ad network of the data folder (ad_network.json): by default one that answers at once,
// always fills and lets its ads be closed at once, so a test's rewarded ads and interstitials show.
inline void WriteAdNetwork(const std::filesystem::path& dataFolder,
                           const nlohmann::json& settings = {{"initLatencySeconds", 0}, {"loadLatencySeconds", 0},
                                                             {"fillRate", 1}, {"failureRate", 0},
                                                             {"countdownSeconds", {{"interstitial", 0}, {"rewarded", 0}}}}) {
    std::ofstream(dataFolder / "ad_network.json", std::ios::trunc) << settings.dump();
}

// The house-ad page when it is displayed; null otherwise.
inline Kelvarin::UIHouseAd* DisplayedHouseAd() {
    const Kelvarin::UIController* pages = Kelvarin::UIController::TryInstance();
    auto* ad = pages != nullptr ? pages->GetPage<Kelvarin::UIHouseAd>() : nullptr;
    return ad != nullptr && ad->IsPageDisplayed() ? ad : nullptr;
}

// Waits (in frames: the game may be paused under the ad) for the house ad to open and to allow
// closing, then presses its close button as a player would; false when that did not happen.
inline bool CloseHouseAd(Launch& game, int maxFrames = 60 * 30) {
    for (int i = 0; i < maxFrames; ++i) {
        Kelvarin::UIHouseAd* ad = DisplayedHouseAd();
        if (ad != nullptr && ad->GetCloseButton() != nullptr && ad->GetCloseButton()->Click()) {
            for (int j = 0; j < 60 && DisplayedHouseAd() != nullptr; ++j) game.runtime->Frame(1.0f / 60.0f);
            return DisplayedHouseAd() == nullptr;
        }
        game.runtime->Frame(1.0f / 60.0f);
    }
    return false;
}

// The analytics event names written to the data folder's analytics.jsonl, in order.
inline std::vector<std::string> AnalyticsNames(const std::filesystem::path& dataFolder) {
    std::vector<std::string> names;
    std::ifstream in(dataFolder / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("sdk", "") == "analytics") names.push_back(json.value("name", ""));
    }
    return names;
}

}  // namespace Scenario
