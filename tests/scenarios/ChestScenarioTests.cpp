// Chests and the buff choice in the shipped game: level 1-1's first room is given a chest (the
// test's own content copy), rooms without enemies keep the fight out of the way.
#include "tests/scenarios/GameScenario.h"

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/IGameAd.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/InGameChestBehavior.h"
#include "game/buffs/RewardedChestBehavior.h"
#include "game/buffs/UIChestReward.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/LevelController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGamepadButton.h"

namespace {

using Kelvarin::Buffer::BufferType;
using Kelvarin::LevelSystem::LevelController;
namespace S = Kelvarin::Strandfire;

// Rewarded ads answer what the test says.
class ScriptedAds final : public Engine::Behaviour, public Game::AD::IGameAd {
public:
    // Read at the moment a rewarded ad is asked for, so a test can flip it between two clicks and
    // change only the next answer.
    bool rewardSucceeds = false;
    int rewardedShown = 0;
    void Init() override {}
    void ShowAdNativeOverlay() override {}
    void HideAdNativeOverlay() override {}
    void ShowBanner() override {}
    void HiddenBanner() override {}
    // Answers inside the call, so whatever waits for an interstitial goes on in the same frame.
    void ShowInterAd(const std::string&, std::function<void()> done) override {
        if (done) done();
    }
    // The request is counted before the callback runs, and the callback runs before this returns:
    // a test can check both the count and the outcome right after the click.
    void ShowRewardAd(const std::string&, std::function<void(bool)> done) override {
        ++rewardedShown;
        if (done) done(rewardSucceeds);
    }
};

// 1-1's first room gets one chest of `kind` near its start.
void PutAChestInTheFirstRoom(const Scenario::ContentCopy& copy, const std::string& kind) {
    // A plain text replacement: the exitPoint entry is written back with its trailing comma and
    // the chest list goes in after it, which keeps the JSON valid. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    ASSERT_TRUE(copy.Replace("Levels/World_01.json", "\"exitPoint\": [0, 0, 42.5],",
                             "\"exitPoint\": [0, 0, 42.5], \"chestEntities\": [{\"IsInited\": true, \"ChestType\": \"" + kind +
                                 "\", \"Position\": [3.0, 0, 9.0], \"Rotation\": [0, 180, 0]}],"));
}

// A factory that returns null for every enemy entry. Without enemies there are no enemy drops
// either, which the exact coin count at the end of the first test relies on.
void EmptyRooms(Engine::Runtime&) {
    Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(
        [](const Kelvarin::LevelSystem::EnemyEntityData&, Engine::Transform&) -> Engine::GameObject* { return nullptr; });
}

// The first chest in the active room that carries the wanted component, or null if there is none,
// so callers check it before use.
template <typename Chest>
Chest* ChestOfTheRoom() {
    for (Engine::GameObject* object : Kelvarin::LevelSystem::ActiveRoom::Chests()) {
        if (auto* chest = object->GetComponent<Chest>()) return chest;
    }
    return nullptr;
}

// Dereferences without a check: call it only once the character exists, which InPlay() confirms.
S::CharacterBehaviour& Character() { return *S::CharacterBehaviour::Instance(); }

// A jump rather than a walk: the character stands at the point at once, but chests and pickups
// react only in the frames run afterwards.
void WalkTo(Engine::Vector3 at) {
    auto* agent = Character().GetGameObject().GetComponent<Engine::NavMeshAgent>();
    if (agent != nullptr && agent->IsEnabled()) {
        agent->Warp(at);
    } else {
        Character().GetTransform().SetPosition(at);
    }
}

Kelvarin::Buffer::UIOpenChestPanel* ChoicePage() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Kelvarin::Buffer::UIOpenChestPanel>() : nullptr;
}

// The page object can exist while it is closed, so its state is compared as well as the pointer.
bool ChoiceShown() {
    auto* page = ChoicePage();
    return page != nullptr && page->State() == Kelvarin::UIPageState::Shown;
}

// Frames of 1/60 s of real time: game time stands still while the choice is open.
void RunFrames(Scenario::Launch& game, int frames) {
    for (int i = 0; i < frames; ++i) game.runtime->Frame(1.0f / 60.0f);
}

bool InPlay() { return LevelController::IsGameplayActive() && S::CharacterBehaviour::Instance() != nullptr; }

TEST(ChestScenario, StandingInAStandardChestsZoneOpensTheChoiceAndTheTakenBuffLastsTheLevel) {
    Scenario::DataFolder data;
    Scenario::ContentCopy copy;
    PutAChestInTheFirstRoom(copy, "Standart");
    Scenario::Launch game(data.path, false, EmptyRooms, copy.root);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    game.RunSeconds(1.5f);
    ASSERT_TRUE(InPlay());
    auto* chest = ChestOfTheRoom<Kelvarin::Buffer::InGameChestBehavior>();
    ASSERT_NE(chest, nullptr) << "the room placed no standard chest";
    int chestCoins = 0;
    // Adds up every drop's amount, to be compared with the level's purse once the pickups are
    // collected.
    for (const auto& drop : chest->dropData) chestCoins += drop.amount;
    EXPECT_GT(chestCoins, 0) << "the chest holds its share of the level's coins";

    // Standing fills the circle; walking away before it is full starts it over.
    const Engine::Vector3 start = Character().GetTransform().Position();
    WalkTo(chest->ZoneCentre());
    // One second has to start the fill without completing it, so the chest's opening time must
    // stay above that.
    game.RunSeconds(1.0f);
    const float filled = chest->Fill();
    EXPECT_GT(filled, 0.0f);
    EXPECT_FALSE(chest->opened);
    WalkTo(start);
    game.RunSeconds(0.5f);
    EXPECT_FALSE(chest->IsOpening());
    WalkTo(chest->ZoneCentre());
    // A fifth of the first stay: a fill that had been kept would read above `filled` here, one
    // that restarted reads below it.
    game.RunSeconds(0.2f);
    EXPECT_LT(chest->Fill(), filled) << "coming back starts the fill over";

    // Standing to the end opens it and the choice comes up over a frozen game.
    ASSERT_TRUE(game.RunUntil([&] { return chest->opened; }, 10.0f));
    // Steps real frames because the clock stops once the choice opens. The limit of 600 frames is
    // ten seconds, and the loop ends as soon as the page is shown.
    for (int i = 0; i < 600 && !ChoiceShown(); ++i) RunFrames(game, 1);
    ASSERT_TRUE(ChoiceShown());
    RunFrames(game, 30);
    EXPECT_FLOAT_EQ(game.runtime->GetTime().timeScale, 0.0f);
    EXPECT_TRUE(Kelvarin::UIGamepadButton::IsTagActive(Kelvarin::UIGamepadButtonTag::BuffChoice)) << "a gamepad reaches the options";

    // A free option that lasts the level, the strongest kind first.
    Kelvarin::Buffer::UIChestReward* taken = nullptr;
    for (const BufferType wanted : {BufferType::ShangHaiTiShen, BufferType::HpTiShen, BufferType::GongSu, BufferType::YiSuTiShen}) {
        for (int i = 0; i < 3 && taken == nullptr; ++i) {
            Kelvarin::Buffer::UIChestReward* option = ChoicePage()->Option(i);
            // Options that need an ad are passed over, so the click below takes the buff directly.
            // An empty slot is allowed.
            if (option != nullptr && !option->Reward().IsPlayAd() && option->Reward().GetBufferType() == wanted) taken = option;
        }
    }
    ASSERT_NE(taken, nullptr) << "the choice offered no free level-long buff";
    const BufferType type = taken->Reward().GetBufferType();
    // These readings must come before the click: they are the baselines that inForce compares
    // with, here and again in the last room.
    const float damageBefore = static_cast<float>(Character().Gun()->Damage().firstValue);
    const float healthBefore = Character().MaxHealth();
    const std::string hudDamageBefore = Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIGame>()->CurrentDamageText()->text;
    ASSERT_TRUE(taken->GetMoreButton()->Click());
    // Waits for both the page to close and time to run again; RunSeconds below needs a moving
    // clock.
    for (int i = 0; i < 600 && (ChoiceShown() || game.runtime->GetTime().timeScale == 0.0f); ++i) RunFrames(game, 1);
    ASSERT_FALSE(ChoiceShown());
    EXPECT_FALSE(Kelvarin::UIGamepadButton::IsTagActive(Kelvarin::UIGamepadButtonTag::BuffChoice));
    game.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(game.runtime->GetTime().timeScale, 1.0f);
    ASSERT_TRUE(Kelvarin::Buffer::BufferManager::Instance()->HasBuffer(type));

    // Looks at the character's own values instead of the buff list. Damage and health must exceed
    // their baselines, the two multipliers must exceed 1. WuDi is not among the wanted kinds, so
    // its case is not reached.
    const auto inForce = [&] {
        switch (type) {
            case BufferType::ShangHaiTiShen: return static_cast<float>(Character().Gun()->Damage().firstValue) > damageBefore;
            case BufferType::HpTiShen: return Character().MaxHealth() > healthBefore;
            case BufferType::GongSu: return Character().Gun()->FireRateBeiLv() > 1.0f;
            case BufferType::YiSuTiShen: return Character().SpeedBeiLv() > 1.0f;
            case BufferType::WuDi: return false;
        }
        return false;
    };
    EXPECT_TRUE(inForce()) << Kelvarin::Buffer::BufferTypeName(type) << " does not reach the character";
    if (type == BufferType::ShangHaiTiShen) {
        EXPECT_NE(Kelvarin::UIController::TryInstance()->GetPage<Kelvarin::UIGame>()->CurrentDamageText()->text, hudDamageBefore);
    }

    // The chest's coins lie on the floor; walking over them puts them in the level's purse.
    game.RunSeconds(1.5f);
    // Positions are gathered before the walk, so pickups that vanish on collection do not disturb
    // the loop.
    std::vector<Engine::Vector3> pickups;
    Kelvarin::LevelSystem::Drop::GetActivePickupPositions(pickups);
    EXPECT_FALSE(pickups.empty());
    for (const Engine::Vector3& at : pickups) {
        WalkTo(at);
        game.RunSeconds(0.4f);
    }
    // Time for the last pickup to be counted before the exact comparison.
    game.RunSeconds(1.0f);
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), chestCoins);

    // A level-long buff still holds in the last room.
    const int rooms = static_cast<int>(LevelController::CurrentLevelData()->Rooms().size());
    // Room 0 is the current one, so a level of three rooms is left twice, reaching rooms 1 and 2.
    // Each pass also waits for play to resume, since inForce needs a character.
    for (int room = 1; room < rooms; ++room) {
        ASSERT_TRUE(LevelController::ExitRoomDev());
        ASSERT_TRUE(game.RunUntil([&] { return LevelController::CurrentRoomIndex() == room && InPlay(); }, 10.0f));
        game.RunSeconds(1.0f);
    }
    EXPECT_TRUE(Kelvarin::Buffer::BufferManager::Instance()->HasBuffer(type));
    EXPECT_TRUE(inForce()) << Kelvarin::Buffer::BufferTypeName(type) << " stopped before the level ended";
}

TEST(ChestScenario, ARewardedChestStaysShutOnAFailedAdAndOpensOnALaterOne) {
    Scenario::DataFolder data;
    Scenario::ContentCopy copy;
    PutAChestInTheFirstRoom(copy, "Rewarded");
    Scenario::Launch game(data.path, false, EmptyRooms, copy.root);
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    game.RunSeconds(1.5f);
    Engine::GameObject& adsObject = game.runtime->CreateObject("ScriptedAds");
    auto& ads = adsObject.AddComponent<ScriptedAds>();
    // Installed before the first click, so both rewarded requests reach the scripted answers.
    Game::AD::AdManager::Instance().UseIntegration(Engine::Ref<Game::AD::IGameAd>(&ads, ads));

    auto* chest = ChestOfTheRoom<Kelvarin::Buffer::RewardedChestBehavior>();
    ASSERT_NE(chest, nullptr) << "the room placed no rewarded chest";
    WalkTo(chest->ZoneCentre());
    ASSERT_TRUE(game.RunUntil([&] { return chest->IsBubbleOpen(); }, 3.0f));
    ASSERT_NE(chest->RvButton(), nullptr);
    ASSERT_TRUE(chest->RvButton()->Click());
    EXPECT_EQ(ads.rewardedShown, 1);
    // Two seconds in which a late opening would show; the refused ad must leave the chest shut.
    game.RunSeconds(2.0f);
    EXPECT_FALSE(chest->opened);

    ads.rewardSucceeds = true;
    // The character has not moved and the bubble's button still works, so a refusal does not use
    // the chest up.
    ASSERT_TRUE(chest->RvButton()->Click());
    EXPECT_EQ(ads.rewardedShown, 2);
    // No frame has run since the click: the chest opens within the ad's callback.
    EXPECT_TRUE(chest->opened);
    game.RunSeconds(1.5f);
    std::vector<Engine::Vector3> pickups;
    Kelvarin::LevelSystem::Drop::GetActivePickupPositions(pickups);
    EXPECT_FALSE(pickups.empty()) << "the rewarded chest drops its contents";
    EXPECT_FALSE(ChoiceShown()) << "and offers no choice";
}

}  // namespace
