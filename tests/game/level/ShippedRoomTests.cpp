// The shipped content: level 1-1 builds its first room and the room is walkable; the campaign's
// rooms vary their layouts.
#include "engine/content/ComponentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/ActiveRoom.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelComponentTypes.h"
#include "game/level/LevelContent.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/NavMeshController.h"
#include "game/level/RoomData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace Kelvarin::LevelSystem {
namespace {

// The engine types the shipped level templates use, read as the game reads them.
void RegisterShippedTypes(Engine::ComponentRegistry& registry) {
    // An absent field takes the default given here, so a template that lists a collider without
    // fields gets a solid 1 x 1 x 1 box centred on its object.
    registry.Register<Engine::BoxCollider>("BoxCollider", [](Engine::BoxCollider& c, Engine::ComponentFields& f) {
        c.SetCenter(f.Optional<Engine::Vector3>("center", Engine::Vector3(0.0f)));
        c.SetSize(f.Optional<Engine::Vector3>("size", Engine::Vector3(1.0f)));
        c.SetTrigger(f.Optional<bool>("isTrigger", false));
    });
    // Without fields a renderer is a lit white box with black emission, so a template only has to
    // state what differs.
    registry.Register<Engine::MeshRenderer>("MeshRenderer", [](Engine::MeshRenderer& r, Engine::ComponentFields& f) {
        r.SetMesh(f.Optional<std::string>("mesh", "box"));
        r.SharedMaterial.BaseColor = f.Optional<Engine::Color>("color", Engine::Color::White());
        r.SharedMaterial.Emission = f.Optional<Engine::Color>("emission", Engine::Color::Black());
        r.SharedMaterial.Unlit = f.Optional<bool>("unlit", false);
    });
    // The level's own component types go into the same registry, so one call prepares a library
    // for templates that mix engine and level components.
    RegisterLevelComponentTypes(registry);
}

TEST(ShippedRoom, LevelOneOneBuildsItsFirstRoomOnAWalkableFloor) {
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / GameSettingsFile)) {
        GTEST_SKIP() << "no shipped level content";
    }
    // The level controller and the active layer table are static and outlive a single test, so
    // both are reset before anything here is built on them.
    LevelController::Reset();
    Engine::LayerTable::ResetActive();
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    RegisterShippedTypes(content.Components());
    (void)content.LoadTemplates();
    // The library is a local object, so the matching ClearCurrent at the end has to run before it
    // goes out of scope.
    content.MakeCurrent();
    LevelContentLoad load = LoadLevelContent(content);
    ASSERT_TRUE(load.errors.empty()) << Engine::FormatErrors(load.errors);
    load.settings->Initialise();

    LevelController::Initialise(*load.settings);
    LevelController::LoadLevel(0, 0);
    ASSERT_TRUE(LevelController::IsLevelLoaded());
    const RoomData& room = LevelController::CurrentLevelData()->Rooms()[0];

    // Only chest slots marked as inited are expected to put an object in the room. With 10 item
    // entities and 3 chest slots of which 2 are inited, the room must hold 12 active objects.
    int chests = 0;
    for (const ChestEntityData& slot : room.Chests()) chests += slot.IsInited ? 1 : 0;
    EXPECT_EQ(ActiveRoom::ActiveObjectsCount(), static_cast<int>(room.itemEntities.size()) + chests);
    EXPECT_FALSE(log.ContainsSubstring("Not found item with hash"));

    Engine::GameObject* gate = nullptr;
    // The gate is recognised by its template's name among the direct children of the level root;
    // one nested deeper would not be found.
    for (Engine::Transform* child : LevelController::LevelRoot()->GetTransform().Children()) {
        if (child->GetGameObject().Name() == load.settings->ExitPointTemplate().Name) gate = &child->GetGameObject();
    }
    ASSERT_NE(gate, nullptr) << "the exit gate stands in the room";
    EXPECT_EQ(gate->GetTransform().Position(), room.exitPoint);

    // The nav mesh is not ready when LoadLevel returns, so frames are run until it is, and the
    // yield lets other threads work in between. The cap of 100000 frames, about 1667 simulated
    // seconds, turns a mesh that never arrives into a failure and not a hang.
    for (int i = 0; i < 100000 && !NavMeshController::IsNavMeshCalculated(); ++i) {
        runtime.Frame(1.0f / 60.0f);
        std::this_thread::yield();
    }
    ASSERT_TRUE(NavMeshController::IsNavMeshCalculated());
    Engine::NavMeshHit hit;
    EXPECT_TRUE(Engine::NavMesh::SamplePosition(room.spawnPoint, 1.0f, hit)) << "the character starts on the floor";
    // The sample point lies 1.5 in front of the exit along z and the search radius is also 1.5, so
    // the search just reaches the exit itself. For an exit at z = 10 it is centred on 8.5 and
    // spans 7 to 10.
    EXPECT_TRUE(Engine::NavMesh::SamplePosition(room.exitPoint + Engine::Vector3(0.0f, 0.0f, -1.5f), 1.5f, hit))
        << "the floor reaches the exit";

    // Reset runs while the runtime and the content library still exist, since both are destroyed
    // when the test body ends.
    LevelController::Reset();
    Engine::ContentLibrary::ClearCurrent();
}

// The content checker proves the no-repeat rule on any data; the shipped campaign must also have
// enough layouts that rooms feel different, and name every room's layout so the rule can bite.
TEST(ShippedRoom, CampaignRoomsNameTheirLayoutsAndUseAtLeastTwelveWithoutRepeats) {
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / GameSettingsFile)) {
        GTEST_SKIP() << "no shipped level content";
    }
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    LevelContentLoad load = LoadLevelContent(content);
    ASSERT_TRUE(load.errors.empty()) << Engine::FormatErrors(load.errors);
    // The set spans all worlds, so a layout used in two worlds counts once towards the twelve.
    std::set<std::string> layouts;
    for (const auto& world : load.settings->GetLevelsDatabase()->Worlds()) {
        for (size_t i = 0; i < world->levels.size(); ++i) {
            for (size_t j = 0; j < world->levels[i].Rooms().size(); ++j) {
                const std::string& layout = world->levels[i].Rooms()[j].layout;
                EXPECT_FALSE(layout.empty()) << world->Name() << " level " << i << " room " << j;
                layouts.insert(layout);
            }
        }
    }
    EXPECT_GE(layouts.size(), 12u);
    std::vector<Engine::ContentError> repeats;
    // The checker returns errors of other kinds too; only those whose path ends in "/layout"
    // concern this test, so the rest are passed over.
    for (const Engine::ContentError& e : CheckLevelContent(*load.settings, nullptr)) {
        if (e.Path.ends_with("/layout")) repeats.push_back(e);
    }
    EXPECT_TRUE(repeats.empty()) << Engine::FormatErrors(repeats);
}

}  // namespace
}  // namespace Kelvarin::LevelSystem
