#pragma once
// The buff system as the game builds it: the shipped content (loaded once), the page controller
// with the shipped HUD and buff choice pages over the end-screens world (save, English texts,
// analytics sink, scripted ads), the shipped player template holding a minigun whose damage and
// fire rate the test sets, and a buff manager on its own object.
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/buffs/AbstractChestBehavior.h"
#include "game/buffs/BufferChoiceController.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/IWuJinRounds.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/Control.h"
#include "game/character/GunFactory.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponsController.h"
#include "game/startup/GameContent.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/ui/UIGame.h"
#include "tests/game/character/GunTestWorld.h"
#include "tests/game/ui/EndScreensTestWorld.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace BuffTest {

using namespace Kelvarin::Buffer;
using EndScreensTest::Strings;

// The shipped content, loaded and checked once for the whole program.
struct ShippedContent {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    // Members are initialised in the order they are declared, so the content must stay above the
    // report that is loaded from it.
    Kelvarin::GameContentReport report = Kelvarin::LoadGameContent(content);
};
inline ShippedContent& Shipped() {
    // Built at the first call and deliberately left undeleted, so it has no destructor run at exit
    // that could clash with other statics.
    static ShippedContent* shipped = new ShippedContent();
    return *shipped;
}

// The endless waves, recording what the choice asks of them.
class RecordingRounds final : public IWuJinRounds {
public:
    // Holds the calls as text in the order they came, arguments included, so a test compares the
    // whole sequence with one list.
    Strings calls;
    bool hasTimer = true;
    [[nodiscard]] bool HasWaveTimer() const override { return hasTimer; }
    void PauseWaveTimer() override { calls.emplace_back("PauseWaveTimer"); }
    void ResumeWaveTimer() override { calls.emplace_back("ResumeWaveTimer"); }
    void StartTimer() override { calls.emplace_back("StartTimer"); }
    void AddRandomEnemy(int batches) override { calls.push_back(fmt::format("AddRandomEnemy({})", batches)); }
};

// An ad network that keeps the rewarded answer until the test gives it.
class DeferredNetwork final : public Engine::Behaviour, public Game::AD::IGameAd {
public:
    Strings calls;
    std::function<void(bool)> pending;
    void Init() override {}
    void ShowAdNativeOverlay() override {}
    void HideAdNativeOverlay() override {}
    void ShowBanner() override {}
    void HiddenBanner() override {}
    void ShowInterAd(const std::string&, std::function<void()> onShowFinish) override {
        // Interstitials finish at once; the rewarded ad is the one that waits.
        if (onShowFinish) onShowFinish();
    }
    void ShowRewardAd(const std::string& scene, std::function<void(bool)> onShowFinish) override {
        calls.push_back("ShowRewardAd " + scene);
        // One answer is held at a time: a second request before Answer replaces the first
        // callback.
        pending = std::move(onShowFinish);
    }
    void Answer(bool success) {
        // The exchange empties pending before the callback runs. A second Answer therefore does
        // nothing, and a new request made from inside the callback is kept for the next Answer
        // instead of being wiped.
        if (pending) std::exchange(pending, {})(success);
    }
};

class BuffWorld : public EndScreensTest::EndScreensWorld {
public:
    static constexpr int BaseHealth = 100;
    // Base numbers chosen for easy sums: a damage factor of 1.4 turns the pair into 14 and 28, and
    // a rate factor of 1.5 gives a delay of 1 / (4 x 1.5) s.
    static constexpr Kelvarin::DuoInt GunDamage{10, 20};
    static constexpr float GunFireRate = 4.0f;

    ShippedContent& shipped = Shipped();
    Kelvarin::Strandfire::Testing::HandControl control;
    // Declared above the controller that gets a raw pointer to it, so it is destroyed after that
    // controller. The roster and the weapons controller below follow the same rule.
    std::unique_ptr<Kelvarin::Upgrades::UpgradesDatabase> tracks;
    Kelvarin::Upgrades::UpgradesController upgrades;
    Kelvarin::Strandfire::WeaponDatabase roster;
    Kelvarin::Strandfire::WeaponsController weapons;
    Kelvarin::Strandfire::CharacterBehaviour* character = nullptr;
    Kelvarin::Strandfire::BaseGunBehavior* gun = nullptr;
    Kelvarin::UIGame* hud = nullptr;
    UIOpenChestPanel* page = nullptr;
    BufferManager* manager = nullptr;
    DeferredNetwork* deferred = nullptr;
    int openWudi = 0;
    int closeWudi = 0;

    BuffWorld() {
        // Also done on entry, because tests that do not use this world may have left statics
        // behind.
        ResetStatics();
        EXPECT_TRUE(shipped.report.Ok()) << (shipped.report.errors.empty() ? "" : shipped.report.errors.front());
        // The content outlives the worlds, but the destructor clears the current library, so each
        // world has to install it again.
        shipped.content.MakeCurrent();
        shipped.report.settings->Initialise();  // the pools join this runtime
        Kelvarin::LevelSystem::LevelController::Initialise(*shipped.report.settings);
        // Must come before MakeCharacter, which equips the first entry of the weapon list set up
        // here.
        MakeWeapon();
        MakeCharacter();
        hud = LoadPage<Kelvarin::UIGame>("Game.json");
        page = LoadPage<UIOpenChestPanel>("OpenChest.json");
        Engine::GameObject& holder = runtime.CreateObject("GameController");
        // The wallet's currencies hand out the coin pieces chests throw.
        holder.AddComponent<Kelvarin::CurrenciesController>().Initialise();
        manager = &holder.AddComponent<BufferManager>();
        manager->Initialise();
        // These events are static and the handlers capture this world, so the subscriptions are
        // kept in a member and dropped with it.
        subscriptions.push_back(Kelvarin::Strandfire::CharacterBehaviour::OpenWudi.Subscribe([this] { ++openWudi; }));
        subscriptions.push_back(Kelvarin::Strandfire::CharacterBehaviour::CloseWudi.Subscribe([this] { ++closeWudi; }));
    }
    ~BuffWorld() override {
        // Goes first, so that nothing raised during the teardown below reaches counters of a world
        // being destroyed.
        subscriptions.clear();
        // The static pointer refers to the control member, which is about to go.
        Kelvarin::Strandfire::Control::SetCurrentControl(nullptr);
        ResetStatics();
        Engine::ContentLibrary::ClearCurrent();
    }

    static void ResetStatics() {
        BufferChoiceController::Reset();
        AbstractChestBehavior::ResetStatics();
        Kelvarin::LevelSystem::LevelController::Reset();
        Kelvarin::Strandfire::CharacterBehaviour::ResetStatics();
        Kelvarin::Upgrades::UpgradesController::Reset();
        Kelvarin::Strandfire::WeaponsController::ResetAll();
        Kelvarin::UIGame::Reset();
        Kelvarin::CurrenciesController::Reset();
    }

    // Ads answered later, by DeferredNetwork::Answer.
    void DeferAds() {
        // Points the inherited ad manager at the deferred network, so call it before the step that
        // asks for an ad.
        deferred = &runtime.CreateObject("Network").AddComponent<DeferredNetwork>();
        Game::AD::AdManagerSettings settings;
        settings.IntegrationPlatform = Game::AD::AdIntegrationPlatform::Max;
        settings.MaxIntegration = Engine::Ref<Game::AD::IGameAd>(deferred, *deferred);
        ads = &runtime.CreateObject("Ads").AddComponent<Game::AD::AdManager>(std::move(settings));
    }

    // A level is being played (the chests and drops act only then).
    static void Play() { Kelvarin::LevelSystem::LevelController::SetGameplayActive(true); }

    [[nodiscard]] const std::optional<PlayerBuffer>& Entry(BufferType type) const { return manager->Entry(type); }
    // Value and duration go in exactly as given, without DurationFor. Multiplier types take the
    // increment, so 0.2 means +20 %, and a timed buff needs its seconds passed explicitly because
    // the default has no countdown.
    static PlayerBuffer Grant(BufferType type, float value, int duration = PlayerBuffer::NoCountdown) {
        return PlayerBuffer{.bufferType = type, .value = value, .duration = duration};
    }
    // Physics steps of 0.02 s straight into the countdown (the runtime's own steps in other tests).
    void Steps(int count) {
        // Calls the manager directly: the runtime's clock does not move, so page animations stand
        // still and the time scale plays no part. Steps(49) adds 0.98 s.
        for (int i = 0; i < count; ++i) manager->CountdownStep(0.02f);
    }
    // Whole one-second ticks.
    void Ticks(int count) {
        // A full second brings one tick whatever fraction is already gathered: with 0.25 s
        // waiting, the sum is 1.25 s, which ticks once and leaves 0.25 s.
        for (int i = 0; i < count; ++i) manager->CountdownStep(1.0f);
    }
    [[nodiscard]] std::string HudInvincible() const {
        // The frame's own flag is checked first, because the text keeps its last number after the
        // frame is hidden.
        return hud->InvincibleFrame()->ActiveSelf() ? hud->CurrentInvincibleText()->text : std::string("hidden");
    }
    [[nodiscard]] std::string HudSpeed() const {
        return hud->MovingSpeedFrame()->ActiveSelf() ? hud->CurrentMovingSpeedText()->text : std::string("hidden");
    }
    [[nodiscard]] int Events(const std::string& name) const {
        return static_cast<int>(std::count(sink->events.begin(), sink->events.end(), name));
    }

private:
    void MakeWeapon() {
        using namespace Kelvarin;
        Upgrades::BaseWeaponUpgradeStage stage = Strandfire::Testing::GunStage("Gun_Minigun", "Bullet_Minigun");
        stage.damage = GunDamage;
        stage.fireRate = GunFireRate;
        // The first stage is a blank one for level 0, so the numbers set above belong to level 1.
        std::vector<Upgrades::BaseWeaponUpgradeStage> stages{Upgrades::BaseWeaponUpgradeStage{}, stage};
        Upgrades::UpgradesDatabase::TrackList list;
        list.push_back(std::make_unique<Upgrades::BaseWeaponUpgrade>(Upgrades::UpgradeType::Minigun, "Minigun", std::move(stages)));
        tracks = std::make_unique<Upgrades::UpgradesDatabase>(std::move(list));
        upgrades.SetDatabase(tracks.get());
        upgrades.Initialise();
        // Moves the track from the blank stage to the one holding GunDamage and GunFireRate. It
        // needs the controller to be initialised, since the track is looked up through it.
        Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(Upgrades::UpgradeType::Minigun)->SetUpgradeLevel(1);
        Strandfire::WeaponData weapon;
        weapon.name = "Minigun";
        weapon.type = Strandfire::WeaponType::Minigun;
        weapon.upgradeType = Upgrades::UpgradeType::Minigun;
        roster.weapons = {weapon};
        weapons.SetDatabase(&roster);
        weapons.Initialise();
    }

    // Kept out of the constructor because the fatal ASSERT macros return from the function they
    // stand in and so need one that returns void.
    void MakeCharacter() {
        using namespace Kelvarin::Strandfire;
        Control::SetCurrentControl(&control);
        Engine::GameObject* player = shipped.content.Templates().Instantiate("Player");
        ASSERT_NE(player, nullptr);
        character = player->GetComponent<CharacterBehaviour>();
        ASSERT_NE(character, nullptr);
        // The base health has to be in place before Initialise; the level flow test sets up its
        // spawned character in the same order.
        character->SetStats(BaseHealth);
        character->Initialise();
        character->Reload(true);
        gun = GunFactory::Equip(*character, *WeaponsController::Weapons().front());
        ASSERT_NE(gun, nullptr);
    }

    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace BuffTest
