// The character in a real level with the autopilot on the controls: it walks up to what stands in
// the room, its gun fires and hits, the room clears and the pilot walks out through the exit, the
// camera following all the way.
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/TrainingDummy.h"

#include "engine/render/Camera.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"

using Kelvarin::LevelSystem::LevelController;
using Scenario::TrainingDummy;

namespace {

int DummiesDown() {
    int down = 0;
    for (const auto& dummy : TrainingDummy::made) {
        if (const TrainingDummy* d = dummy.Get(); d != nullptr && d->IsDead()) ++down;
    }
    return down;
}

}  // namespace

TEST(PlayerScenario, TheAutopilotShootsDownARoomOfTargetsAndWalksOutWithTheCameraFollowing) {
    Scenario::DataFolder data;
    Scenario::Launch game(data.path, /*autoplay=*/true, [](Engine::Runtime& runtime) {
        Kelvarin::LevelSystem::ActiveRoom::SetEnemyFactory(TrainingDummy::Factory(runtime));
    });
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("level LEVEL 1-1 started"); }, 10.0f));
    const auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->Gun(), nullptr) << "the starting weapon is in the hands";
    const int targets = static_cast<int>(TrainingDummy::made.size());
    ASSERT_GT(targets, 0) << "the first room has enemy slots";

    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Engine::Vector3 characterStart = character->GetTransform().Position();
    const Engine::Vector3 cameraStart = camera->GetTransform().Position();
    const Engine::Vector3 offsetStart = cameraStart - characterStart;

    // Everything in room 1 goes down to the starting gun.
    ASSERT_TRUE(game.RunUntil([&] { return DummiesDown() == targets; }, 90.0f))
        << DummiesDown() << " of " << targets << " down";
    int hits = 0;
    float damage = 0.0f;
    for (const auto& dummy : TrainingDummy::made) {
        hits += dummy.Get() != nullptr ? dummy.Get()->hits : 0;
        damage += dummy.Get() != nullptr ? dummy.Get()->damageTaken : 0.0f;
    }
    EXPECT_GE(hits, targets * 4);  // 400 hit points to 45..55 a bullet
    EXPECT_GE(damage, 400.0f * static_cast<float>(targets));

    // The camera kept its place over the character while it walked the room.
    const Engine::Vector3 characterNow = character->GetTransform().Position();
    const Engine::Vector3 cameraNow = camera->GetTransform().Position();
    EXPECT_GT(glm::distance(characterNow, characterStart), 3.0f) << "the pilot walked";
    EXPECT_GT(glm::distance(cameraNow, cameraStart), 2.0f) << "the camera moved with it";
    EXPECT_LT(glm::distance(cameraNow - characterNow, offsetStart), 6.0f);

    // The room is clear: the exit opens and the pilot walks through it into the next room.
    ASSERT_TRUE(game.RunUntil([&] { return game.Said("entered room 2 of 2"); }, 40.0f));
}
