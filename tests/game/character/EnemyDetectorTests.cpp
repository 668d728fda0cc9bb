/*
 * Checks how the enemy detector picks the closest living enemy and when it tells its listener.
 * Most tests use a bare detector and call its enter and exit methods by hand, so no physics
 * contact is needed and each report can be tied to one call. Positions are chosen so that
 * distances from the detector at the origin can be read straight off the coordinates. The last
 * test uses the full character instead, and lets the trigger sphere, tags and colliders produce
 * the enter and exit calls.
 */
#include "game/character/EnemyDetector.h"

#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;

// Records what the detector reports.
struct Listener final : IEnemyDetector {
    // Reports in the order they came. A null entry means the detector announced that it has no
    // target, which differs from no report at all.
    std::vector<IEnemyTarget*> reports;
    void OnCloseEnemyChanged(IEnemyTarget* enemy) override { reports.push_back(enemy); }
};

// A detector with no character behind it. The listener is declared before the detector is set up
// and outlives the constructor, because the detector reports to it later on.
struct DetectorWorld {
    Engine::Runtime runtime;
    Listener listener;
    EnemyDetector* detector = nullptr;

    DetectorWorld() {
        // The death event is static, so subscribers left by another test would otherwise hear the
        // deaths raised here.
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        Engine::GameObject& object = runtime.CreateObject("Detector");
        object.AddComponent<Engine::SphereCollider>();
        detector = &object.AddComponent<EnemyDetector>();
        detector->Initialise(listener);
        detector->SetRadius(5.0f);
    }
    ~DetectorWorld() { IEnemyTarget::OnEnemyDiedEvent.Clear(); }

    StandInEnemy& Enemy(Vector3 position) {
        Engine::GameObject& object = runtime.CreateObject("Enemy");
        object.SetTag(EnemyDetector::EnemyTag);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<StandInEnemy>();
    }
};

// The distances are 4, 2 and 3. The first two entries each bring a closer enemy and a report; the
// third, at 3, does not beat 2, so the report list stays at two.
TEST(EnemyDetector, WhenTheTargetDiesTheNextClosestLivingEnemyTakesOverAtOnce) {
    DetectorWorld world;
    StandInEnemy& far = world.Enemy({4.0f, 0.0f, 0.0f});
    StandInEnemy& near = world.Enemy({0.0f, 0.0f, 2.0f});
    StandInEnemy& middle = world.Enemy({0.0f, 0.0f, -3.0f});
    world.detector->OnEnemyEntered(far);
    world.detector->OnEnemyEntered(near);
    world.detector->OnEnemyEntered(middle);
    EXPECT_EQ(world.detector->ClosestEnemy(), &near);
    EXPECT_EQ(world.listener.reports, (std::vector<IEnemyTarget*>{&far, &near}));

    // Kill raises the death event, and the detector answers within that call: the dead enemy
    // leaves the list, and 3 beats 4, so the middle one takes over without any time passing.
    near.Kill();
    EXPECT_EQ(world.detector->ClosestEnemy(), &middle);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 2);

    // Dead but still inside (no death announced yet): never chosen.
    middle.dead = true;
    // The exit forces a new choice. One enemy is still listed, but it is dead, so the target
    // becomes null and that change is reported.
    world.detector->OnEnemyExited(far);
    EXPECT_EQ(world.detector->ClosestEnemy(), nullptr);
    EXPECT_EQ(world.listener.reports.back(), nullptr);

    // The last one leaves: nothing more to report (there was no target).
    const size_t before = world.listener.reports.size();
    world.detector->OnEnemyExited(middle);
    EXPECT_EQ(world.listener.reports.size(), before);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 0);
}

// Both stand 2 away on opposite sides. The newcomer would have to be strictly closer to take over,
// and entering the first one again leaves the count at two.
TEST(EnemyDetector, TiesKeepTheEarlierEntryAndEntriesAreNotDoubled) {
    DetectorWorld world;
    StandInEnemy& first = world.Enemy({2.0f, 0.0f, 0.0f});
    StandInEnemy& second = world.Enemy({-2.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(first);
    world.detector->OnEnemyEntered(second);
    world.detector->OnEnemyEntered(first);
    EXPECT_EQ(world.detector->ClosestEnemy(), &first);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 2);
}

TEST(EnemyDetector, TryAddOnlyListsEnemiesWithinTheRadius) {
    DetectorWorld world;
    StandInEnemy& outside = world.Enemy({0.0f, 0.0f, 6.0f});
    // Exactly on the radius of 5, which counts as inside; the one at 6 is refused and never
    // reaches the list.
    StandInEnemy& edge = world.Enemy({0.0f, 0.0f, 5.0f});
    world.detector->TryAddClosestEnemy(outside);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 0);
    EXPECT_EQ(world.detector->ClosestEnemy(), nullptr);
    world.detector->TryAddClosestEnemy(edge);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 1);
    EXPECT_EQ(world.detector->ClosestEnemy(), &edge);
}

TEST(EnemyDetector, WithTwoOrMoreEnemiesItRechecksEveryCheckDelay) {
    DetectorWorld world;
    // Set before any time runs, so the first check and the wait after it both use one second.
    world.detector->checkDelay = 1.0f;
    StandInEnemy& a = world.Enemy({1.0f, 0.0f, 0.0f});
    StandInEnemy& b = world.Enemy({3.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(a);
    world.detector->OnEnemyEntered(b);
    world.runtime.RunGameSeconds(0.05f);  // the first periodic check runs at the first physics step
    ASSERT_EQ(world.detector->ClosestEnemy(), &a);

    // Now 4.5 away against 3, but no enter, exit or death tells the detector. Just the periodic
    // check can notice: at about 0.55 s in total it is not yet due, at about 1.15 s it has run.
    a.GetTransform().SetPosition({4.5f, 0.0f, 0.0f});
    world.runtime.RunGameSeconds(0.5f);
    EXPECT_EQ(world.detector->ClosestEnemy(), &a);  // not yet
    world.runtime.RunGameSeconds(0.6f);
    EXPECT_EQ(world.detector->ClosestEnemy(), &b);
}

TEST(EnemyDetector, AnEnemyWhoseObjectVanishedIsDroppedAtTheNextRecount) {
    DetectorWorld world;
    StandInEnemy& gone = world.Enemy({1.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(gone);
    ASSERT_EQ(world.detector->ClosestEnemy(), &gone);
    // The detector gets neither an exit nor a death event here, yet it must not hand out a pointer
    // to the destroyed enemy.
    world.runtime.Destroy(gone.GetGameObject());  // outside a frame: gone at once, no death raised
    EXPECT_EQ(world.detector->ClosestEnemy(), nullptr);

    StandInEnemy& next = world.Enemy({3.0f, 0.0f, 0.0f});
    world.detector->OnEnemyEntered(next);
    // One and not two: the entry of the vanished enemy was dropped when the new one came in.
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 1);
    EXPECT_EQ(world.detector->ClosestEnemy(), &next);
    EXPECT_EQ(world.listener.reports.back(), &next);
}

TEST(EnemyDetector, ReloadEmptiesSilently) {
    DetectorWorld world;
    world.detector->OnEnemyEntered(world.Enemy({1.0f, 0.0f, 0.0f}));
    // Taken after the entry has been reported, so the comparison at the end shows that Reload adds
    // no null report, although a target was lost.
    const size_t before = world.listener.reports.size();
    world.detector->Reload();
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 0);
    EXPECT_EQ(world.detector->ClosestEnemy(), nullptr);
    EXPECT_EQ(world.listener.reports.size(), before);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing

namespace Kelvarin::Strandfire::Testing {
namespace {

TEST(EnemyDetector, TheSphereTriggerSeesTaggedEnemiesWalkInAndOut) {
    CharacterWorld world;
    world.StartPlay();
    world.character->SetRange(4.0f);
    StandInEnemy& enemy = world.Enemy({10.0f, 0.0f, 0.0f});
    // The trigger needs a collider to overlap. The enemy starts at 10, well beyond the range of 4,
    // and the frames after each move let physics notice the change.
    enemy.GetGameObject().AddComponent<Engine::BoxCollider>();
    world.Frames(3);
    EXPECT_EQ(world.character->ClosestEnemy(), nullptr);

    enemy.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    world.Frames(3);
    EXPECT_EQ(world.character->ClosestEnemy(), &enemy);

    // An untagged collider in range is no enemy.
    Engine::GameObject& crate = world.runtime.CreateObject("Crate");
    crate.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    crate.AddComponent<Engine::BoxCollider>();
    // The crate even carries the enemy component, so the missing tag is the one thing that keeps
    // it out of the count.
    crate.AddComponent<StandInEnemy>();
    world.Frames(3);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 1);

    enemy.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    world.Frames(3);
    EXPECT_EQ(world.character->ClosestEnemy(), nullptr);

    // After a revive every enemy already inside enters again.
    enemy.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    world.Frames(3);
    ASSERT_EQ(world.character->ClosestEnemy(), &enemy);
    // Empties the list at once although the enemy has not moved. The frames that follow must bring
    // it back through the trigger, with the radius at its full 4 again.
    world.character->ResetDetector();
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 0);
    world.Frames(5);
    EXPECT_FLOAT_EQ(world.detector->DetectorRadius(), 4.0f);
    EXPECT_EQ(world.detector->DetectedEnemiesCount(), 1);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
