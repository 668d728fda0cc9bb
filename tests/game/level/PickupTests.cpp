// Pickups from the drop service: the throw, the pick delay, collecting by touch, the auto-pick on
// exit, heals that wait for missing health, rewarded coins, and the level controller's kill and
// coin reactions.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/DropIdleAnimation.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ItemDropBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/WeaponCardDropBehaviour.h"
#include "game/persistence/CurrenciesController.h"
#include "tests/game/level/LevelFlowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Kelvarin::LevelSystem::Testing {
namespace {

using Engine::Vector3;
using Strandfire::WeaponType;

constexpr float Frame = 1.0f / 60.0f;

// The weapon type is a filler here; a coin drop is described by its currency and amount.
DropData Coins(int amount) { return DropData(DropableItemType::Currency, CurrencyType::Coin, WeaponType::Dummy, amount); }
DropData Heal(int amount) { return DropData(DropableItemType::Heal, CurrencyType::Coin, WeaponType::Dummy, amount); }
DropData Card(WeaponType type) { return DropData(DropableItemType::WeaponCard, CurrencyType::Coin, type, 1); }

// The level test world with a coin wallet over the fixture's coin pickup, the card kind and a
// HUD coin counter; the player waits far from where things drop.
class PickupWorld {
public:
    // The world member is already built, so the player exists and the level hooks are set. The
    // wallet must be initialised before any coin is thrown, because the coin's pickup model comes
    // from it.
    PickupWorld() {
        CurrenciesController::Reset();
        Currency coin;
        coin.model = "Test_Coin";
        wallet.currencies.push_back(std::move(coin));
        CurrenciesController::Initialise(wallet);
        Drop::RegisterCardDrop("Test_Card");
        // Set after LevelFlowWorld has reset the controller and wired its own hooks; setting them
        // earlier would lose them.
        LevelController::Hooks().HudSetCoins = [this](int coins) { hudCoins = coins; };
        LevelController::Hooks().HealCharacter = [this](float hitPoints) { healed.push_back(hitPoints); };
        LevelController::Hooks().IsCharacterHealthFull = [this] { return healthFull; };
        // Drops land around the origin, so a player at (30, 0, 30) touches nothing until a test
        // moves it.
        MovePlayer({30.0f, 0.0f, 30.0f});
    }
    ~PickupWorld() { CurrenciesController::Reset(); }
    PickupWorld(const PickupWorld&) = delete;
    PickupWorld& operator=(const PickupWorld&) = delete;

    static void MovePlayer(Vector3 position) { LevelController::PlayerObject()->GetTransform().SetPosition(position); }

    // Throws from the origin through the drop service, as the game does. The object is pooled: the
    // reference stays usable after the pickup is collected, but a later throw may turn it into
    // another drop.
    ItemDropBehaviour& Throw(const DropData& drop, DropFallingStyle style = DropFallingStyle::Coin, float pickDelay = 0.5f,
                             bool rewarded = false) {
        Engine::GameObject* object = Drop::DropItem(drop, Vector3(0.0f), Vector3(0.0f), style, pickDelay, 0.0f, rewarded);
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<ItemDropBehaviour>();
    }

    void Run(float seconds) {
        // Runs whole frames and rounds up, so Run(0.04) gives three frames, or 0.05 s.
        for (float t = 0.0f; t < seconds; t += Frame) world.runtime.Frame(Frame);
    }

    // Lands every thrown pickup and lets its pick delay pass.
    void Settle() { Run(1.2f); }

    // Declared first, so it is built before the constructor body needs the player and destroyed
    // after the other members.
    LevelFlowWorld world;
    CurrenciesDatabase wallet;
    // Empty until the HUD hook is called, which tells no update apart from an update to zero.
    std::optional<int> hudCoins;
    std::vector<float> healed;
    bool healthFull = false;
};

// A pickup without a trigger counts as closed.
bool TriggerOn(const ItemDropBehaviour& item) { return item.triggerRef != nullptr && item.triggerRef->IsEnabled(); }

TEST(Pickup, FliesInAnArcToAPointAroundTheSpawnAndOpensItsTriggerAfterThePickDelay) {
    PickupWorld world;
    ItemDropBehaviour& coin = world.Throw(Coins(5));
    Engine::Transform& transform = coin.GetTransform();
    // Coin style: 0.5 above the spawn, flying 0.4 s to 0.9..1.2 x radius 1.
    EXPECT_NEAR(transform.Position().y, 0.5f, 1e-4f);
    // In flight the trigger and the idle animation are both off, so the coin can be neither
    // touched nor animated.
    EXPECT_TRUE(coin.IsFlying());
    EXPECT_FALSE(TriggerOn(coin));
    EXPECT_FALSE(coin.animator->IsEnabled());

    float highest = transform.Position().y;
    // 24 frames of 1/60 s make up the 0.4 s flight. The height is read after every frame because
    // the peak lies somewhere inside it.
    for (int i = 0; i < 24; ++i) {
        world.world.runtime.Frame(Frame);
        highest = std::max(highest, transform.Position().y);
    }
    EXPECT_GT(highest, 0.7f);  // the height curve dips below 0: it rises over its start first
    // A few frames more, so rounding in the frame times cannot leave the coin just short of
    // landing.
    world.Run(0.05f);
    EXPECT_FALSE(coin.IsFlying());
    const Vector3 landed = transform.Position();
    EXPECT_NEAR(landed.y, Drop::LandingLift, 1e-3f);
    // The throw started at the origin, so the length of (x, z) is the distance over the ground;
    // height is left out.
    const float distance = glm::length(Engine::Vector2(landed.x, landed.z));
    EXPECT_GE(distance, 0.9f - 0.05f);
    EXPECT_LE(distance, 1.2f + 0.05f);
    EXPECT_TRUE(coin.animator->IsEnabled());
    EXPECT_FALSE(TriggerOn(coin));  // landed, but the 0.5 s delay runs

    // The player stands on it during the delay: nothing yet; once the trigger opens it is taken.
    PickupWorld::MovePlayer({landed.x, 0.0f, landed.z});
    // This brings the time to about 0.75 s after the throw but 0.35 s after landing. The coin is
    // still closed, so the 0.5 s delay counts from the landing; the next 0.3 s takes it past that.
    world.Run(0.3f);
    EXPECT_FALSE(coin.IsPicked());
    world.Run(0.3f);
    EXPECT_TRUE(coin.IsPicked());
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 5);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 0);  // held back until the level ends
    EXPECT_EQ(world.hudCoins, 5);
}

// An enemy killed against a wall throws its coins all round; those that would come down inside
// the wall land on the walkable floor beside it instead, where the character can pick them up.
TEST(Pickup, ThrowsThatWouldLandInAWallComeDownOnTheNearestWalkableFloor) {
    PickupWorld world;
    Engine::NavMeshBuildSources sources;
    sources.AddBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, Engine::Math::Identity(), Engine::NavMeshSourceRole::Walkable);
    // A wall from x = 0.3 eastwards: with the agent radius the floor ends near x = -0.2.
    sources.AddBox({5.3f, 1.25f, 0.0f}, {10.0f, 2.5f, 20.0f}, Engine::Math::Identity(), Engine::NavMeshSourceRole::Obstacle);
    Engine::NavMeshBuildResult built = Engine::NavMeshBuilder::Build(sources, {});
    ASSERT_NE(built.data, nullptr) << built.error;
    ASSERT_TRUE(Engine::NavigationWorld::For(world.world.runtime).SetNavMeshData(built.data));

    std::vector<ItemDropBehaviour*> coins;
    for (int i = 0; i < 24; ++i) coins.push_back(&world.Throw(Coins(1)));
    world.Settle();
    int movedOutOfTheWall = 0;
    for (const ItemDropBehaviour* coin : coins) {
        const Vector3 landed = coin->GetTransform().Position();
        Engine::NavMeshHit hit;
        EXPECT_TRUE(Engine::NavMesh::SamplePosition({landed.x, 0.0f, landed.z}, 0.3f, hit)) << landed.x << "," << landed.z;
        EXPECT_NEAR(landed.y, Drop::LandingLift, 1e-3f);
        movedOutOfTheWall += landed.x > -0.5f ? 1 : 0;
    }
    EXPECT_GT(movedOutOfTheWall, 0) << "about half the throws head into the wall";
}

TEST(Pickup, ACollectedPickupFliesToTheCharacterThenGoesBackToItsPool) {
    PickupWorld world;
    // No pick delay, so the coin is open once it has landed.
    ItemDropBehaviour& coin = world.Throw(Coins(3), DropFallingStyle::Coin, 0.0f);
    world.Settle();
    const Vector3 target{4.0f, 0.0f, 2.0f};
    PickupWorld::MovePlayer(target);
    // The player stands more than 3 units from the coin, so no touch takes part. Pick is called
    // directly to test the flight without the payment.
    coin.Pick(true);
    world.Run(0.15f);
    EXPECT_TRUE(coin.GetGameObject().ActiveSelf());  // on its way
    // 0.15 s finds the coin under way and 0.35 s finds it finished and inactive, so the flight
    // ends between the two.
    world.Run(0.2f);
    EXPECT_FALSE(coin.GetGameObject().ActiveSelf());
    EXPECT_NEAR(coin.GetTransform().Position().x, target.x, 1e-3f);
    EXPECT_NEAR(coin.GetTransform().Position().y, ItemDropBehaviour::PickFlightHeight, 1e-3f);
    // Picking again does nothing: touching it never paid (Pick alone collects nothing).
    coin.Pick(true);
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 0);

    // The pool hands the same object out for the next coin.
    ItemDropBehaviour& next = world.Throw(Coins(1));
    // The same address shows that the object was reused, and the picked mark must be cleared for
    // its new turn.
    EXPECT_EQ(&next, &coin);
    EXPECT_FALSE(next.IsPicked());
}

TEST(Pickup, LeavingThroughTheExitCollectsAutoPickupsAndCardsAndDropsTheRest) {
    PickupWorld world;
    ItemDropBehaviour& coin = world.Throw(Coins(7));
    ItemDropBehaviour& heal = world.Throw(Heal(25), DropFallingStyle::Default);
    ItemDropBehaviour& card = world.Throw(Card(WeaponType::Shotgun), DropFallingStyle::Default);
    EXPECT_FALSE(card.useAutoPickup);  // the template says no; cards collect on exit anyway
    world.Settle();

    // Raised directly, with the player still far away, so whatever is collected comes from the
    // exit and not from touch.
    LevelController::OnPlayerExitLevelEvent.Raise();
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 7);
    EXPECT_TRUE(world.healed.empty());  // the heal only vanished
    for (ItemDropBehaviour* item : {&coin, &heal, &card}) EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    // All three objects are inactive by now, so IsPicked is what separates a collected pickup from
    // one that was merely removed.
    EXPECT_TRUE(card.IsPicked());
    EXPECT_FALSE(heal.IsPicked());

    // Still in the air when the player leaves: collected all the same.
    ItemDropBehaviour& late = world.Throw(Coins(2));
    // No frame has run since the throw. The 2 coins are added to the earlier 7, which gives 9.
    LevelController::OnPlayerExitLevelEvent.Raise();
    EXPECT_FALSE(late.GetGameObject().ActiveSelf());
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 9);
}

TEST(Pickup, AHealWaitsUnderTheCharacterUntilHealthIsMissing) {
    PickupWorld world;
    // Set before the heal can be touched, so the first contact already finds health full.
    world.healthFull = true;
    ItemDropBehaviour& heal = world.Throw(Heal(25), DropFallingStyle::Default, 0.0f);
    world.Settle();
    const Vector3 at = heal.GetTransform().Position();
    PickupWorld::MovePlayer({at.x, 0.0f, at.z});
    world.Run(0.3f);
    EXPECT_FALSE(heal.IsPicked());
    EXPECT_TRUE(world.healed.empty());

    // The player has not moved, so no new contact begins. The pickup has to keep checking while
    // the character stands on it.
    world.healthFull = false;
    world.Run(0.1f);
    EXPECT_TRUE(heal.IsPicked());
    EXPECT_EQ(world.healed, std::vector<float>{25.0f});
}

TEST(Pickup, RewardedCoinsPayTheWalletAtOnceAndLyingPickupsVanishWhenThePlayerDies) {
    PickupWorld world;
    CurrenciesController::Set(CurrencyType::Coin, 100);
    // The 40 coins stay with the level and the wallet keeps its 100; the HUD shows both together,
    // 140.
    LevelController::OnCoinPicked(40);
    EXPECT_EQ(world.hudCoins, 140);

    ItemDropBehaviour& rewarded = world.Throw(Coins(15), DropFallingStyle::Coin, 0.0f, true);
    world.Settle();
    const Vector3 at = rewarded.GetTransform().Position();
    PickupWorld::MovePlayer({at.x, 0.0f, at.z});
    world.Run(0.1f);
    EXPECT_TRUE(rewarded.IsPicked());
    // The rewarded 15 go straight into the wallet, making 115, and the level's own total stays at
    // 40. The HUD shows 115 + 40 = 155.
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coin), 115);
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 40);
    EXPECT_EQ(world.hudCoins, 155);

    // Moves the player away first, so the next coin stays on the ground and is not collected by
    // touch.
    PickupWorld::MovePlayer({30.0f, 0.0f, 30.0f});
    ItemDropBehaviour& lying = world.Throw(Coins(3));
    world.Settle();
    LevelController::OnPlayerDiedEvent.Raise();
    EXPECT_FALSE(lying.GetGameObject().ActiveSelf());
    // Still 40: the 3 coins on the ground vanished without being paid.
    EXPECT_EQ(LevelController::LastLevelMoneyCollected(), 40);
}

TEST(Pickup, DropsWithoutAPickupKindMakeNothing) {
    PickupWorld world;
    Engine::LogCapture log;
    EXPECT_EQ(Drop::DropItem(DropData(DropableItemType::None, CurrencyType::Coin, WeaponType::Dummy, 1), Vector3(0.0f),
                             Vector3(0.0f), DropFallingStyle::Coin, 0.0f, 0.0f, false),
              nullptr);
    EXPECT_TRUE(log.ContainsSubstring("No pickup kind"));
    // Without a wallet the currency kind has no coin to hand out.
    CurrenciesController::Reset();
    // The same kind of drop works in the other tests; without the wallet it gives null.
    EXPECT_EQ(Drop::DropItem(Coins(1), Vector3(0.0f), Vector3(0.0f), DropFallingStyle::Coin, 0.0f, 0.0f, false), nullptr);
}

TEST(Pickup, TheActivePickupsAreListedForTheAutopilot) {
    PickupWorld world;
    ItemDropBehaviour& a = world.Throw(Coins(1));
    world.Throw(Coins(1));
    world.Settle();
    std::vector<Vector3> positions;
    Drop::GetActivePickupPositions(positions);
    EXPECT_EQ(positions.size(), 2u);
    a.Pick(false);
    // The same vector is passed again and ends with one entry, not three, so the call replaces its
    // old content. The picked coin is no longer listed.
    Drop::GetActivePickupPositions(positions);
    EXPECT_EQ(positions.size(), 1u);
}

// --- kills

TEST(EnemyKills, ACampaignRoomOpensItsExitWithItsLastKillUnlessOpenedByHand) {
    // Each pass builds a new world, so the manual setting of one cannot reach the other.
    for (const bool manual : {false, true}) {
        LevelFlowWorld world;
        LevelController::LoadLevel(0, 0);
        if (manual) LevelController::EnableManualExitActivation();
        std::vector<ProbeEnemy*> enemies = LevelFlowWorld::Enemies();
        ASSERT_GE(enemies.size(), 2u);
        // The flag is set before the kill is reported, so a check for living enemies made during
        // the report already sees this one as dead.
        enemies[0]->Dead = true;
        LevelController::OnEnemyKilled(*enemies[0]);
        EXPECT_FALSE(ActiveRoom::GetExitPointBehaviour()->IsExitActivated());
        LevelFlowWorld::KillAll();
        // KillAll marks every enemy, and this single report is enough for the room to find nobody
        // left alive.
        LevelController::OnEnemyKilled(*enemies[1]);
        EXPECT_EQ(ActiveRoom::GetExitPointBehaviour()->IsExitActivated(), !manual) << "manual " << manual;
    }
}

TEST(EnemyKills, EndlessBodiesGoThirtySecondsLaterAndAClearedRoomOpensTheBuffChoice) {
    LevelFlowWorld world;
    LevelController::LoadLevel(0, 0);
    // Switches the loaded campaign room to the endless rules, so the test needs no endless level
    // of its own.
    LevelController::SetWuJinLevel(true);
    LevelController::SetGameplayActive(true);
    int buffChoices = 0;
    LevelController::Hooks().ShowBufferSelect = [&buffChoices] { ++buffChoices; };
    std::vector<ProbeEnemy*> enemies = LevelFlowWorld::Enemies();
    const int count = ActiveRoom::EnemiesCount();
    ASSERT_GE(count, 2);

    enemies[0]->Dead = true;
    LevelController::OnEnemyKilled(*enemies[0]);
    EXPECT_EQ(buffChoices, 0);
    // 290 frames of 0.1 s are 29 s and the body is still counted. The 20 frames after that reach
    // 31 s, past the thirty-second limit.
    for (int i = 0; i < 29 * 10; ++i) world.runtime.Frame(0.1f);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), count);
    for (int i = 0; i < 2 * 10; ++i) world.runtime.Frame(0.1f);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), count - 1);

    LevelFlowWorld::KillAll();
    // The first enemy was removed with its body, so its old pointer must not be used; the second
    // is still in the room and can be reported.
    LevelController::OnEnemyKilled(*enemies[1]);
    EXPECT_EQ(buffChoices, 1);
    EXPECT_TRUE(world.log.Contains("展示Buffer弹窗"));
    // The run ends before the body's time: it stays.
    LevelController::SetGameplayActive(false);
    // 31 s would be enough to remove the second body if its timer still counted.
    for (int i = 0; i < 31 * 10; ++i) world.runtime.Frame(0.1f);
    EXPECT_EQ(ActiveRoom::EnemiesCount(), count - 1);
}

}  // namespace
}  // namespace Kelvarin::LevelSystem::Testing
