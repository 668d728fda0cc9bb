#pragma once
// The first scene's object: applies the screen settings, creates the supporting modules, starts
// the outside services (remote configuration, social SDK, online-services core), keeps the
// first-open bookkeeping and the play-time marks, starts loading the game scene, and saves when
// the application is paused. It lives for the whole run (kept across scene loads).
//
// Remote configuration: the four ad-pacing keys get their defaults, a fetch of the stand-in
// service, activation, and each value is written into the ad manager on the main thread. Any
// failure is logged and leaves the ad manager's own values; nothing is retried in a launch.
//
// Start-up wiring binds the game data store (GameData::Initialise) before this object is created.
#include "engine/core/Behaviour.h"
#include "game/analytics/PlayTimeMarks.h"
#include "game/level/WuJinSaveData.h"
#include "game/online/RemoteConfigService.h"
#include "game/startup/InitModule.h"
#include "game/startup/ScreenSettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace Kelvarin {

struct InitialiserSetup {
    ProjectInitSettings InitSettings;
    ScreenSettings Screen;
    // The remote configuration stand-in's file (remote_config.json in the data folder).
    std::filesystem::path RemoteConfigFile;
    Online::DependencyStatus RemoteDependencies = Online::DependencyStatus::Available;
    // The remote configuration answers at once instead of from a worker (deterministic runs).
    bool RemoteSynchronous = false;
    // The social SDK's app identity used when it initialises on resume.
    std::string SocialAppIdentity = "strandfire";
    // Makes sure the localisation manager exists, before the first frame.
    std::function<void()> EnsureLocalisation;
    // A developer build (--dev): only then does the stored debug flag open the debug panel.
    bool DevMode = false;
};

class Initialiser final : public Engine::Behaviour {
public:
    static constexpr const char* Environment = "production";
    static constexpr std::array<int, 8> PlayTimeKeys = PlayTimeMarks::MarksSeconds;

    // The remote keys with their defaults; "TimeBetweenAdsOfRew" has none (the ad manager's 30).
    static constexpr const char* TimeBetweenAdsKey = "TimeBetweenAds";
    static constexpr const char* InterProtectionLevelKey = "InterProtectionLevel";
    static constexpr const char* CollapsibleProtectionLevelKey = "CollapsibleProtectionLevel";
    static constexpr const char* TimeBetweenAdsOfRewKey = "TimeBetweenAdsOfRew";
    [[nodiscard]] static std::map<std::string, std::int64_t> DefaultConfigs();

    explicit Initialiser(InitialiserSetup initialiserSetup);
    ~Initialiser() override;

    // True when a core or init module has exactly type T.
    template <typename T>
    [[nodiscard]] static bool IsModuleInitialised() {
        return IsModuleInitialised(typeid(T));
    }
    [[nodiscard]] static bool IsModuleInitialised(const std::type_info& type);

    // --- class-wide state
    [[nodiscard]] static bool IsInititalized() { return isInititalized; }
    [[nodiscard]] static bool IsStartInitialized() { return isStartInitialized; }
    [[nodiscard]] static bool IsNeedUploadTime() { return isNeedUploadTime; }
    // Calendar days (UTC) since the first open; -1 until computed.
    [[nodiscard]] static int GameDayIndex() { return gameDayIndex; }
    // Whole 24-hour periods since the first open; -1 until computed.
    [[nodiscard]] static int RealGameDayIndex() { return realGameDayIndex; }
    [[nodiscard]] static Initialiser* Instance() { return self.Get(); }

    // What the endless mode reports at a pause: the run to store, or none when no endless level
    // is loaded or its gameplay is not active. Set by the level flow when it is wired in.
    using EndlessRunSource = std::function<std::optional<LevelSystem::WuJinSaveData>()>;
    static void SetEndlessRunSource(EndlessRunSource source) { endlessRunSource = std::move(source); }

    // Raised when the game data asks for the debug panel at start-up (the panel subscribes).
    static inline Engine::Event<> OnDebugPanelRequested;

    // The remote values known so far (defaults until a fetch is activated).
    [[nodiscard]] const std::map<std::string, std::int64_t>& Configs() const { return configs; }
    // The service handle, set once a fetch completed successfully.
    [[nodiscard]] const Online::RemoteConfigService* RemoteConfig() const { return remoteConfig; }
    [[nodiscard]] const PlayTimeMarks* Marks() const { return marks ? &*marks : nullptr; }

    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void ApplyScreenSettings() const;
    void CreateModules();
    void StartRemoteConfig();
    void OnDefaultsRegistered();
    void OnFetchComplete(const Online::FetchTask& task);
    void OnActivated();
    void StartSocialSdk();
    void FirstOpenBookkeeping();
    void SaveOnPause();

    InitialiserSetup setup;
    std::unique_ptr<Online::RemoteConfigService> service;
    const Online::RemoteConfigService* remoteConfig = nullptr;
    std::map<std::string, std::int64_t> configs;
    std::optional<PlayTimeMarks> marks;

    static inline bool isInititalized = false;
    static inline bool isStartInitialized = false;
    static inline bool isNeedUploadTime = true;
    static inline int gameDayIndex = -1;
    static inline int realGameDayIndex = -1;
    static inline Engine::Ref<Initialiser> self;
    static inline const ProjectInitSettings* initSettings = nullptr;
    static inline EndlessRunSource endlessRunSource;
};

}  // namespace Kelvarin
