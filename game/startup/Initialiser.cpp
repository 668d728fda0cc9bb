/*
 * Brings the game up from its first object and puts its state on disk when the application pauses.
 * Awake does the one-time set-up, then starts remote configuration, the social SDK and the
 * first-open bookkeeping; Start begins loading the game scene and the online services. Remote
 * configuration is a chain of callbacks, each starting the next: dependencies, defaults, fetch,
 * activation, then the ad manager's setters. Class-wide flags keep one-time steps from running
 * twice, while the settings and the service belong to the instance.
 */
#include "game/startup/Initialiser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/ads/AdManager.h"
#include "game/analytics/GameTracker.h"
#include "game/online/OnlineServicesCore.h"
#include "game/online/SocialSdk.h"
#include "game/persistence/GameData.h"
#include "game/persistence/GameUtil.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameController.h"
#include "game/startup/GameLoading.h"

#include <charconv>
#include <chrono>

namespace Kelvarin {

namespace {

constexpr const char* SocialInitEvent = "Facebook init successful~";
constexpr const char* NextDayReturnEvent = "fb_mobile_add_to_wishlist";
constexpr const char* ResumeLocale = "en_US";

using Game::GameData::GameData;

// Accepts the text only when the whole of it is one number: "30" gives 30, while "30s" stops
// before the end and gives nothing, as do an empty text, a leading space or plus sign, and a value
// too large for 64 bits.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void LogSocialInit() {
    Online::SocialSdk::ActivateApp();
    GameTracker::TrackerForFb(SocialInitEvent);
}

}  // namespace

// TimeBetweenAdsOfRewKey has no entry here, so Configs() lacks that key until an activated value
// supplies it.
std::map<std::string, std::int64_t> Initialiser::DefaultConfigs() {
    return {{TimeBetweenAdsKey, Game::AD::AdManager::DefaultTimeBetweenAds},
            {InterProtectionLevelKey, Game::AD::AdManager::DefaultInterProtectionLevel},
            {CollapsibleProtectionLevelKey, Game::AD::AdManager::DefaultCollapsibleProtectionLevel}};
}

Initialiser::Initialiser(InitialiserSetup initialiserSetup) : setup(std::move(initialiserSetup)), configs(DefaultConfigs()) {}

Initialiser::~Initialiser() = default;

// Looks in the configured lists, not at what has been created: during CreateModules a module
// further down the list already counts. The match is on the exact dynamic type, so asking for a
// base class finds nothing.
bool Initialiser::IsModuleInitialised(const std::type_info& type) {
    if (initSettings == nullptr) return false;
    for (const auto* list : {&initSettings->CoreModules, &initSettings->InitModules}) {
        for (const auto& module : *list) {
            // Named first: clang warns of side effects in a typeid operand that dereferences.
            if (const InitModule* m = module.get(); m != nullptr && typeid(*m) == type) return true;
        }
    }
    return false;
}

void Initialiser::Reset() {
    isInititalized = false;
    isStartInitialized = false;
    isNeedUploadTime = true;
    gameDayIndex = -1;
    realGameDayIndex = -1;
    self.Reset();
    initSettings = nullptr;
    endlessRunSource = {};
    OnDebugPanelRequested.Clear();
}

void Initialiser::Awake() {
    ApplyScreenSettings();
    // The flag, the settings pointer and the instance are set before CreateModules, so a module
    // can already use Instance() and IsModuleInitialised() while it creates its components. The
    // steps after this block run on every Awake.
    if (!isInititalized) {
        isInititalized = true;
        initSettings = &setup.InitSettings;
        self = Engine::Ref<Initialiser>(this);
        GetRuntime().DontDestroyOnLoad(GetGameObject());
        CreateModules();
    }
    // A player's build never opens the panel, whatever a store left on the device says.
    if (setup.DevMode && GameData::isOpenDebug.Value()) {
        Engine::Log::Info("[Initialiser]: the debug panel is switched on");
        OnDebugPanelRequested.Raise();
    }
    StartRemoteConfig();
    StartSocialSdk();
    FirstOpenBookkeeping();
}

void Initialiser::ApplyScreenSettings() const {
    // Headless runs have no application (or no display): nothing to set.
    Engine::Application* app = Engine::Application::TryCurrent();
    if (app == nullptr) return;
    app->SetSleepTimeout(setup.Screen.SleepTimeout);
    app->SetTargetFrameRate(setup.Screen.TargetFrameRate(app->DisplayRefreshRate()));
}

void Initialiser::CreateModules() {
    // Empty entries are allowed in both lists and are skipped.
    for (auto& module : setup.InitSettings.CoreModules) {
        if (module) module->CreateComponent(*this);
    }
    for (auto& module : setup.InitSettings.InitModules) {
        if (module) module->CreateComponent(*this);
    }
}

// ---------------------------------------------------------------- remote configuration

void Initialiser::StartRemoteConfig() {
    Online::MainThreadQueue& queue = Online::MainThreadQueue::Of(GetRuntime());
    service = std::make_unique<Online::RemoteConfigService>(
        Online::RemoteConfigOptions{.File = setup.RemoteConfigFile,
                                    .Dependencies = setup.RemoteDependencies,
                                    .Synchronous = setup.RemoteSynchronous},
        queue.GetPoster());
    Online::RemoteConfigService* remote = service.get();
    // The callbacks hold this reference and test it before use, because an answer may arrive after
    // the object is gone. The raw service pointer is good enough for the worker continuation,
    // since the service joins its workers before it is destroyed.
    const Engine::Ref<Initialiser> owner(this);
    // This continuation runs on a worker thread: it only logs and starts the next call.
    remote->CheckAndFixDependenciesAsync([remote, owner](Online::DependencyStatus status) {
        if (status != Online::DependencyStatus::Available) {
            Engine::Log::ErrorF("[Remote Config]: Could not resolve all dependencies: {}", Online::ToString(status));
            return;
        }
        Engine::Log::Info("[Remote Config]: dependencies are available");
        Engine::Log::Info("InitCofigs~~~~");
        remote->SetDefaultsAsync(DefaultConfigs(), [owner] {
            if (Initialiser* i = owner.Get()) i->OnDefaultsRegistered();
        });
    });
}

void Initialiser::OnDefaultsRegistered() {
    const Engine::Ref<Initialiser> owner(this);
    service->FetchAsync(std::chrono::seconds(0), [owner](Online::FetchTask task) {
        if (Initialiser* i = owner.Get()) i->OnFetchComplete(task);
    });
}

void Initialiser::OnFetchComplete(const Online::FetchTask& task) {
    if (!task.IsCompleted) {
        Engine::Log::Error("Retrieval hasn't finished.");
        return;
    }
    // A completed task only means the fetch has ended; whether it worked is a separate status. On
    // failure the chain stops here, so remoteConfig stays null and configs keeps its defaults.
    const Online::LastFetchStatus status = service->GetLastFetchStatus();
    if (status != Online::LastFetchStatus::Success) {
        if (const std::string reason = service->LastFetchError(); !reason.empty()) {
            Engine::Log::ErrorF("[Remote Config]: {}", reason);
        }
        Engine::Log::ErrorF("{0} was unsuccessful\n{1}: {2}", "FetchComplete", "LastFetchStatus",
                            Online::ToString(status));
        return;
    }
    // Set before activation has finished, so a non-null RemoteConfig() tells of a successful
    // fetch, not that configs already holds the new values.
    remoteConfig = service.get();
    const Engine::Ref<Initialiser> owner(this);
    service->ActivateAsync([owner](bool /*changed*/) {
        if (Initialiser* i = owner.Get()) i->OnActivated();
    });
}

void Initialiser::OnActivated() {
    Game::AD::AdManager& ads = Game::AD::AdManager::Instance();
    for (const auto& [key, text] : service->AllValues()) {
        Engine::Log::Info("after remoteConfigAllValue:" + key + "," + text);
        const bool known = key == TimeBetweenAdsKey || key == InterProtectionLevelKey ||
                           key == CollapsibleProtectionLevelKey || key == TimeBetweenAdsOfRewKey;
        // Other keys are logged and ignored; past this line only the four ad keys remain, which is
        // why the last else below can only be TimeBetweenAdsOfRewKey.
        if (!known) continue;
        const std::optional<std::int64_t> value = ParseWholeNumber(text);
        if (!value) {
            // The contains check matters: indexing configs for a key without a default would
            // insert a zero. One unreadable value does not stop the others from being applied.
            Engine::Log::ErrorF("[Remote Config]: '{}' is not a whole number ({}); keeping {}", key, text,
                                configs.contains(key) ? std::to_string(configs[key]) : std::string("the ad manager's value"));
            continue;
        }
        // A fetched "TimeBetweenAds" of "45" ends up as 45 both in configs and in the ad manager.
        configs[key] = *value;
        const int number = static_cast<int>(*value);
        if (key == TimeBetweenAdsKey) {
            ads.SetTimeBetweenAds(number);
        } else if (key == InterProtectionLevelKey) {
            ads.SetInterProtectionLevel(number);
        } else if (key == CollapsibleProtectionLevelKey) {
            ads.SetCollapsibleProtectionLevel(number);
        } else {
            ads.SetTimeBetweenAdsOfRew(number);
        }
    }
}

// ---------------------------------------------------------------- social SDK, bookkeeping

void Initialiser::StartSocialSdk() {
    // Both branches end in LogSocialInit, so the activation and the event happen whether or not
    // the SDK was already running.
    if (!Online::SocialSdk::IsInitialized()) {
        Online::SocialSdk::Init(LogSocialInit);
    } else {
        LogSocialInit();
    }
}

void Initialiser::FirstOpenBookkeeping() {
    // Zero in either stored value means not recorded yet, so later launches keep the first one's
    // time and day.
    if (GameData::firstOpenTime.Value() == 0) GameData::firstOpenTime.SetValue(GameUtil::GetTs());
    const int today = GameUtil::GetDayIndex();
    if (GameData::firstOpenDayIndex.Value() == 0) GameData::firstOpenDayIndex.SetValue(today);
    // With a first open on day 100, days 100 to 102 give 0 to 2 and keep the play-time upload on;
    // day 103 gives 3 and turns it off.
    gameDayIndex = today - GameData::firstOpenDayIndex.Value();
    if (gameDayIndex > 2) isNeedUploadTime = false;
    realGameDayIndex = GameUtil::RealDay();

    // The two day counts can differ: a first open at 23:00 UTC and a launch at 01:00 give calendar
    // day 1 but real day 0, so nothing is sent yet. The stored flag limits the event to one
    // sending across launches, and a player with no launch during real day 1 never triggers it.
    if (realGameDayIndex == 1 && !GameData::isSendCiLiuToFb.Value()) {
        GameData::isSendCiLiuToFb.SetValue(true);
        GameTracker::TrackerForFb(NextDayReturnEvent);
    }
    if (isNeedUploadTime) marks.emplace(gameDayIndex, realGameDayIndex);
}

// ---------------------------------------------------------------- frame, pause, end

void Initialiser::Start() {
    if (setup.EnsureLocalisation) setup.EnsureLocalisation();
    // OnDestroy leaves this flag set, so another initialiser in the same process does not load the
    // game scene again until Reset. The online services below are started on each Start.
    if (!isStartInitialized) {
        isStartInitialized = true;
        GameLoading::LoadGameScene();
    }
    Online::OnlineServicesCore::InitializeAsync(
        Environment, Online::MainThreadQueue::Of(GetRuntime()).GetPoster(), [](const Online::OnlineServicesResult& r) {
            if (r.Succeeded) {
                Engine::Log::InfoF("[Online Services]: initialised, environment \"{}\"", r.Environment);
            } else {
                Engine::Log::ErrorF("[Online Services]: initialisation failed (environment \"{}\"): {}", r.Environment,
                                    r.Error);
            }
        });
}

void Initialiser::Update() {
    // Unscaled time, so slowing or stopping the game clock does not hold back the play-time marks.
    // There are no marks once the upload period is over.
    if (isNeedUploadTime && marks) marks->Advance(Engine::Time::UnscaledDeltaTime());
}

void Initialiser::OnApplicationPause(bool paused) {
    if (paused) {
        SaveOnPause();
        return;
    }
    if (!Online::SocialSdk::IsInitialized()) {
        // Initialising on resume only activates the app; the event sent by LogSocialInit at
        // start-up is not sent from here.
        Online::SocialSdk::Init([] { Online::SocialSdk::ActivateApp(); }, setup.SocialAppIdentity, ResumeLocale);
    } else {
        Online::SocialSdk::ActivateApp();
    }
}

void Initialiser::SaveOnPause() {
    Engine::Log::Info("游戏已关闭");
    // The run first: storing it pays its coins into the wallet, which the save below then holds.
    if (endlessRunSource && GameController::IsGameActive()) {
        // When the source reports no run, the one stored earlier is left as it is.
        if (std::optional<LevelSystem::WuJinSaveData> run = endlessRunSource()) {
            GameData::wuJinLevelSaveData.SetValue(std::move(run));
        }
    }
    SaveController::Save(true);
    // Every end of the run (window closed, SIGTERM, time or frame limit) pauses first, and a
    // paused phone app may be killed without another call: the write started here must reach the
    // disk before the pause returns. It is one small file written off a ready snapshot.
    SaveController::WaitForPendingSave();
}

void Initialiser::OnDestroy() {
    isInititalized = false;
    // initSettings points into this object's own setup, so it must be cleared before the object
    // goes. An instance that is not the registered one leaves both pointers alone.
    if (self.Get() == this) {
        self.Reset();
        initSettings = nullptr;
    }
    SaveController::WaitForPendingSave();
    // The service joins its workers; anything they posted is dropped with the owner gone.
    service.reset();
}

}  // namespace Kelvarin
