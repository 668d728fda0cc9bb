/*
 * Plays out chest openings in a simulated level: the character is moved into or out of a chest's
 * zone, time is advanced, and the tests read the chest's state, the choice page and the pickups
 * thrown. Standard and collapsed chests open by standing in the zone, the rewarded one by a button
 * that shows an ad. In either case the opened flag comes first and the contents follow after a
 * short delay, so the amounts of time passed to RunSeconds decide which stage each check sees.
 */
#include "game/buffs/AbstractChestBehavior.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/buffs/CollapsedChestBehavior.h"
#include "game/buffs/InGameChestBehavior.h"
#include "game/buffs/RewardedChestBehavior.h"
#include "game/level/IDropableItem.h"
#include "tests/game/buffs/BuffTestWorld.h"

#include <numeric>

namespace {

using namespace BuffTest;
using Kelvarin::LevelSystem::CurrencyType;
using Kelvarin::LevelSystem::DropableItemType;
using Kelvarin::LevelSystem::DropData;

// The chest is 1.4 units from InZone, inside the 2.2 radius, and 8 units from Away, well outside
// it.
constexpr Engine::Vector3 ChestSpot{0.0f, 0.0f, 8.0f};
// Inside the chest's zone (radius 2.2 around it), clear of its body.
constexpr Engine::Vector3 InZone{0.0f, 0.0f, 6.6f};
constexpr Engine::Vector3 Away{0.0f, 0.0f, 0.0f};

class ChestTest : public BuffWorld {
public:
    // Chests in the order their opened event fired. It fires when the contents come out, later
    // than the chest's own opened flag.
    std::vector<AbstractChestBehavior*> opened;

    ChestTest() {
        subscription = AbstractChestBehavior::OnChestOpenedEvent.Subscribe(
            [this](AbstractChestBehavior& chest) { opened.push_back(&chest); });
    }

    // The named template must carry a T on its root object, since the component is looked up
    // there. Init hands over the drops before any test walks the character in.
    template <typename T>
    T& Place(const std::string& name, std::vector<DropData> drops) {
        Engine::GameObject* object = shipped.content.Templates().Instantiate(name, ChestSpot, Engine::Math::Identity());
        EXPECT_NE(object, nullptr) << name;
        T* chest = object != nullptr ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(chest, nullptr) << name;
        chest->Init(drops);
        return *chest;
    }
    static std::vector<DropData> Coins(int amount) {
        return {DropData(DropableItemType::Currency, CurrencyType::Coin, Kelvarin::Strandfire::WeaponType::Dummy, amount)};
    }
    // The character walks to `position`; the zone notices on the next physics step.
    void Walk(Engine::Vector3 position) {
        character->SetPosition(position);
        RunSeconds(0.05f);
    }
    [[nodiscard]] std::vector<Kelvarin::LevelSystem::IDropableItem*> Pickups() const {
        return runtime.FindObjectsOfType<Kelvarin::LevelSystem::IDropableItem>();
    }
    // Sums what the pickups now in the scene hold, so it equals the chest's amount only once the
    // last piece has been thrown and while none has been collected.
    [[nodiscard]] int CoinsThrown() const {
        int total = 0;
        for (const auto* item : Pickups()) total += item->DropAmount();
        return total;
    }

private:
    // The handler captures this, so the subscription is held as long as the fixture. Being
    // declared after opened, it is destroyed before the vector the handler writes to.
    Engine::Subscription subscription;
};

TEST(ChestCoins, TheCoinsAreSplitIntoTheDrawnPiecesAtMostOneCoinEach) {
    struct Case {
        int amount;
        int pieces;
        std::vector<int> split;
    };
    // Each piece gets the whole-number quotient and the last one also takes the remainder: 25 in
    // 11 gives ten pieces of 2 and a last one of 5. With fewer coins than pieces the count drops
    // to the coins, zero pieces still yields one holding everything, and zero coins yields none.
    const Case cases[] = {
        {5, 10, {1, 1, 1, 1, 1}},
        {100, 9, {11, 11, 11, 11, 11, 11, 11, 11, 12}},
        {25, 11, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 5}},
        {7, 0, {7}},
        {0, 9, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbstractChestBehavior::CoinPieces(c.amount, c.pieces), c.split) << c.amount << " in " << c.pieces;
    }
}

TEST_F(ChestTest, StandingInTheZoneFillsTheCircleAndWalkingAwayLosesTheProgress) {
    Play();
    auto& chest = Place<InGameChestBehavior>("Chest_Standart", Coins(40));
    EXPECT_TRUE(chest.OpensByStanding());
    Walk(InZone);
    ASSERT_TRUE(chest.IsPlayerInZone()) << "the zone is the chest's trigger";
    EXPECT_TRUE(chest.IsOpening());
    // The circle takes about 3 s to fill, so 2 s gives two thirds. The tolerance of 0.05 also
    // covers the 0.05 s that Walk itself runs.
    RunSeconds(2.0f);
    EXPECT_NEAR(chest.Fill(), 2.0f / 3.0f, 0.05f);
    EXPECT_NEAR(chest.fillCircleHolder->LocalScale().x, 1.0f, 1e-3f) << "the circle has grown in";

    Walk(Away);
    EXPECT_FALSE(chest.IsPlayerInZone());
    EXPECT_FALSE(chest.IsOpening());
    RunSeconds(0.3f);
    EXPECT_NEAR(chest.fillCircleHolder->LocalScale().x, 0.0f, 1e-3f);

    Walk(InZone);
    // Had the first two thirds been kept, another 2 s would pass the full mark and open the chest
    // here.
    RunSeconds(2.0f);
    EXPECT_FALSE(chest.opened) << "the second approach starts from 0";
    EXPECT_NEAR(chest.Fill(), 2.0f / 3.0f, 0.05f);
    RunSeconds(1.0f);
    EXPECT_TRUE(chest.opened);
    EXPECT_FALSE(chest.IsOpening());
    EXPECT_TRUE(opened.empty()) << "the contents fly out 0.3 s after the lid opens";
    EXPECT_TRUE(chest.particle->ActiveSelf());

    RunSeconds(0.35f);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), &chest);
    EXPECT_FALSE(chest.particle->ActiveSelf());
    EXPECT_TRUE(page->ChestStatus()) << "the standard chest opens the buff choice";

    // The choice stops the game; the coins keep coming once it is answered.
    ASSERT_TRUE(page->CloseChestPanel()->Click());
    // Long enough for the last piece to appear, as the pieces do not all come at once with the
    // event.
    RunSeconds(1.5f);
    EXPECT_EQ(CoinsThrown(), 40) << "its share of the level's coins";
    const auto pickups = Pickups();
    // The number of pieces is drawn between 9 and 11. Forty coins exceed that, so no draw is cut
    // short for lack of coins.
    EXPECT_GE(pickups.size(), 9u);
    EXPECT_LE(pickups.size(), 11u);
    for (const auto* item : pickups) EXPECT_FALSE(item->IsRewarded());

    // An open chest ignores the player.
    Walk(Away);
    Walk(InZone);
    EXPECT_FALSE(chest.IsOpening());
}

TEST_F(ChestTest, NoBuffChoiceOpensOnceTheLevelHasEnded) {
    Play();
    auto& chest = Place<InGameChestBehavior>("Chest_Standart", Coins(10));
    Walk(InZone);
    RunSeconds(3.1f);
    ASSERT_TRUE(chest.opened);
    // The lid has been open for roughly 0.15 s of the 0.3 s delay, so the level ends while the
    // contents are still pending. Neither the choice nor the coins may follow.
    Kelvarin::LevelSystem::LevelController::SetGameplayActive(false);  // the character died meanwhile
    RunSeconds(0.35f);
    EXPECT_FALSE(page->ChestStatus());
    EXPECT_EQ(CoinsThrown(), 0);
}

TEST_F(ChestTest, TheCollapsedChestOffersAChoiceWithoutHoldingTheWaveTimer) {
    Play();
    RecordingRounds rounds;
    BufferChoiceController::SetWuJinRounds(&rounds);
    auto& chest = Place<CollapsedChestBehavior>("Chest_Collapsed", Coins(12));
    Walk(InZone);
    // Covers both the 3 s fill and the 0.3 s delay in one run, so the flag, the event and the
    // choice can all be checked afterwards.
    RunSeconds(3.5f);
    ASSERT_TRUE(chest.opened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(page->ChestStatus());
    EXPECT_TRUE(rounds.calls.empty());
    ASSERT_TRUE(page->CloseChestPanel()->Click());
    EXPECT_EQ(Events("close_buffer"), 1) << "the standard handlers are installed";
}

TEST_F(ChestTest, TheRewardedChestOpensThroughAnAdAndItsCoinsAreRewarded) {
    ServeAds();
    Play();
    auto& chest = Place<RewardedChestBehavior>("Chest_Rewarded", Coins(30));
    EXPECT_FALSE(chest.OpensByStanding());
    EXPECT_TRUE(chest.isRewarded);
    Walk(InZone);
    ASSERT_TRUE(chest.IsBubbleOpen());
    Engine::Button* button = chest.RvButton();
    ASSERT_NE(button, nullptr) << "the bubble hangs on the interface's canvas";
    EXPECT_TRUE(button->GetGameObject().ActiveInHierarchy());

    // A failed ad leaves it closed, to be tried again.
    network->rewardSucceeds = false;
    // Clears what was recorded so far, so the call list compared below holds just this click's ad
    // request.
    Forget();
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(AdCalls(), (Strings{"ShowRewardAd openRewardedChest"}));
    EXPECT_FALSE(chest.opened);
    // Longer than the 3 s that fills a standing chest's circle, so opening by standing would show
    // up here.
    RunSeconds(3.5f);
    EXPECT_FALSE(chest.opened) << "standing at it does not open it";
    EXPECT_TRUE(opened.empty());

    network->rewardSucceeds = true;
    ASSERT_TRUE(button->Click());
    // The flag is set within the click itself, without any time passing; the event still waits for
    // the delay.
    EXPECT_TRUE(chest.opened);
    EXPECT_FALSE(chest.IsBubbleOpen());
    RunSeconds(0.35f);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(page->ChestStatus()) << "the rewarded chest drops its contents, no choice";
    RunSeconds(1.0f);
    EXPECT_EQ(CoinsThrown(), 30);
    for (const auto* item : Pickups()) EXPECT_TRUE(item->IsRewarded());
    // The bubble counts as closed at once, but its object stays active until the shrinking has
    // finished.
    RunSeconds(0.3f);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf()) << "the bubble has shrunk away";

    // Walking off and back does nothing more.
    Walk(Away);
    Walk(InZone);
    EXPECT_FALSE(chest.IsBubbleOpen());
}

TEST_F(ChestTest, WalkingAwayShutsTheBubbleAndTheChestsOfTheRoomListTheirZones) {
    Play();
    auto& chest = Place<RewardedChestBehavior>("Chest_Rewarded", Coins(30));
    Walk(InZone);
    ASSERT_TRUE(chest.IsBubbleOpen());
    Walk(Away);
    EXPECT_FALSE(chest.IsBubbleOpen());
    RunSeconds(0.3f);
    EXPECT_FALSE(chest.RvButton()->GetGameObject().ActiveSelf());

    // The room's own chests: the autopilot walks to those that open by standing in them.
    Kelvarin::LevelSystem::ChestEntityData standard;
    standard.IsInited = true;
    standard.ChestType = Kelvarin::LevelSystem::LevelChestType::Standart;
    standard.Position = ChestSpot;
    // Copied after the standard entry is filled in, so IsInited carries over and just the type and
    // position differ.
    Kelvarin::LevelSystem::ChestEntityData rewarded = standard;
    rewarded.ChestType = Kelvarin::LevelSystem::LevelChestType::Rewarded;
    rewarded.Position = {5.0f, 0.0f, 8.0f};
    auto& settings = *shipped.report.settings;
    Kelvarin::LevelSystem::ActiveRoom::SpawnChest(standard, settings.GetChestData(standard.ChestType));
    Kelvarin::LevelSystem::ActiveRoom::SpawnChest(rewarded, settings.GetChestData(rewarded.ChestType));
    Kelvarin::LevelSystem::ActiveRoom::InitialiseDrop({}, Coins(10));
    std::vector<Engine::Vector3> zones;
    AbstractChestBehavior::GetChestZonesToOpen(zones);
    // Three chests are now in the world: the rewarded one placed above and the room's two.
    // Rewarded chests do not open by standing, so the standard one's zone is the single entry.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones.front(), ChestSpot);
}

}  // namespace
