/*
 * Follows buffs through the manager's table: how grants stack, how countdowns run out, how entries
 * are saved, restored and cleared, and how the draw picks its offers. The table is the lasting
 * record, while the character and the gun hold factors pushed from it; resetting those factors
 * leaves the entries alone, and clearing the table does not by itself undo the factors. That split
 * is why several tests reset the character or recalculate the gun by hand before checking what the
 * manager pushes again. Countdown tests mostly feed time straight into the manager, which makes
 * the tick counts exact.
 */
#include "game/buffs/BufferManager.h"

#include "engine/ui/Text.h"
#include "game/level/WuJinSaveData.h"
#include "tests/game/buffs/BuffTestWorld.h"

#include <algorithm>
#include <set>

namespace {

using namespace BuffTest;
using Kelvarin::LevelSystem::LevelController;

using BufferManagerTest = BuffWorld;

// ------------------------------------------------------------------------------------- stacking

TEST_F(BufferManagerTest, FactorsOfOneTypeAddUpOverTheBaseAndNeverCompound) {
    // Grants carry increments over a base of 1, so 0.2 and 0.3 give 1 + 0.2 + 0.3 = 1.5.
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.2f));
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.3f));
    EXPECT_FLOAT_EQ(manager->GetBufferValue(BufferType::GongSu), 1.5f);
    EXPECT_FLOAT_EQ(gun->FireRateBeiLv(), 1.5f);
    // The delay is the inverse of the boosted rate: 1 / (4 x 1.5), about 0.167 s instead of 0.25
    // s.
    EXPECT_FLOAT_EQ(gun->AttackDelay(), 1.0f / (GunFireRate * 1.5f));

    // Two +20 % make x 1.4 of the gun's base pair, not 1.2 x 1.2.
    manager->ApplyBuffer(Grant(BufferType::ShangHaiTiShen, 0.2f));
    manager->ApplyBuffer(Grant(BufferType::ShangHaiTiShen, 0.2f));
    // Both ends of the pair are scaled: 10 x 1.4 = 14 and 20 x 1.4 = 28. The read-outs below show
    // the first of them.
    EXPECT_EQ(gun->Damage(), (Kelvarin::DuoInt{14, 28}));
    EXPECT_EQ(gun->InitDamage(), GunDamage) << "the base pair stays what the weapon gives";
    EXPECT_EQ(hud->CurrentDamageText()->text, "14");
    EXPECT_EQ(page->AtkText()->text, "14");

    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.5f));
    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.2f));
    EXPECT_FLOAT_EQ(character->HealthBeiLv(), 1.7f);
    // 100 x (1 + 0.5 + 0.2) = 170.
    EXPECT_FLOAT_EQ(character->MaxHealth(), 170.0f);
    EXPECT_FLOAT_EQ(character->CurrentHealth(), 100.0f) << "a bigger maximum does not heal";
    EXPECT_EQ(hud->CurrentHpText()->text, "170");
    EXPECT_EQ(page->HpText()->text, "170");

    // The seconds are passed because Grant would otherwise make the boost last without a
    // countdown.
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.25f, BufferManager::YiSuTiShenSeconds));
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.25f);
    EXPECT_TRUE(manager->HasBuffer(BufferType::YiSuTiShen));
    EXPECT_EQ(openWudi, 0) << "only invincibility raises OpenWudi";
}

TEST_F(BufferManagerTest, TimedBuffsExtendAndInvincibilityIsAnnouncedOnEveryGrant) {
    manager->ApplyBuffer(Grant(BufferType::WuDi, 5.0f, 5));
    manager->ApplyBuffer(Grant(BufferType::WuDi, 3.0f, 3));
    ASSERT_TRUE(Entry(BufferType::WuDi));
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 8);
    EXPECT_FLOAT_EQ(Entry(BufferType::WuDi)->value, 8.0f) << "the seconds granted add up";
    EXPECT_EQ(openWudi, 2);
    EXPECT_EQ(HudInvincible(), "8");

    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.2f, 30));
    // These ten ticks also run out the 8 s invincibility, so its checks have to stand above this
    // line.
    Ticks(10);
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.3f, 30));
    EXPECT_EQ(Entry(BufferType::YiSuTiShen)->duration, 50) << "20 s left plus 30";
    // The strength adds up along with the time: 1 + 0.2 + 0.3, in force for all of the 50 s.
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.5f);

    // Level-long buffs have no countdown to extend.
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.1f));
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.1f));
    // Plain addition would turn two durations of -1 into -2, so the marker has to be left alone
    // when such grants stack.
    EXPECT_EQ(Entry(BufferType::GongSu)->duration, PlayerBuffer::NoCountdown);
}

TEST_F(BufferManagerTest, DurationsFollowTheTypeInvincibilityInWholeSeconds) {
    struct Case {
        BufferType type;
        float value;
        int duration;
    };
    // Invincibility drops the fraction of its value, so 7.5 gives 7 and 0.9 gives 0. The speed
    // boost gets 30 s whatever its strength, and the remaining types get -1, the mark for no
    // countdown.
    const Case cases[] = {
        {BufferType::WuDi, 7.5f, 7},         {BufferType::WuDi, 30.0f, 30},          {BufferType::WuDi, 0.9f, 0},
        {BufferType::YiSuTiShen, 0.5f, 30},  {BufferType::GongSu, 0.5f, -1},         {BufferType::HpTiShen, 0.2f, -1},
        {BufferType::ShangHaiTiShen, 0.6f, -1},
    };
    for (const Case& c : cases) {
        const ChestReward option(c.type, "", c.value, false);
        const PlayerBuffer grant = BufferManager::CovertRewardToPlayerBuffer(option);
        EXPECT_EQ(grant.duration, c.duration) << BufferTypeName(c.type) << " " << c.value;
        // The value keeps its fraction even where the duration lost it, as with 7.5.
        EXPECT_EQ(grant.value, c.value);
        EXPECT_EQ(grant.bufferType, c.type);
    }
}

// ------------------------------------------------------------------------------------ countdown

TEST_F(BufferManagerTest, TheCountdownTicksOncePerWholeSecondAndCarriesTheRemainder) {
    manager->ApplyBuffer(Grant(BufferType::WuDi, 10.0f, 10));
    // 0.75 s steps: 1.5 ticks (0.5 left), 1.25 ticks (0.25 left), 1.0 ticks (0 left); dropping the
    // remainder instead would tick only every second step.
    for (int i = 0; i < 4; ++i) manager->CountdownStep(0.75f);
    // Four steps of 0.75 s make 3 s, hence 10 - 3.
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 7);
    // Binary floats hold 0.75 exactly, so the remainder comes out as 0 with no rounding left over.
    EXPECT_FLOAT_EQ(manager->CountdownTime(), 0.0f);

    // Physics steps of 0.02 s: the tick comes with the step that completes the second, and the
    // step's overshoot counts towards the next one.
    Steps(49);  // 0.98 s
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 7);
    // Steps 50 and 51: the tick falls due at one of them, and going one past the full second keeps
    // the check clear of rounding in the sum of many 0.02 s steps.
    Steps(2);  // 1.02 s
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 6);
    // 51 x 0.02 = 1.02 s, less the second that was counted. The tolerance is there because 0.02
    // has no exact binary form.
    EXPECT_NEAR(manager->CountdownTime(), 0.02f, 1e-4f);
    // 0.02 s carried over plus 48 x 0.02 = 0.96 s. Had the overshoot been lost, the two steps that
    // follow would reach only about 1.00 s instead of 1.02 s.
    Steps(48);  // 0.98 s into the next second
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 6);
    Steps(2);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 5);
}

TEST_F(BufferManagerTest, FixedStepsDriveTheCountdownAndNothingCountsWhileTheGameStands) {
    manager->ApplyBuffer(Grant(BufferType::WuDi, 3.0f, 3));
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.5f, 30));
    // Here the runtime itself drives the manager. 1.05 s contains one whole second, so each timed
    // buff loses exactly one.
    runtime.RunGameSeconds(1.05f, 0.02f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 2);
    EXPECT_EQ(Entry(BufferType::YiSuTiShen)->duration, 29);

    // Remembered so that the stop can be shown to freeze the fraction of a second too, rather than
    // drop it or let it grow.
    const float gathered = manager->CountdownTime();
    runtime.SetTimeScale(0.0f);  // the buff choice is open
    RunSeconds(5.0f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 2);
    EXPECT_EQ(Entry(BufferType::YiSuTiShen)->duration, 29);
    EXPECT_FLOAT_EQ(manager->CountdownTime(), gathered);
    runtime.SetTimeScale(1.0f);
}

TEST_F(BufferManagerTest, ACountdownReachingZeroIsShownAndRemovedInTheSameTick) {
    manager->ApplyBuffer(Grant(BufferType::WuDi, 3.0f, 3));
    EXPECT_EQ(HudInvincible(), "3");
    // Two entries per tick, the read-out and then the table, so a read-out that lagged a tick
    // behind the removal would show up in the list.
    Strings shown;
    for (int tick = 0; tick < 3; ++tick) {
        Ticks(1);
        shown.push_back(HudInvincible());
        shown.push_back(manager->HasBuffer(BufferType::WuDi) ? "on" : "off");
    }
    EXPECT_EQ(shown, (Strings{"2", "on", "1", "on", "hidden", "off"}));
    // The tick that reaches zero hides the frame without writing a 0 into it.
    EXPECT_EQ(hud->CurrentInvincibleText()->text, "1") << "a hidden read-out keeps its last text";
    EXPECT_EQ(closeWudi, 1);

    // The speed boost ends the same way, without a notification; the character stops using it.
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.5f, 1));
    Ticks(1);
    EXPECT_FALSE(manager->HasBuffer(BufferType::YiSuTiShen));
    EXPECT_EQ(HudSpeed(), "hidden");
    EXPECT_EQ(closeWudi, 1);

    // An invincibility of 0 s stays until the next tick.
    manager->ApplyBuffer(Grant(BufferType::WuDi, 0.0f, 0));
    EXPECT_TRUE(manager->HasBuffer(BufferType::WuDi));
    Ticks(1);
    EXPECT_FALSE(manager->HasBuffer(BufferType::WuDi));
    EXPECT_EQ(closeWudi, 2);
}

// ----------------------------------------------------------------------------- snapshot, clear

TEST_F(BufferManagerTest, TheSnapshotRestoresTheSameEntriesAndFactorsOnAnEmptyTable) {
    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.5f));
    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.2f));
    manager->ApplyBuffer(Grant(BufferType::WuDi, 12.0f, 12));
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.25f));
    Kelvarin::LevelSystem::WuJinSaveData run;
    run.buffers = manager->GetAllBuffer();
    // Four grants make three entries, because the two of HpTiShen share one.
    ASSERT_EQ(run.buffers.size(), 3u);
    // The snapshot does not follow the order of granting: WuDi comes first although HpTiShen was
    // granted before it.
    EXPECT_EQ(run.buffers[0].bufferType, BufferType::WuDi);
    EXPECT_FLOAT_EQ(run.buffers[0].value, 12.0f);
    EXPECT_EQ(run.buffers[1].bufferType, BufferType::HpTiShen);
    // Recovery adds the saved value to the base of 1, so storing the factor 1.7 would bring it
    // back as 2.7.
    EXPECT_NEAR(run.buffers[1].value, 0.7f, 1e-6f) << "the increment, not the factor";
    EXPECT_EQ(run.buffers[1].duration, PlayerBuffer::NoCountdown);

    // Through the saved form and back, into a fresh level.
    const auto saved = nlohmann::ordered_json(run).get<Kelvarin::LevelSystem::WuJinSaveData>();
    // This clears the table but leaves factors already pushed in place. The two lines below reset
    // those, so the values checked after the recovery can come only from the saved run.
    manager->OnEnterGame();
    character->SetHealthBeiLv(1.0f);
    gun->RecalculateDamage();
    EXPECT_FALSE(manager->HasBuffer(BufferType::HpTiShen));
    manager->RecoverBuffer(saved);
    EXPECT_NEAR(manager->GetBufferValue(BufferType::HpTiShen), 1.7f, 1e-6f);
    EXPECT_EQ(Entry(BufferType::WuDi)->duration, 12);
    // 100 x 1.7. Recovery pushes the factors to the character and the gun itself, with no further
    // grant needed.
    EXPECT_NEAR(character->MaxHealth(), 170.0f, 1e-3f);
    EXPECT_FLOAT_EQ(gun->FireRateBeiLv(), 1.25f);
}

TEST_F(BufferManagerTest, ALevelLoadClearsTheTableAndAGunRecalculationDropsItsBoosts) {
    // Clearing goes through the hook the level code calls, so this covers the connection as well
    // as the manager.
    BufferChoiceController::ConnectLevelHooks(LevelController::Hooks());
    manager->ApplyBuffer(Grant(BufferType::GongSu, 0.5f));
    manager->ApplyBuffer(Grant(BufferType::ShangHaiTiShen, 0.5f));
    // Fatal on purpose, since calling an empty std::function in the next line would throw.
    ASSERT_TRUE(LevelController::Hooks().ClearBuffs);
    LevelController::Hooks().ClearBuffs();
    EXPECT_TRUE(manager->GetAllBuffer().empty());
    // The level start recalculates the gun: the stage's own pace and damage again.
    gun->RecalculateDamage();
    // With the table empty there is nothing to put back on the gun, so the rate factor returns to
    // 1 and the delay to 1 / 4 = 0.25 s.
    EXPECT_FLOAT_EQ(gun->FireRateBeiLv(), 1.0f);
    EXPECT_FLOAT_EQ(gun->AttackDelay(), 1.0f / GunFireRate);
    EXPECT_EQ(gun->Damage(), GunDamage);
}

// ------------------------------------------------------------------------- room loads, fault b

TEST_F(BufferManagerTest, ARoomLoadResetsTheCharacterFactorsAndTheTablePushesThemAgain) {
    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.5f));
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.4f, 30));
    // Leaves 70 health, which fits under both the plain maximum of 100 and the boosted 150. The
    // resets below therefore have no reason to cut it, and a change would point to a refill or a
    // rescaling.
    character->TakeDamage(30.0f);
    // What the level flow does to the character in every room...
    character->SetSpeedBeiLv(1.0f);
    character->SetHealthBeiLv(1.0f);
    character->Reload(false);
    // The manager listens to this event and pushes the factors in its table again: 1 + 0.5 for
    // health and 1 + 0.4 for speed.
    LevelController::OnRoomLoadedEvent.Raise(1);
    // ...and the buffs hold for as long as their durations say.
    EXPECT_FLOAT_EQ(character->HealthBeiLv(), 1.5f);
    EXPECT_FLOAT_EQ(character->MaxHealth(), 150.0f);
    EXPECT_FLOAT_EQ(character->CurrentHealth(), 70.0f);
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.4f);

    // Without entries the reset stands.
    manager->OnEnterGame();
    character->SetSpeedBeiLv(1.0f);
    character->SetHealthBeiLv(1.0f);
    // The same event with an empty table must not bring back factors from earlier entries.
    LevelController::OnRoomLoadedEvent.Raise(0);
    EXPECT_FLOAT_EQ(character->HealthBeiLv(), 1.0f);
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.0f);
}

TEST_F(BufferManagerTest, InTheShippedLevelFlowBuffsLastFromRoomToRoomAndGoWithTheLevel) {
    // Drops hooks set up elsewhere, so the flow runs with the buff hooks and the one defined
    // below.
    LevelController::Hooks() = {};
    BufferChoiceController::ConnectLevelHooks(LevelController::Hooks());
    // The level flow spawns a character of its own. The hook prepares it as MakeCharacter does and
    // points the fixture's character and gun at it, so the checks below look at the body the
    // manager works on. It must be set before SpawnPlayer.
    LevelController::Hooks().SetUpCharacter = [this](Kelvarin::LevelSystem::ILevelCharacter& spawned) {
        // A cast to a reference throws if the spawned object is of another type, so a wrong
        // template cannot slip by as a null pointer.
        auto& body = dynamic_cast<Kelvarin::Strandfire::CharacterBehaviour&>(spawned);
        body.SetStats(BaseHealth);
        body.Initialise();
        gun = Kelvarin::Strandfire::GunFactory::Equip(body, *Kelvarin::Strandfire::WeaponsController::Weapons().front());
        character = &body;
    };
    LevelController::SpawnPlayer();
    ASSERT_EQ(character, Kelvarin::Strandfire::CharacterBehaviour::Instance());
    LevelController::LoadLevel(0, 0);
    // Leaving the room leads onward only if another follows; without one the exit below would test
    // something else.
    ASSERT_TRUE(LevelController::DoesNextRoomExist());
    LevelController::SetGameplayActive(true);

    manager->ApplyBuffer(Grant(BufferType::HpTiShen, 0.5f));
    manager->ApplyBuffer(Grant(BufferType::YiSuTiShen, 0.4f, 30));
    character->TakeDamage(30.0f);
    LevelController::OnPlayerExitLevel();  // into room 2
    // Rooms are counted from 0, so the second one has index 1.
    ASSERT_EQ(LevelController::CurrentRoomIndex(), 1);
    EXPECT_FLOAT_EQ(character->MaxHealth(), 150.0f) << "the room load reset it; the table pushed it again";
    EXPECT_FLOAT_EQ(character->CurrentHealth(), 70.0f);
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.4f);
    // Changing rooms neither restarts the countdown nor uses it up; no game time has passed since
    // the grant.
    EXPECT_EQ(Entry(BufferType::YiSuTiShen)->duration, 30);

    // The next level starts without buffs and with the unboosted maximum, full.
    LevelController::UnloadLevel();
    // Loading a level clears the buffs, whereas the room change above kept them.
    LevelController::LoadLevel(0, 1);
    EXPECT_TRUE(manager->GetAllBuffer().empty());
    EXPECT_FLOAT_EQ(character->MaxHealth(), 100.0f);
    // The health was 70 before, so the new level also fills it, up to the plain maximum and not
    // the old 150.
    EXPECT_FLOAT_EQ(character->CurrentHealth(), 100.0f) << "never above the maximum";
    EXPECT_FLOAT_EQ(character->SpeedBeiLv(), 1.0f);
}

// ----------------------------------------------------------------------------------------- draw

TEST_F(BufferManagerTest, EveryDrawOffersThreeDefinitionsOnceWithExactlyOneStrongValue) {
    const std::vector<BufferData>& definitions = manager->buffers;
    ASSERT_EQ(definitions.size(), 5u) << "the shipped list";
    // The return type is spelled out because a deduced one would copy the definition. The search
    // result is used unchecked, which holds as long as the type is one of the listed ones.
    auto definitionOf = [&](BufferType type) -> const BufferData& {
        return *std::find_if(definitions.begin(), definitions.end(), [type](const BufferData& d) { return d.bufferType == type; });
    };
    auto isStrong = [&](const PlayerBuffer& offer) {
        const std::vector<float>& growths = definitionOf(offer.bufferType).bufferGrowths;
        // Invincibility has one strong growth, its last; the other types have two. Counting back
        // from the end keeps this right for longer lists.
        const size_t strong = offer.bufferType == BufferType::WuDi ? 1 : 2;
        // Exact comparison of floats works because an offer carries a value taken unchanged from
        // the list.
        return std::find(growths.end() - static_cast<long>(strong), growths.end(), offer.value) != growths.end();
    };
    auto isWeak = [&](const PlayerBuffer& offer) {
        const std::vector<float>& growths = definitionOf(offer.bufferType).bufferGrowths;
        // With five growths a multiplier's weak part is the first three. Invincibility's is the
        // first two whatever the length, so a growth between its tiers counts as neither weak nor
        // strong.
        const size_t weak = offer.bufferType == BufferType::WuDi ? 2 : growths.size() - 2;
        return std::find(growths.begin(), growths.begin() + static_cast<long>(weak), offer.value) !=
               growths.begin() + static_cast<long>(weak);
    };
    std::set<int> strongPlaces;
    std::set<BufferType> offered;
    // Repeated because the draw is random: the rules per draw are checked 300 times, and the sets
    // gather places and types that one draw could not cover.
    for (int draw = 0; draw < 300; ++draw) {
        const std::vector<PlayerBuffer> offers = manager->GetRandomBuffer();
        ASSERT_EQ(offers.size(), 3u);
        std::set<BufferType> types;
        int strong = 0;
        for (size_t i = 0; i < offers.size(); ++i) {
            const PlayerBuffer& offer = offers[i];
            types.insert(offer.bufferType);
            offered.insert(offer.bufferType);
            // An offer comes with its duration filled in by the rule used for rewards: whole
            // seconds for WuDi, 30 for YiSuTiShen and -1 for the rest.
            EXPECT_EQ(offer.duration, BufferManager::DurationFor(offer.bufferType, offer.value));
            if (isStrong(offer)) {
                ++strong;
                strongPlaces.insert(static_cast<int>(i));
            } else {
                // An offer that is not strong must still come from the weak part, which catches
                // values taken from between the tiers.
                EXPECT_TRUE(isWeak(offer)) << BufferTypeName(offer.bufferType) << " " << offer.value;
            }
        }
        EXPECT_EQ(types.size(), 3u) << "draw " << draw << " offers a definition twice";
        EXPECT_EQ(strong, 1) << "draw " << draw;
    }
    EXPECT_EQ(strongPlaces.size(), 3u) << "the strong offer lands anywhere among the three";
    // Every definition turns up sooner or later, so none is shut out of the draw.
    EXPECT_EQ(offered.size(), 5u);
}

}  // namespace
