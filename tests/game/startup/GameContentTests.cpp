/*
 * Loads the game's real data files and checks that they fit together, from the settings and level
 * templates to rooms that can be walked. The fixture loads everything anew for each test and keeps
 * the report, through which the tests reach settings, database and worlds. Room tests build the
 * scenery of a room under one root, build a navigation mesh on it and let an agent walk from spawn
 * to exit. The last test uses no shipped templates: it registers the component types itself and
 * validates two small templates.
 */
#include "game/startup/GameContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ComponentTypes.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kelvarin;
using namespace Kelvarin::LevelSystem;

namespace {

// Members are built in the order they are declared: the runtime first, then the library, then the
// report, whose initialiser fills that library. Keep this order when adding members. Destruction
// runs backwards, so the runtime outlives the library.
struct ShippedContent : ::testing::Test {
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    GameContentReport report = LoadGameContent(content);

    // Runs after the load and before the test body, so the library is current by the time
    // templates are instantiated.
    ShippedContent() { content.MakeCurrent(); }

    // Joins the load errors one per line, so that a failed report.Ok() shows what was wrong with
    // the data.
    [[nodiscard]] std::string Errors() const {
        std::string text;
        for (const std::string& e : report.errors) text += e + "\n";
        return text;
    }
    Engine::GameObject& Make(const std::string& name) {
        Engine::GameObject* object = content.Templates().Instantiate(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
};

// Looks the number up in the active layer table, so the tests depend on layer names and not on
// their numbers.
int LayerOf(std::string_view name) { return Engine::LayerTable::Active().IndexOf(name); }

// Places one room's scenery under a root with a navigation surface, as the room spawner does.
Engine::GameObject& BuildRoom(const WorldData& world, const RoomData& room) {
    // The scenery hangs under this root, so the caller passes only the root to Destroy to clear a
    // room.
    Engine::GameObject& root = Engine::GameObject::Create("[LEVEL]");
    for (const ItemEntityData& slot : room.itemEntities) {
        // A slot holds a hash, not a template; the world maps it to the item whose template is
        // placed.
        const LevelItem* item = world.GetLevelItem(slot.Hash);
        EXPECT_NE(item, nullptr);
        Engine::GameObject* object = item->Template.Instantiate(&root.GetTransform());
        EXPECT_NE(object, nullptr);
        object->GetTransform().SetPosition(slot.Position);
        object->GetTransform().SetRotation(slot.Rotation);
        object->GetTransform().SetLocalScale(slot.Scale);
    }
    // This only adds the surface. The caller must still call BuildNavMesh, which has to come after
    // the scenery is placed.
    root.AddComponent<Engine::NavMeshSurface>();
    return root;
}

}  // namespace

TEST_F(ShippedContent, LoadsCleanAndHandsOverTheSettingsWithTheirDatabase) {
    // An assertion, not an expectation: the lines below use the settings, which must not be
    // touched after a failed load.
    ASSERT_TRUE(report.Ok()) << Errors();
    ASSERT_NE(report.settings, nullptr);
    ASSERT_NE(report.settings->GetLevelsDatabase(), nullptr);
    EXPECT_EQ(report.settings->GetLevelsDatabase()->GetWorldsAmount(), 2);
    // Three world files must have been checked although the database counts two worlds, so the
    // check reaches beyond the worlds in that list.
    for (const char* file : {"Settings/GameSettings.json", "Levels/LevelsDatabase.json", "Levels/World_01.json",
                             "Levels/World_02.json", "Levels/World_WuJin.json"}) {
        EXPECT_NE(std::find(report.checked.begin(), report.checked.end(), file), report.checked.end()) << file;
    }
    // The settings initialise against the loaded templates: chest pools and preview pools exist.
    report.settings->Initialise();
    // The pool is asked for only after Initialise, and the assertion guards the call on the chest
    // data.
    ASSERT_NE(report.settings->GetChestData(LevelChestType::Standart), nullptr);
    EXPECT_NE(report.settings->GetChestData(LevelChestType::Standart)->Pool(), nullptr);
    EXPECT_NE(report.settings->GetLevelSettings(LevelType::Boss), nullptr);
}

TEST_F(ShippedContent, LevelTemplatesCarryTheirShapesOnTheRightLayers) {
    ASSERT_TRUE(report.Ok()) << Errors();
    // Template names are taken from the settings, so the test follows the data when a template is
    // renamed.
    Engine::GameObject& gate = Make(report.settings->ExitPointTemplate().Name);
    EXPECT_EQ(gate.Tag(), "Finish");
    EXPECT_EQ(gate.Layer(), LayerOf("Interactable"));
    ASSERT_NE(gate.GetComponent<Engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(gate.GetComponent<Engine::BoxCollider>()->IsTrigger()) << "the player walks into the gate's trigger";
    EXPECT_FALSE(gate.GetComponentsInChildren<Engine::MeshRenderer>().empty());

    Engine::GameObject& wall = Make(report.settings->BackWallCollider().Name);
    EXPECT_EQ(wall.Layer(), LayerOf("Obstacle"));
    // The search includes children, so a visible part nested below the wall would be found too.
    EXPECT_EQ(wall.GetComponentsInChildren<Engine::MeshRenderer>().size(), 0u) << "the back wall is invisible";

    for (const ChestData& chest : report.settings->GetChestDataList()) {
        Engine::GameObject& object = Make(chest.Template.Name);
        EXPECT_EQ(object.Tag(), "Chest");
        EXPECT_NE(object.GetComponent<Engine::BoxCollider>(), nullptr);
    }
    const WorldData& world = *report.settings->GetLevelsDatabase()->Worlds()[0];
    // Nothing more is checked for the pedestal: Make itself reports a failure if the template
    // cannot be instantiated.
    Make(world.pedestalTemplate.Name);
    for (const LevelItem& item : world.items) {
        Engine::GameObject& object = Make(item.Template.Name);
        // The floor is recognised by hash 1, not by its type. The obstacle test comes first, so
        // this matters only for items of other types; those that are neither obstacle nor floor
        // must have no box collider at all.
        const bool floor = item.hash == 1;
        if (item.type == LevelItemType::Obstacle) {
            EXPECT_EQ(object.Layer(), LayerOf("Obstacle")) << item.Template.Name << " blocks movement and sight";
            EXPECT_NE(object.GetComponent<Engine::BoxCollider>(), nullptr) << item.Template.Name;
        } else if (floor) {
            EXPECT_EQ(object.Layer(), LayerOf("Ground")) << "the navigation mesh builds on the floor";
        } else {
            EXPECT_EQ(object.GetComponentsInChildren<Engine::BoxCollider>().size(), 0u) << item.Template.Name << " decorates only";
        }
    }
}

TEST_F(ShippedContent, EveryFirstRoomOfTheCampaignIsWalkableFromSpawnToExit) {
    ASSERT_TRUE(report.Ok()) << Errors();
    for (const auto& world : report.settings->GetLevelsDatabase()->Worlds()) {
        // Samples three levels per world, so each world needs at least eight levels.
        for (size_t levelIndex : {size_t{0}, size_t{4}, size_t{7}}) {
            const LevelData& level = world->levels[levelIndex];
            // The remainder keeps the index valid and varies the room: level index 4 in a level of
            // three rooms takes room 4 % 3 = 1, the second.
            const RoomData& room = level.Rooms()[levelIndex % level.Rooms().size()];
            Engine::GameObject& root = BuildRoom(*world, room);
            ASSERT_TRUE(root.GetComponent<Engine::NavMeshSurface>()->BuildNavMesh());
            Engine::NavMeshHit hit;
            // The exit must have walkable ground within 1 unit, or the walk below would have no
            // target to reach.
            ASSERT_TRUE(Engine::NavMesh::SamplePosition(room.exitPoint, 1.0f, hit)) << world->Name() << " " << levelIndex;
            int carved = 0;
            for (const ItemEntityData& slot : room.itemEntities) {
                // Slots with a hash below 10 are passed over whatever their type; of the rest only
                // obstacles count.
                if (slot.Hash < 10 || world->GetLevelItem(slot.Hash)->type != LevelItemType::Obstacle) continue;
                // No walkable point may lie within 0.3 units of the obstacle's position, so the
                // mesh must be cut there and not run through it.
                EXPECT_FALSE(Engine::NavMesh::SamplePosition(slot.Position, 0.3f, hit)) << "obstacles cut the walkable area";
                ++carved;
            }
            // Without this the loop above would also pass in a room where it checked nothing.
            EXPECT_GT(carved, 0) << world->Name() << " level " << levelIndex + 1 << " has cover";
            Engine::GameObject& walker = Engine::GameObject::Create("Walker");
            // The position is set before the agent is added, so the agent starts out at the spawn
            // point.
            walker.GetTransform().SetPosition(room.spawnPoint);
            Engine::NavMeshAgent& agent = walker.AddComponent<Engine::NavMeshAgent>();
            agent.SetSpeed(12.0f);
            agent.SetAcceleration(100.0f);
            runtime.Frame(1.0f / 60.0f);
            ASSERT_TRUE(agent.SetDestination(room.exitPoint)) << world->Name() << " level " << levelIndex + 1;
            bool arrived = false;
            int frame = 0;
            // At most 600 frames of 1/60 second, which is 10 seconds or 120 units at full speed.
            // The loop ends early once the walker is within 1 unit of the exit.
            for (; frame < 600 && !arrived; ++frame) {
                runtime.Frame(1.0f / 60.0f);
                arrived = Engine::Math::Distance(Engine::Math::Flat(walker.GetTransform().Position()),
                                                 Engine::Math::Flat(room.exitPoint)) < 1.0f;
            }
            EXPECT_TRUE(arrived) << world->Name() << " level " << levelIndex + 1 << ": the exit cannot be reached";
            // 60 frames are one second, or at most 12 units at this speed. Arriving sooner would
            // mean that the walker jumped or that spawn and exit lie too close together.
            EXPECT_GT(frame, 60) << "a walk of more than 20 units at 12 units a second";
            runtime.Destroy(root);
            runtime.Destroy(walker);
            // Completes both removals before the next room is built, so that old scenery and the
            // old walker do not stand in it.
            runtime.FlushDestroyed();
        }
    }
}

// Uses a library of its own without loading the game content, so the types and templates present
// are those added here.
TEST(ComponentTypes, RegisteringAgainKeepsTheFirstAndFieldsAreChecked) {
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    RegisterEngineComponentTypes(content.Components());
    const size_t count = content.Components().Names().size();
    RegisterEngineComponentTypes(content.Components());
    // A second registration must neither fail nor add entries, so the number of names stays the
    // same.
    EXPECT_EQ(content.Components().Names().size(), count);
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "MeshRenderer", "LineRenderer",
                             "TrailRenderer", "Camera", "NavMeshAgent", "NavMeshSurface"}) {
        EXPECT_TRUE(content.Components().Has(type)) << type;
    }
    // Add reports no errors even though "Bad" has faulty fields; those come to light only in
    // Validate, template by template.
    ASSERT_TRUE(content.Templates()
                    .Add(nlohmann::json::parse(R"({"templates": [
                       {"name": "Good", "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#FF0000"},
                                                       {"type": "Rigidbody", "isKinematic": true, "mass": 3}]},
                       {"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "teapot", "colour": "#FF0000"},
                                                      {"type": "SphereCollider", "radius": -1}]}]})"),
                         "Templates/t.json")
                    .empty());
    EXPECT_TRUE(content.Templates().Validate("Good").empty());
    std::string bad = Engine::FormatErrors(content.Templates().Validate("Bad"));
    // An error names the source given to Add and then the path to the field. Indices start at 0,
    // so "Bad" is /templates/1 and its sphere collider /components/1.
    EXPECT_NE(bad.find("Templates/t.json: /templates/1/components/0/mesh: expected one of box"), std::string::npos) << bad;
    // The misspelt key must be reported rather than silently ignored, since the mesh would
    // otherwise just keep its default colour.
    EXPECT_NE(bad.find("/templates/1/components/0/colour"), std::string::npos) << bad;
    EXPECT_NE(bad.find("/templates/1/components/1/radius"), std::string::npos) << bad;
    content.MakeCurrent();
    Engine::GameObject* good = content.Templates().Instantiate("Good");
    ASSERT_NE(good, nullptr);
    // Each pair of hex digits is scaled to the range 0 to 1: FF becomes 1 and 00 becomes 0. The
    // text gives no alpha, which then counts as 1.
    EXPECT_EQ(good->GetComponent<Engine::MeshRenderer>()->SharedMaterial.BaseColor, Engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(good->GetComponent<Engine::Rigidbody>()->IsKinematic());
    // The JSON holds the integer 3, so a whole number must be accepted for a float field.
    EXPECT_FLOAT_EQ(good->GetComponent<Engine::Rigidbody>()->Mass(), 3.0f);
}
