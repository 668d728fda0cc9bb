/*
 * Assembles the game: it clears static state, registers the startup and game scenes, creates their
 * objects and fills the callback tables through which controllers, level flow and pages call each
 * other. The constructor prepares preferences, language and settings, and Start asks for the first
 * scene. Building the game scene wires the tables first and adds the game controller near the end;
 * the pages come later, when the links for them are called. Most callbacks look up the character,
 * the page stack or a page at the moment they run, because these do not exist yet while the tables
 * are filled, and they do nothing or give a fallback when the lookup fails.
 */
#include "game/startup/GameBootstrap.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/buffs/AbstractChestBehavior.h"
#include "game/buffs/BufferChoiceController.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CameraController.h"
#include "game/character/CameraSettings.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/CharactersController.h"
#include "game/character/Control.h"
#include "game/character/GunFactory.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/Joystick.h"
#include "game/character/WeaponUpgrade.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponsController.h"
#include "game/core/Link.h"
#include "game/core/FloatingTextController.h"
#include "game/core/GraphicsSettings.h"
#include "game/core/ParticlesController.h"
#include "game/core/Vibration.h"
#include "game/enemies/BalanceController.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyFactory.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/NavMeshController.h"
#include "game/level/WeaponCardDropBehaviour.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/online/OnlineServicesCore.h"
#include "game/online/SocialSdk.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/persistence/EconomyDatabases.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/GameData.h"
#include "game/persistence/PrefsSettings.h"
#include "game/persistence/SaveController.h"
#include "game/startup/GameAutoplay.h"
#include "game/startup/GameController.h"
#include "game/startup/GameLoading.h"
#include "game/startup/LoadingGraphics.h"
#include "game/startup/WireTutorials.h"
#include "game/ui/PageLayout.h"
#include "game/startup/Initialiser.h"
#include "game/startup/WireLanguage.h"
#include "game/startup/WireMainMenu.h"
#include "game/startup/WireUpgradePages.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/UICharacterSuggestion.h"
#include "game/ui/UIComplete.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kelvarin {
namespace {

// Scene names serve as keys: RegisterScenes files the builders under them, and Start passes the
// same constants to GameLoading and LoadScene. A name typed by hand in one of those places could
// drift from the others.
constexpr const char* StartupScene = "Init";
constexpr const char* GameScene = "Game";
constexpr const char* MenuMusic = "menu";
// Light on every hit, strong on death.
constexpr int HitVibrationMilliseconds = 25;
constexpr float HitVibrationStrength = 0.35f;
constexpr int DeathVibrationMilliseconds = 300;
constexpr float DeathVibrationStrength = 1.0f;
constexpr const char* CharacterHitSound = "characterHit";
constexpr const char* UpgradeSound = "upgrade";

// The player's settings of the settings panel, stored in the preferences.
PrefsSettings& UserSettings() {
    // Built on the first call with these defaults and kept until the process ends, so it outlives
    // any one GameBootstrap. ResetClassWideState does not touch it; each constructor calls Init on
    // it again with its own preferences.
    static PrefsSettings settings({{PrefsSettings::Key::Vibration, true},
                                   {PrefsSettings::Key::Volume, 1.0f},
                                   {PrefsSettings::Key::Music, 1.0f},
                                   {PrefsSettings::Key::Language, std::string()}});
    return settings;
}

// The buff table lives on the game controller's object; before it exists nothing is granted.
void ApplyBuffer(const Buffer::PlayerBuffer& grant) {
    if (Buffer::BufferManager* buffs = Buffer::BufferManager::Instance()) buffs->ApplyBuffer(grant);
}

// Without a buff manager the answer is false, so a character that asks about a buff before the
// game scene has its controllers is treated as having none.
bool HasBuffer(Buffer::BufferType type) {
    const Buffer::BufferManager* buffs = Buffer::BufferManager::Instance();
    return buffs != nullptr && buffs->HasBuffer(type);
}

// Class-wide state outlives a GameBootstrap, so it is cleared at both ends: in the constructor
// before anything is set up, and in the destructor. Without this a second game in the same process
// would begin with the instances and progress of the first. A class that gains static state of
// this kind needs its reset added here.
void ResetClassWideState() {
    LevelSystem::LevelController::Reset();
    LevelSystem::ActiveRoom::Reset();
    LevelSystem::NavMeshController::ResetAll();
    GameController::Reset();
    GameLoading::Reset();
    Initialiser::Reset();
    UIMainMenu::Reset();
    UIGame::Reset();
    UIComplete::Reset();
    UIGameOver::Reset();
    UIEndlessGameOver::Reset();
    UICharacterSuggestion::Reset();
    UIGamepadButton::Reset();
    Online::OnlineServicesCore::Reset();
    Online::SocialSdk::Reset();
    Game::Language::MultiLanguageManager::DestroyInstance();
    SaveController::Reset();
    Game::GameData::GameData::Reset();
    Strandfire::CameraController::Reset();
    Strandfire::CharacterBehaviour::ResetStatics();
    CurrenciesController::Reset();
    ExperienceController::Reset();
    FloatingTextController::Reset();
    ParticlesController::Reset();
    Strandfire::BaseEnemyBehavior::ResetStatics();
    LevelSystem::WeaponCardDropBehaviour::ResetStatics();
    Strandfire::BalanceController::ResetAll();
    Strandfire::EnemyController::ResetAll();
    Buffer::BufferChoiceController::Reset();
    Buffer::AbstractChestBehavior::ResetStatics();
}

}  // namespace

// The steps build on each other. The reset comes first, since it would wipe the game data,
// language and settings configured further down. The preferences are opened before the game data
// and the user settings that receive them, and the language is configured after the user settings
// because it reads the stored pick from them. Scenes are merely registered; nothing is loaded
// before Start. The body reads `options`, because `bootOptions` has been moved from by then.
GameBootstrap::GameBootstrap(Engine::Runtime& owner, GameBootOptions bootOptions)
    : runtime(owner), options(std::move(bootOptions)) {
    // Both are dereferenced further down, and again in callbacks that run much later, without
    // another check, so a missing one has to stop here.
    ENGINE_ASSERT(options.Content != nullptr && options.Settings != nullptr, "the game needs its content");
    ResetClassWideState();
    // Room slots become the enemies of the database (a test may put its own in before Start).
    Strandfire::EnemyFactory::Install();
    // The file lies in the data folder of the options, as the saves and the remote config do, so
    // games started with different folders keep their stored data apart.
    preferences = std::make_unique<Engine::Preferences>(options.DataFolder / Engine::Preferences::FileName);
    Game::GameData::GameData::Initialise(*preferences);
    UserSettings().Init(*preferences);
    SaveController::UseDataFolder(options.DataFolder);

    Game::Language::LanguageSetup language;
    // With no locale source given, a function returning "en" takes its place. Device detection
    // then gives the same result on every machine, whatever language that machine is set to.
    std::function<std::string()> locale = options.DeviceLocale;
    if (!locale) locale = [] { return std::string("en"); };
    language.Device = Game::Language::DeviceLanguage::FromLocale(locale);
    language.Texts = &options.Content->Texts();
    // When the locale is to win over the player's pick, Chosen stays at its default and the stored
    // pick is not passed on. The preference itself is not changed, so a later start without the
    // option finds it again.
    if (!options.LocaleOverridesPick) language.Chosen = UserSettings().Get<std::string>(PrefsSettings::Key::Language);
    Game::Language::MultiLanguageManager::Configure(std::move(language));

    GameController::SetSettings(options.Settings);
    RegisterScenes();
}

// A save still being written is waited for before the reset, which clears SaveController and
// GameData too. The members are destroyed after this body, so the preferences still exist while
// the class-wide state is being reset.
GameBootstrap::~GameBootstrap() {
    SaveController::WaitForPendingSave();
    ResetClassWideState();
}

// Without a Progress callback the line is dropped, so callers report freely and need no check of
// their own.
void GameBootstrap::Report(const std::string& line) const {
    if (options.Progress) options.Progress(line);
}

// The list is constant and has no entries: no link is declared as one that may stay empty. It is
// returned by reference, which the static storage keeps valid.
const std::vector<std::string>& GameBootstrap::UnbuiltLinks() {
    static const std::vector<std::string> unbuilt;
    return unbuilt;
}

// Called whenever a level has been built, but the flag lets only the first call through. By that
// moment the scene's links should have been filled, so whatever is still empty is kept in
// emptyLinksAtStart and logged. An empty link is an error in the log and does not stop the game.
void GameBootstrap::CheckWiring() {
    if (wiringChecked) return;
    wiringChecked = true;
    emptyLinksAtStart = LinkBase::EmptyLinks();
    for (const std::string& link : emptyLinksAtStart) {
        Engine::Log::ErrorF("[Wiring]: {} is not connected after start-up", link);
    }
}

// The navigation setting and the scene order are in place before the first scene is asked for, so
// whatever that scene builds already finds them. With Deterministic on, navigation waits for its
// builds, and results do not depend on how fast background work finishes.
void GameBootstrap::Start() {
    Engine::NavigationWorld::For(runtime).SetWaitForBuilds(options.Deterministic);
    GameLoading::SetSceneOrder({StartupScene, GameScene});
    runtime.LoadScene(StartupScene);
}

// The builders hold `this`, so the runtime must not build either scene once this object is gone.
// They ignore the scene argument because they create their objects through the runtime.
void GameBootstrap::RegisterScenes() {
    runtime.RegisterScene(StartupScene, [this](Engine::Scene&) { BuildStartupScene(); });
    runtime.RegisterScene(GameScene, [this](Engine::Scene&) { BuildGameScene(); });
}

// The Initialiser is added last, so the ads and the loading screen are already there when it joins
// the scene.
void GameBootstrap::BuildStartupScene() {
    CreateAds();

    CreateLoadingScreen();

    InitialiserSetup setup;
    setup.RemoteConfigFile = options.DataFolder / "remote_config.json";
    // The same option that makes navigation wait in Start makes the remote config load
    // synchronously here, so a deterministic run does not depend on when an answer arrives.
    setup.RemoteSynchronous = options.Deterministic;
    setup.DevMode = options.DevMode;
    // The call is made for its side effect, bringing the language manager's instance into being,
    // and the result is dropped on purpose. The constructor has already configured the languages
    // by then.
    setup.EnsureLocalisation = [] { (void)Game::Language::MultiLanguageManager::Instance(); };
    Engine::GameObject& init = runtime.CreateObject("Initialiser");
    init.AddComponent<Initialiser>(std::move(setup));
}

// The JSON file holds both the layout and the names of the two parts the screen drives, its
// background and its message. If the file or its layout cannot be built, the game starts without a
// loading screen. If just a part is not found, the screen is still made and the error names what
// is lacking.
void GameBootstrap::CreateLoadingScreen() {
    constexpr std::string_view prefix = "[Loading]";
    const auto description = PageLayout::LoadDescription(options.Content->PathOf("UI/Pages/Loading.json").string(), prefix);
    // One null check covers both failures, an unreadable file and a layout that did not build.
    // Past it, `description` is known to hold a value, which the lookups below rely on.
    Engine::GameObject* root = description ? PageLayout::BuildLayout(*description, "layout", nullptr, prefix) : nullptr;
    if (root == nullptr) return;  // logged by the layout
    std::vector<std::string> missing;
    auto* background = PageLayout::FindComponent<Engine::Image>(*root, description->value("background", ""), missing);
    auto* message = PageLayout::FindComponent<Engine::Text>(*root, description->value("message", ""), missing);
    for (const std::string& part : missing) Engine::Log::ErrorF("{}: the loading screen has no {}", prefix, part);
    // It keeps itself across the scene load, over the game scene until the first room is built.
    root->AddComponent<LoadingGraphics>(root->GetComponent<Engine::Canvas>(), background, message);
}

// The order matters. The level links are set before the controllers are added, so a controller
// that uses one while being created finds it filled. The sibling controllers come before the pages
// and tutorials are wired, and GameController comes after all of these because it looks its
// siblings up on this same object. A new controller belongs above GameController.
void GameBootstrap::BuildGameScene() {
    // The engine's main camera, tilted over the start of the room until the camera controller's
    // virtual cameras have a character to follow.
    Engine::GameObject& cameraObject = runtime.CreateObject("Main Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.FieldOfView = 50.0f;
    camera.ClearColor = Engine::Color::FromHex("#1B1F2A");
    // The camera stands 22 up and 9 behind the origin and looks at a floor point 9 ahead. That is
    // 18 along and 22 down, a view tilted about 51 degrees below the horizontal.
    cameraObject.GetTransform().SetPosition({0.0f, 22.0f, -9.0f});
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 9.0f});
    cameraObject.AddComponent<Strandfire::CameraController>(Strandfire::CameraSettings::Load(*options.Content));
    GraphicsSettings::Load(*options.Content).ApplyTo(Engine::RenderWorld::Of(runtime));

    WireLevelFlow();
    // The game controller opens the save system as it is created; the pages read it.
    Engine::GameObject& controller = runtime.CreateObject("GameController");
    // The subsystem controllers sit beside the game controller, which finds them by slot.
    controller.AddComponent<Upgrades::UpgradesController>();
    controller.AddComponent<Strandfire::WeaponsController>();
    controller.AddComponent<Strandfire::CharactersController>();
    controller.AddComponent<CurrenciesController>();
    controller.AddComponent<ExperienceController>();
    controller.AddComponent<FloatingTextController>();
    // The particle looks the game plays by name (checked with the content).
    controller.AddComponent<ParticlesController>().particlesFolder = options.Content->PathOf("Particles").string();
    controller.AddComponent<Strandfire::EnemyController>();
    controller.AddComponent<Strandfire::BalanceController>();
    controller.AddComponent<Buffer::BufferManager>();
    WirePages();
    WireTutorials(controller, *options.Content);
    controller.AddComponent<GameController>();
    // Created after the game controller. The joystick and page callbacks test `autoplay` when they
    // run, so without this option they simply skip the pilot. The endless choice is set before the
    // pilot object is made.
    if (options.Autoplay) {
        autoplay = std::make_unique<GameAutoplay>(runtime, [this](const std::string& line) { Report(line); });
        autoplay->SetEndless(options.AutoplayEndless);
        autoplay->CreatePilot();
    }
}

// Two tables join the game controller and the level flow. GameControllerLinks carries calls from
// GameController down to levels, pages, camera and music; LevelHooks carries calls from
// LevelController back up, to GameController among others. The singletons are fetched inside the
// callbacks rather than captured here, because the character and the pages come into being later.
void GameBootstrap::WireLevelFlow() {
    using LevelSystem::LevelController;
    // One `refresh` flag drives all three optional arguments of Equip. Without a character the
    // call does nothing and the choice is not lost: SetUpCharacter equips the current weapon as
    // soon as a character exists.
    Strandfire::WeaponsController::Links().SetGun = [](const Strandfire::WeaponData& weapon, bool refresh) {
        if (auto* character = Strandfire::CharacterBehaviour::Instance()) {
            (void)Strandfire::GunFactory::Equip(*character, weapon, refresh, refresh, refresh);
        }
    };
    Strandfire::WeaponsController::Links().PlayUpgradeSound = [this] { Engine::AudioSystem::Get(runtime).Play(UpgradeSound); };
    Strandfire::CharactersController::Links().PlayUpgradeSound = [this] { Engine::AudioSystem::Get(runtime).Play(UpgradeSound); };
    Strandfire::WeaponsController::Links().PlayGrunt = [] {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        if (Strandfire::CharacterGraphics* graphics = character != nullptr ? character->Graphics() : nullptr) graphics->PlayGrunt();
    };
    // The enemies measure themselves against the gun in the hands, else against what the upgrades give it.
    Strandfire::EnemyController::Links().GetPlayerGunDamage = [] {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        const Strandfire::BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
        return gun != nullptr ? gun->Damage() : Strandfire::WeaponsController::GetTotalDamage();
    };
    Strandfire::BalanceController::Links().GetMainCanvas = []() -> Engine::Transform* {
        UIController* pages = UIController::TryInstance();
        return pages != nullptr ? &pages->GetTransform() : nullptr;
    };
    Strandfire::CharactersController::SetExperienceLevelSource([] { return ExperienceController::CurrentExperienceLevel(); });
    Strandfire::WeaponsController::Links().RegisterCardDrop = [](const std::string& cardTemplate) {
        LevelSystem::Drop::RegisterCardDrop(cardTemplate);
    };
    // An unknown weapon type gives the default look. A known weapon whose rarity has no data keeps
    // its title and goes with the default colour.
    LevelSystem::WeaponCardDropBehaviour::SetCardLookSource([](Strandfire::WeaponType type) {
        LevelSystem::WeaponCardDropBehaviour::CardLook look;
        if (const auto* weapon = Strandfire::WeaponsController::GetWeaponData(type)) {
            look.title = weapon->name;
            if (const auto* rarity = Strandfire::WeaponsController::GetRarityData(weapon->rarity)) look.rarityColor = rarity->mainColor;
        }
        return look;
    });
    GameControllerLinks links;
    links.PlayMenuMusic = [this] { Engine::AudioSystem::Get(runtime).PlayMusic(MenuMusic); };
    links.CrossFadeToMenuMusic = [this](float seconds) { Engine::AudioSystem::Get(runtime).PlayMusic(MenuMusic, seconds); };
    // These two have a fixed order: CreatePageStack makes the UIController and the curtain, and
    // CreatePages returns at once if there is no UIController to register its pages with.
    links.InitialiseUiPages = [this] { CreatePageStack(); };
    links.CreateUiPages = [this] { CreatePages(); };
    links.CheckWeaponUpdateState = [] { Strandfire::WeaponsController::CheckWeaponUpdateState(); };
    links.AddBuffer = [](const Buffer::PlayerBuffer& grant) { ApplyBuffer(grant); };
    links.ReceiveWuJin = [] {
        if (auto* character = Strandfire::CharacterBehaviour::Instance()) character->ReceiveWuJin();
    };
    links.OnPlayerReceiveInWuJin = [] { LevelController::OnPlayerReceiveInWuJin(); };
    links.SetCameraEnemyShift = [](bool on) { Strandfire::CameraController::SetCameraShiftState(on); };
    links.ActivateMenuCamera = [] { Strandfire::CameraController::EnableCamera(Strandfire::CameraType::Menu); };
    // Loaded and checked with the content at start-up; here its pools join this runtime.
    links.InitialiseGameSettings = [this] { options.Settings->Initialise(); };
    links.InitialiseLevelController = [this] { LevelController::Initialise(*options.Settings); };
    links.SpawnPlayer = [] { LevelController::SpawnPlayer(); };
    links.LoadCurrentLevel = [] { LevelController::LoadCurrentLevel(); };
    links.UnloadLevel = [] { LevelController::UnloadLevel(); };
    links.ShowPage = [](GamePage page) {
        UIController* pages = UIController::TryInstance();
        if (pages == nullptr) return;
        switch (page) {
            case GamePage::MainMenu: pages->ShowPage<UIMainMenu>(); break;
            case GamePage::Game: pages->ShowPage<UIGame>(); break;
            case GamePage::Complete: pages->ShowPage<UIComplete>(); break;
            case GamePage::GameOver: pages->ShowPage<UIGameOver>(); break;
            case GamePage::CharacterSuggestion: pages->ShowPage<UICharacterSuggestion>(); break;
        }
    };
    // `onHidden` has to run even when there are no pages, or a caller waiting for the page to go
    // would wait forever. With pages it is moved into the one matching HidePage call, which takes
    // over running it.
    links.HidePage = [](GamePage page, std::function<void()> onHidden) {
        UIController* pages = UIController::TryInstance();
        if (pages == nullptr) {
            if (onHidden) onHidden();
            return;
        }
        switch (page) {
            case GamePage::MainMenu: pages->HidePage<UIMainMenu>(std::move(onHidden)); break;
            case GamePage::Game: pages->HidePage<UIGame>(std::move(onHidden)); break;
            case GamePage::Complete: pages->HidePage<UIComplete>(std::move(onHidden)); break;
            case GamePage::GameOver: pages->HidePage<UIGameOver>(std::move(onHidden)); break;
            case GamePage::CharacterSuggestion: pages->HidePage<UICharacterSuggestion>(std::move(onHidden)); break;
        }
    };
    links.CloseFirstPlayTip = [] { UIGame::CloseFirstPlayGameTip(); };
    links.ReviveCharacter = [] { LevelController::ReviveCharacter(); };
    links.OnLevelFailed = [] { LevelController::OnLevelFailed(); };
    links.NeedCharacterSuggestion = [] { return LevelController::NeedCharacterSugession(); };
    // The experience comes from the data of the current level; when no level data is there,
    // nothing is gained.
    links.GainCompletedLevelXp = [] {
        if (const auto* level = LevelController::CurrentLevelData()) ExperienceController::GainXPPoints(level->XPAmount());
    };
    // Indices count from zero while the page receives numbers from one: world index 0 and level
    // index 2 are passed as 1 and 3. Without the page or the level data nothing is filled in.
    links.FillCompletePage = [] {
        UIController* pages = UIController::TryInstance();
        UIComplete* page = pages != nullptr ? pages->GetPage<UIComplete>() : nullptr;
        const auto* level = LevelController::CurrentLevelData();
        if (page == nullptr || level == nullptr) return;
        // The level just played: the save has already moved on to the next one.
        page->SetData(LevelSystem::ActiveRoom::CurrentWorldIndex() + 1, LevelSystem::ActiveRoom::CurrentLevelIndex() + 1,
                      level->GetCoinsReward(), level->XPAmount(), LevelController::LastCardsReward());
    };
    GameController::SetLinks(std::move(links));

    // `hooks` refers to LevelController's own table, so each assignment below takes effect
    // directly. It is emptied first to drop callbacks from an earlier scene build, which is why
    // anything that adds hooks of its own, such as the buff choice below and the HUD in
    // CreatePages, has to come afterwards.
    LevelSystem::LevelHooks& hooks = LevelController::Hooks();
    hooks = {};
    hooks.MarkLoadingReady = [] { GameLoading::MarkAsReadyToHide(); };
    hooks.IsWeaponUnlocked = [](Strandfire::WeaponType type) { return Strandfire::WeaponsController::IsWeaponUnlocked(type); };
    hooks.HealCharacter = [](float hitPoints) {
        if (auto* character = Strandfire::CharacterBehaviour::Instance()) character->Heal(hitPoints);
    };
    // No character counts as full health, so a caller that heals on a false answer has nobody to
    // heal.
    hooks.IsCharacterHealthFull = [] {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        return character == nullptr || character->FullHealth();
    };
    hooks.ShowFailurePage = [] { GameController::OnLevelFailded(); };
    hooks.ShowCompletionPage = [] { GameController::LevelComplete(); };
    hooks.AddCards = [](const std::vector<Strandfire::WeaponType>& cards) { Strandfire::WeaponsController::AddCards(cards); };
    hooks.ShowCompletionExperience = [](int xpAmount) {
        UIController* pages = UIController::TryInstance();
        if (auto* page = pages != nullptr ? pages->GetPage<UIComplete>() : nullptr) page->UpdateExperienceLabel(xpAmount);
    };
    // `a` is the experience at which the last unlocked character became available and `b` the
    // experience the next one needs; Progressions places the player's points between them, before
    // and after the gain. The page gets its data just before true is returned, so false means it
    // was left untouched: no further character, no experience controller, equal bounds or no page.
    hooks.PrepareCharacterSuggestion = [](int xpAmount) {
        const Strandfire::Character* last = Strandfire::CharactersController::LastUnlockedCharacter();
        const Strandfire::Character* next = Strandfire::CharactersController::NextCharacterToUnlock();
        const ExperienceController* experience = ExperienceController::Instance();
        if (last == nullptr || next == nullptr || experience == nullptr) return false;
        const int a = ExperienceController::GetXpPointsRequiredForLevel(last->RequiredLevel());
        const int b = ExperienceController::GetXpPointsRequiredForLevel(next->RequiredLevel());
        const auto progress = UICharacterSuggestion::Progressions(a, b, experience->ExperiencePoints(), xpAmount);
        if (!progress) return false;  // both need the same experience: nothing to fill
        UIController* pages = UIController::TryInstance();
        auto* page = pages != nullptr ? pages->GetPage<UICharacterSuggestion>() : nullptr;
        if (page == nullptr) return false;
        page->SetData(progress->lastProgression, progress->currentProgression, *next);
        return true;
    };
    hooks.GameDayIndex = [] { return Initialiser::GameDayIndex(); };
    hooks.UpdateDifficulty = [] { Strandfire::BalanceController::UpdateDifficulty(); };
    hooks.OnLevelWillBeStarted = [] { Strandfire::EnemyController::OnLevelWillBeStarted(); };
    hooks.SetCameraTarget = [](Engine::Transform& target) { Strandfire::CameraController::SetMainTarget(target); };
    // Another kind of ILevelCharacter fails the cast and is left as it is. For the player's
    // character the selected stats and graphics are applied first, then Initialise runs, and the
    // gun is equipped last.
    hooks.SetUpCharacter = [](LevelSystem::ILevelCharacter& levelCharacter) {
        auto* character = dynamic_cast<Strandfire::CharacterBehaviour*>(&levelCharacter);
        if (character == nullptr) return;
        // The selection made at start-up reaches the character now that it exists.
        Engine::Ref<Strandfire::CharacterBehaviour> ref(character);
        // These callbacks are copied into the static links below and can outlive this character,
        // so they hold a Ref and test it at each call instead of keeping the raw pointer.
        Strandfire::CharacterInPlayLinks apply;
        apply.SetStats = [ref](const Strandfire::CharacterStats& stats) {
            if (auto* c = ref.Get()) c->SetStats(stats.health, stats.bulletDamageMultiplier);
        };
        apply.SetGraphics = [ref](const Strandfire::CharacterStageData& stage, bool playParticle, bool playAnimation) {
            if (auto* c = ref.Get()) c->SetGraphics(stage.modelTemplate, playParticle, playAnimation);
        };
        Strandfire::CharactersController::ApplySelectedCharacter(apply);
        // Later selections and purchases reach it the same way.
        Strandfire::CharactersController::Links().SetStats = apply.SetStats;
        Strandfire::CharactersController::Links().SetGraphics = apply.SetGraphics;
        character->Initialise();
        // The selected weapon's gun in the hands, with its range.
        if (const Strandfire::WeaponData* weapon = Strandfire::WeaponsController::GetCurrentWeapon()) {
            (void)Strandfire::GunFactory::Equip(*character, *weapon);
        }
    };
    hooks.SetMovementControl = [](bool enabled) {
        if (enabled) {
            Strandfire::Control::EnableMovementControl();
        } else {
            Strandfire::Control::DisableMovementControl();
        }
    };
    hooks.ActivateGameplayCamera = [] {
        Strandfire::CameraController::SetCameraShiftState(true);
        Strandfire::CameraController::EnableCamera(Strandfire::CameraType::Main);
    };
    hooks.OnGameStarted = [] { GameController::OnGameStarted(); };
    hooks.OnLevelCompleteClosed = [] { GameController::OnLevelCompleteClosed(); };
    hooks.DisableMainMenuCanvas = [] {
        if (UIController* pages = UIController::TryInstance()) {
            if (auto* menu = pages->GetPage<UIMainMenu>()) menu->DisableCanvas();
        }
    };
    // Follows the same rule as HidePage above: with no page stack the level flow is told at once
    // that the menu is gone, so it can carry on.
    hooks.HideMainMenu = [](LevelSystem::LevelHooks::Done onHidden) {
        if (UIController* pages = UIController::TryInstance()) {
            pages->HidePage<UIMainMenu>(std::move(onHidden));
        } else if (onHidden) {
            onHidden();
        }
    };
    // The level is shown in two places, the menu's text and the HUD's strip of previews. Each is
    // refreshed by its own check, so the lack of one does not keep the other from being updated.
    hooks.ReloadLevelProgression = [] {
        if (UIController* pages = UIController::TryInstance()) {
            if (auto* menu = pages->GetPage<UIMainMenu>()) menu->UpdateLevelText();
        }
        if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->LoadPanel();
    };
    hooks.ShowGamePage = [] {
        if (UIController* pages = UIController::TryInstance()) pages->ShowPage<UIGame>();
    };
    // The reset has to come before the enabling; the other way round it would act on the tag just
    // enabled. The menu's EnableGamepadGroup, by contrast, enables a group without resetting
    // first.
    hooks.RestrictGamepadToGame = [] {
        UIGamepadButton::Reset();
        if (const auto tag = UIGamepadButton::TagFromName("Game")) UIGamepadButton::EnableTag(*tag);
    };
    // The level flow goes on from `onCovered`, so without a curtain it is called immediately and
    // the change happens uncovered. The callback is moved in one branch and called in the other,
    // so this hook does not use it twice.
    hooks.CurtainSlideHide = [this](LevelSystem::LevelHooks::Done onCovered) {
        if (BlackFadeBehavior* fade = curtain.Get()) {
            fade->SlideHide(false, std::move(onCovered));
        } else if (onCovered) {
            onCovered();
        }
    };
    hooks.CurtainSlideReveal = [this] {
        if (BlackFadeBehavior* c = curtain.Get()) c->SlideReveal(true, {});
    };

    // Runs after the table has been emptied and filled; placed any earlier, the buff choice's own
    // hooks would be wiped by the clearing above.
    Buffer::BufferChoiceController::ConnectLevelHooks(hooks);

    // Old subscriptions are dropped first, so building the scene a second time does not report the
    // same event twice. WirePages and CreatePages add to this list later, so the clearing must
    // stay ahead of them.
    subscriptions.clear();
    subscriptions.push_back(LevelController::OnLevelBuiltEvent.Subscribe([this] {
        CheckWiring();
        const auto* level = LevelController::CurrentLevelData();
        // Rounds count from zero, so round 0 is reported as wave 1. An endless level is reported
        // by wave and time, and returns before the line that counts rooms.
        if (LevelController::IsWuJinLevel()) {
            Report(fmt::format("endless level built (wave {}, {} s)", LevelController::WuJinRound() + 1,
                               LevelController::CurTime()));
            return;
        }
        Report(fmt::format("level {} built ({} rooms)", LevelController::GetCurrentAreaText(),
                           level != nullptr ? level->Rooms().size() : 0));
    }));
    subscriptions.push_back(LevelController::OnLevelStartedEvent.Subscribe([this] {
        if (LevelController::IsWuJinLevel()) {
            Report(fmt::format("endless run started (wave {}, {} s)", LevelController::WuJinRound() + 1,
                               LevelController::CurTime()));
        } else {
            Report(fmt::format("level {} started", LevelController::GetCurrentAreaText()));
        }
        // The strip of level previews belongs to the menu's moment; in play it would cover the room.
        if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->Hide();
    }));
    subscriptions.push_back(LevelController::OnRoomLoadedEvent.Subscribe([this](int room) {
        const auto* level = LevelController::CurrentLevelData();
        // Room indices start at zero: index 0 in a level of five rooms reads "entered room 1 of
        // 5". Without level data the total is given as 0.
        Report(fmt::format("entered room {} of {}", room + 1, level != nullptr ? level->Rooms().size() : 0));
    }));
    subscriptions.push_back(LevelController::OnLevelCompletedEvent.Subscribe(
        [this] { Report(fmt::format("level {} completed", LevelController::GetCurrentAreaText())); }));
}

// Empties and fills the tables of the menu, the HUD and the character while no page exists yet.
// For the enemies and the experience controller it sets single entries and leaves the rest of
// their tables alone. CreatePages and LoadEndScreens add further menu entries later, so this must
// run before them.
void GameBootstrap::WirePages() {
    MainMenuLinks& menu = UIMainMenu::Links();
    menu = {};
    using LevelSystem::LevelController;
    menu.OnGameStarted = [](bool immediately) { LevelController::OnGameStarted(immediately); };
    menu.UnloadLevel = [] { LevelController::UnloadLevel(); };
    menu.GetCurrentAreaText = [] { return LevelController::GetCurrentAreaText(); };
    // Without a levels database the menu is told there is one world rather than none.
    menu.CampaignWorldsCount = [] {
        const auto* database = LevelController::GetLevelsDatabase();
        return database != nullptr ? database->GetWorldsAmount() : 1;
    };
    menu.GameDayIndex = [] { return Initialiser::GameDayIndex(); };
    // A plain pointer is enough, because the settings are a function-local static that lives as
    // long as the process.
    menu.UserSettings = &UserSettings();
    menu.ShowLevelProgression = [] {
        if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->Show();
    };
    menu.HideLevelProgression = [] {
        if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->Hide();
    };
    menu.EnableGamepadGroup = [](std::string_view group) {
        if (const auto tag = UIGamepadButton::TagFromName(group)) UIGamepadButton::EnableTag(*tag);
    };
    menu.InitialiseLevelProgression = [] {
        if (LevelProgressionPanel* strip = UIGame::LevelProgressionPanelStatic()) strip->LoadPanel();
    };
    menu.FormatNumber = [](int value) { return CurrenciesHelper::Format(value); };
    // The character's numbers as the upgrades make them, whether or not it stands in a room.
    menu.GetMaxHealth = [] { return static_cast<float>(Strandfire::CharactersController::MaxHp()); };
    // The menu's figure comes from the upgrades and so has a value even with no character in a
    // room. The HUD's GetFirstGunDamage below reads the gun in the hands and may have none.
    menu.GetTotalDamage = []() -> std::optional<float> {
        return static_cast<float>(Strandfire::WeaponsController::GetTotalDamage().firstValue);
    };
    menu.GetRecommendedPower = [] { return static_cast<float>(Strandfire::BalanceController::PowerRequirement()); };
    menu.IsInternetReachable = [] { return Engine::DeviceServices::IsInternetReachable(); };
    menu.ShowBanner = [] { Game::AD::AdManager::Instance().ShowBanner(); };

    UIGameLinks& hudLinks = UIGame::Links();
    hudLinks = {};
    hudLinks.UnloadLevel = [] { LevelController::UnloadLevel(); };
    hudLinks.LoadCurrentLevel = [] { LevelController::LoadCurrentLevel(); };
    hudLinks.SetCameraEnemyShift = [](bool on) { Strandfire::CameraController::SetCameraShiftState(on); };
    hudLinks.ActivateMenuCamera = [] { Strandfire::CameraController::EnableCamera(Strandfire::CameraType::Menu); };
    // The new joystick takes the controls when it wakes, so the pilot has to take them back after
    // the joystick is created, not before.
    hudLinks.InitialiseJoystick = [this](Engine::RectTransform& area, Engine::Canvas* canvas) {
        (void)Strandfire::Joystick::CreateOn(area, canvas);
        if (autoplay) autoplay->TakeControl();
    };
    hudLinks.GetMaxHealth = [] {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        return character != nullptr ? character->MaxHealth() : 0.0f;
    };
    hudLinks.IsCharacterDead = [] { return Strandfire::CharacterBehaviour::IsDead; };
    // No character or no gun gives an empty optional, which lets the HUD tell "no gun" from a gun
    // with zero damage.
    hudLinks.GetFirstGunDamage = []() -> std::optional<float> {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        const Strandfire::BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
        if (gun == nullptr) return std::nullopt;
        return static_cast<float>(gun->Damage().firstValue);
    };
    hudLinks.CloseWudi = [] { Strandfire::CharacterBehaviour::CloseWudi.Raise(); };
    hudLinks.FormatNumber = [](int value) { return CurrenciesHelper::Format(value); };
    hudLinks.IsGameActive = [] { return GameController::IsGameActive(); };
    hudLinks.OnLevelExit = [] { GameController::OnLevelExit(); };
    hudLinks.DisableItemDrops = [] { LevelSystem::Drop::UnloadAll(); };
    hudLinks.HideBanner = [] { Game::AD::AdManager::Instance().HiddenBanner(); };
    // PlayMusic takes a single fade time, so the fade-out length sets the whole change and the
    // fade-in is ignored: with 0.5 and 2 seconds the cross-fade lasts 0.5.
    hudLinks.CrossFadeToMenuMusic = [this](float fadeOutSeconds, float /*fadeInSeconds*/) {
        // One cross-fade: the menu loop rises while the game loop falls.
        Engine::AudioSystem::Get(runtime).PlayMusic(MenuMusic, fadeOutSeconds);
    };

    Strandfire::CharacterLinks& characterLinks = Strandfire::CharacterBehaviour::Links();
    characterLinks = {};
    characterLinks.OnPlayerDied = [] { LevelController::OnPlayerDied(); };
    // Both buff questions are put to the buff manager anew at each call, so the end of a buff
    // shows in the next answer without the character having to be told.
    characterLinks.IsInvincible = [] { return HasBuffer(Buffer::BufferType::WuDi); };
    characterLinks.IsSpeedBoosted = [] { return HasBuffer(Buffer::BufferType::YiSuTiShen); };
    hudLinks.GetActiveBuffers = [] {
        const Buffer::BufferManager* buffs = Buffer::BufferManager::Instance();
        return buffs != nullptr ? buffs->GetAllBuffer() : std::vector<Buffer::PlayerBuffer>{};
    };
    characterLinks.PlayHitSound = [this] { Engine::AudioSystem::Get(runtime).Play(CharacterHitSound); };
    characterLinks.Vibrate = [](bool strong) {
        if (strong) {
            Vibration::Vibrate(DeathVibrationMilliseconds, DeathVibrationStrength);
        } else {
            Vibration::Vibrate(HitVibrationMilliseconds, HitVibrationStrength);
        }
    };
    // Damage is rounded to a whole number for display, so a hit of 12.6 shows as -13. The health
    // taken off is not affected by this text.
    characterLinks.ShowHitText = [](float damage, Engine::Vector3 position) {
        FloatingTextController::Show("PlayerHit", fmt::format("-{:.0f}", damage), position);
    };
    Strandfire::BaseEnemyBehavior::Links().ShowFloatingText = [](std::string_view style, std::string_view text,
                                                                Engine::Vector3 position, float scale) {
        FloatingTextController::Show(style, text, position, scale);
    };
    ExperienceController::Links().ShowFloatingText = [](const std::string& style, const std::string& text,
                                                        Engine::Vector3 position) {
        FloatingTextController::Show(style, text, position);
    };
    ExperienceController::Links().CharacterPosition = []() -> std::optional<Engine::Vector3> {
        const auto* character = Strandfire::CharacterBehaviour::Instance();
        if (character == nullptr) return std::nullopt;
        return character->GetTransform().Position();
    };
    // A null enemy is passed on as a null transform instead of being skipped, so the camera
    // controller also hears that the target is gone.
    characterLinks.SetCameraTargetEnemy = [](Strandfire::IEnemyTarget* enemy) {
        Strandfire::CameraController::SetEnemyTarget(enemy != nullptr ? &enemy->TargetTransform() : nullptr);
    };
    characterLinks.ShakeCamera = [](float fadeIn, float fadeOut, float duration, float gain) {
        if (auto* camera = Strandfire::CameraController::GetCamera(Strandfire::CameraType::Main)) {
            camera->Shake(fadeIn, fadeOut, duration, gain);
        }
    };
    hudLinks.ShowMainMenu = [] {
        if (UIController* pages = UIController::TryInstance()) pages->ShowPage<UIMainMenu>();
    };
    // These follow the clearing of the tables above; run earlier, the entries they put into those
    // tables would be lost. The first two also receive the shared subscription list, which keeps
    // what they subscribe to alive along with this object's own.
    WireMainMenu(runtime, UserSettings(), subscriptions);
    WireLanguage(runtime, subscriptions);
    WireUpgradePages();
    WireEndless();
}

// If the stack does not load, the error is logged and start-up goes on: the page callbacks find no
// UIController, and the ones that carry a continuation call it directly. The curtain goes under
// the stack's root and may be null, which the hooks using it check.
void GameBootstrap::CreatePageStack() {
    const std::string pagesFile = options.Content->PathOf("UI/Pages/UIController.json").string();
    UIController* pages = UIController::Load(pagesFile);
    if (pages == nullptr) {
        Engine::Log::ErrorF("[Game]: the page layout {} did not load", pagesFile);
        return;
    }
    BlackFadeBehavior* fade = BlackFadeBehavior::Load(options.Content->PathOf("UI/Pages/BlackFade.json").string(), &pages->GetTransform());
    curtain = Engine::Ref<BlackFadeBehavior>(fade);
}

// The HUD is loaded first because the end screens use it and its level strip. A page that fails to
// load is not registered, and the others still are. The curtain is moved to the last sibling place
// after the pages have been created, since a page added under the same root later would come after
// it.
void GameBootstrap::CreatePages() {
    using LevelSystem::LevelController;
    UIController* pages = UIController::TryInstance();
    if (pages == nullptr) return;  // reported when the page stack failed to load
    MainMenuLinks& menu = UIMainMenu::Links();
    Engine::Transform* root = &pages->GetTransform();
    BlackFadeBehavior* fade = curtain.Get();
    UIGame* hud = UIGame::Load(options.Content->PathOf("UI/Pages/Game.json").string(), root);
    if (hud != nullptr) {
        hud->SetBlackFade(fade);
        hud->ConnectLevelHooks(LevelController::Hooks());
        // Added here and not in WirePages because the HUD exists only now. The Ref is tested at
        // each call, so the link does nothing once the HUD is gone; if the HUD failed to load, the
        // link stays empty.
        menu.ShowTopContent = [hudRef = Engine::Ref<UIGame>(hud)](GameType type, int level) {
            if (UIGame* h = hudRef.Get()) h->ShowTopContent(type, level);
        };
        pages->RegisterPage(*hud);
    }
    if (auto* choice = Buffer::UIOpenChestPanel::Load(options.Content->PathOf("UI/Pages/OpenChest.json").string(), root)) {
        pages->RegisterPage(*choice);
    }
    CreateUpgradePages(*pages, *options.Content);
    UIMainMenu* mainMenu = UIMainMenu::Load(options.Content->PathOf("UI/Pages/MainMenu.json").string(), root);
    if (mainMenu != nullptr) {
        mainMenu->SetBlackFade(fade);
        pages->RegisterPage(*mainMenu);
    }
    LoadEndScreens(*pages, root, fade, hud);
    CreateAdScreens(*pages, root);
    CreateDebugPanel(root);
    if (fade != nullptr) fade->GetTransform().SetAsLastSibling();  // over every page
    // The pilot hears of the page before the game controller does. The comparison is by exact
    // type, so a class derived from one of these pages would not match. The character suggestion
    // page is passed to the pilot like the others but has no notification to GameController here.
    subscriptions.push_back(pages->OnPageOpenedEvent.Subscribe([this](UIPage& page, std::type_index type) {
        if (autoplay) autoplay->OnPageOpened(page, type);
        if (type == std::type_index(typeid(UIGame))) GameController::NotifyPageOpened(GamePage::Game);
        if (type == std::type_index(typeid(UIComplete))) GameController::NotifyPageOpened(GamePage::Complete);
        if (type == std::type_index(typeid(UIGameOver))) GameController::NotifyPageOpened(GamePage::GameOver);
        if (type == std::type_index(typeid(UIMainMenu))) {
            GameController::NotifyPageOpened(GamePage::MainMenu);
            Report("main menu shown");
        }
    }));
}

// For each screen the link table is emptied and filled before the page is loaded, so the page
// finds its callbacks from the start. `fade` and `hud` can be null here, since CreatePages passes
// them on unchecked.
void GameBootstrap::LoadEndScreens(UIController& pages, Engine::Transform* root, BlackFadeBehavior* fade, UIGame* hud) {
    const auto pathOf = [this](const char* page) { return options.Content->PathOf(page).string(); };
    const auto closeWudi = [] { Strandfire::CharacterBehaviour::CloseWudi.Raise(); };

    UICompleteLinks& complete = UIComplete::Links();
    complete = {};
    complete.CloseWudi = closeWudi;
    complete.OnLevelCompleteClosed = [] { GameController::OnLevelCompleteClosed(); };
    if (UIComplete* page = UIComplete::Load(pathOf("UI/Pages/Complete.json"), root)) {
        page->SetBlackFade(fade);
        // The strip belongs to the HUD, which CreatePages has loaded before this call; without a
        // HUD there may be no strip to hand over.
        page->SetLevelProgressionPanel(UIGame::LevelProgressionPanelStatic());
        pages.RegisterPage(*page);
    }

    UIGameOverLinks& over = UIGameOver::Links();
    over = {};
    over.CloseWudi = closeWudi;
    over.AddBuffer = [](const Buffer::PlayerBuffer& grant) { ApplyBuffer(grant); };
    over.IsWuJinLevel = [] { return LevelSystem::LevelController::IsWuJinLevel(); };
    over.OnRevive = [] { GameController::OnRevive(); };
    over.OnWuJinRevive = [] { GameController::OnWuJinRevive(); };
    over.TriggerFinalDeath = [] {
        if (auto* character = Strandfire::CharacterBehaviour::Instance()) character->OnRealDeath();
    };
    over.OnReplayLevel = [] { GameController::OnReplayLevel(); };
    // The price is read from the settings at each call, not copied once, so the page gets the
    // value the settings hold at that moment.
    over.GetRevivePrice = [this] { return options.Settings->RevivePrice(); };
    over.SubscribeCurrencyChanged = [](LevelSystem::CurrencyType type, std::function<void()> changed) {
        // The pages are set up before the wallet: watch the database's currency itself, which is
        // the one the wallet will hold.
        CurrenciesDatabase* database = EconomyDatabases::Currencies();
        // With no database, or no such currency in it, the caller gets a default subscription, and
        // `changed` is not called.
        if (database == nullptr) return Engine::Subscription();
        const auto found = std::find_if(database->currencies.begin(), database->currencies.end(),
                                        [type](const Currency& c) { return c.currencyType == type; });
        if (found == database->currencies.end()) return Engine::Subscription();
        // The event is a member of the currency, so the subscription must be made on the element
        // inside the database; a copy would have its own event. The callback drops the currency
        // and the amount, and `changed` has to read what it needs itself.
        Currency* currency = &*found;
        return currency->OnCurrencyChanged.Subscribe([changed = std::move(changed)](Currency&, int) { changed(); });
    };
    if (UIGameOver* page = UIGameOver::Load(pathOf("UI/Pages/GameOver.json"), root)) pages.RegisterPage(*page);
    // This menu entry is set here, after WirePages has emptied the menu's table. It finds the page
    // when called, so it also copes with a game-over page that did not load.
    UIMainMenu::Links().ResetReviveCounter = [] {
        if (UIController* p = UIController::TryInstance()) {
            if (auto* page = p->GetPage<UIGameOver>()) page->ResetCountRevive();
        }
    };

    UIEndlessGameOver::Links() = {};
    // Leaving the endless result page goes through the HUD's own exit from the pause, so both ways
    // out run the same steps. The Ref covers a HUD that was not loaded or is gone.
    UIEndlessGameOver::Links().OnPauseExitButtonClicked = [hudRef = Engine::Ref<UIGame>(hud)] {
        if (UIGame* h = hudRef.Get()) h->OnPauseExitButtonClicked();
    };
    if (UIEndlessGameOver* page = UIEndlessGameOver::Load(pathOf("UI/Pages/EndlessGameOver.json"), root)) {
        pages.RegisterPage(*page);
    }
    UICharacterSuggestion::Links() = {};
    UICharacterSuggestion::Links().OnCharacterSugessionClosed = [] { GameController::OnCharacterSugessionClosed(); };
    if (UICharacterSuggestion* page = UICharacterSuggestion::Load(pathOf("UI/Pages/CharacterSuggestion.json"), root)) {
        pages.RegisterPage(*page);
    }
}

}  // namespace Kelvarin
