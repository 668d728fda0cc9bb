#include "game/level/RoomNavigationCheck.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "game/level/NavMeshController.h"
#include "game/level/WorldData.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>

namespace Kelvarin::LevelSystem {
namespace {

using Engine::ContentError;
using Engine::Vector3;

// How far to look for the floor when telling the designer how far off a slot stands.
constexpr float NearbyFloorSearch = 5.0f;

std::string Point(Vector3 p) { return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z); }

ContentError Error(const WorldData& world, std::string path, std::string expected, std::string got) {
    return ContentError{world.File(), std::move(path), std::move(expected), std::move(got), 0, 0};
}

// Every room error ends with the picture to look at.
struct RoomErrors {
    const WorldData& world;
    std::string map;
    std::vector<ContentError>& errors;
    void Add(std::string path, std::string expected, std::string got) {
        errors.push_back(Error(world, std::move(path), std::move(expected), std::move(got) + "; see map " + map));
    }
};

// The room's scenery and back wall as the room loader places them, under a root with the level's
// navigation surface. Destroys what it built.
class RoomBuild final {
public:
    RoomBuild(const GameSettings& settings, const WorldData& world, const RoomData& room)
        : root(Engine::GameObject::Create("[ROOM CHECK]")), agentHeight(settings.NavMeshData().agentHeight) {
        for (size_t k = 0; k < room.itemEntities.size(); ++k) {
            const ItemEntityData& slot = room.itemEntities[k];
            const LevelItem* item = world.GetLevelItem(slot.Hash);
            if (item == nullptr) continue;  // an unknown hash is a level rule
            Engine::GameObject* object = item->Template.Instantiate(&root.GetTransform());
            if (object == nullptr) continue;  // the template check says why
            // A point found inside an obstacle is reported with the slot that placed it.
            object->SetName(fmt::format("itemEntities/{} ({})", k, item->Template.Name));
            object->GetTransform().SetPositionAndRotation(slot.Position, slot.Rotation);
            object->GetTransform().SetLocalScale(slot.Scale);
        }
        // The level stands this wall at every spawn point, so it blocks there as well.
        if (Engine::GameObject* wall = settings.BackWallCollider().Instantiate(&root.GetTransform())) {
            wall->SetName(fmt::format("the back wall at the spawn point ({})", settings.BackWallCollider().Name));
            wall->GetTransform().SetPositionAndRotation(room.spawnPoint, Engine::Math::Identity());
        }
        surface = &root.AddComponent<Engine::NavMeshSurface>();
        NavMeshController::ConfigureSurface(*surface, settings.NavMeshData());
    }
    ~RoomBuild() {
        Engine::Runtime& runtime = root.GetRuntime();
        runtime.Destroy(root);
        runtime.FlushDestroyed();
    }
    RoomBuild(const RoomBuild&) = delete;
    RoomBuild& operator=(const RoomBuild&) = delete;

    // Builds and installs the mesh; the builder's reason when that fails.
    [[nodiscard]] std::optional<std::string> BuildNavMesh() {
        Engine::LogCapture capture;
        if (surface->BuildNavMesh()) return std::nullopt;
        std::string reason = "no walkable mesh";
        for (const Engine::LogLine& line : capture.Lines()) {
            if (line.level != Engine::LogLevel::Error) continue;
            const size_t cause = line.text.find("failed: ");
            reason = cause == std::string::npos ? line.text : line.text.substr(cause + 8);
        }
        return reason;
    }

    // The blocking object (one the mesh is carved around) that stands over `p` within an agent's
    // height; empty when there is none. Boxes are tested in their own axes, round shapes by the
    // box around them.
    [[nodiscard]] std::string ObstacleAt(Vector3 p) const {
        for (const Engine::Collider* c : root.GetComponentsInChildren<Engine::Collider>()) {
            const Engine::GameObject& object = c->GetGameObject();
            if (!c->IsActiveAndEnabled() || c->IsTrigger() || !surface->ObstacleLayers().Contains(object.Layer())) {
                continue;
            }
            const Engine::Bounds bounds = c->WorldBounds();
            if (bounds.Max().y <= p.y || bounds.Min().y >= p.y + agentHeight) continue;
            bool inside = false;
            if (c->Shape() == Engine::ColliderShape::Box) {
                const Vector3 local = c->GetTransform().InverseTransformPoint(p) - c->Center();
                const Vector3 half = c->Local().size * 0.5f;
                inside = std::abs(local.x) < half.x && std::abs(local.z) < half.z;
            } else {
                inside = p.x > bounds.Min().x && p.x < bounds.Max().x && p.z > bounds.Min().z && p.z < bounds.Max().z;
            }
            if (inside) return object.Name();
        }
        return {};
    }

private:
    Engine::GameObject& root;
    float agentHeight;
    Engine::NavMeshSurface* surface = nullptr;
};

struct RoomChecker {
    RoomErrors& errors;
    RoomBuild& build;
    std::optional<Vector3> spawn;  // the spawn point on the mesh; none when it is off it
    std::vector<Vector3> corners;

    // One point an enemy stands on or walks to, a chest stands on or the player walks to.
    void Slot(Vector3 p, const std::string& path) {
        if (const std::string obstacle = build.ObstacleAt(p); !obstacle.empty()) {
            errors.Add(path, "a point outside every obstacle", Point(p) + " inside " + obstacle);
            return;
        }
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(p, SlotOnMeshTolerance, hit)) {
            std::string got = Point(p) + fmt::format(", no walkable floor within {:g}", NearbyFloorSearch);
            if (Engine::NavMesh::SamplePosition(p, NearbyFloorSearch, hit)) {
                got = Point(p) + fmt::format(", {:.2f} from the nearest walkable point {}", hit.distance, Point(hit.position));
            }
            errors.Add(path, fmt::format("a point on the navigation mesh (within {:g})", SlotOnMeshTolerance), got);
            return;
        }
        if (!spawn) return;  // reported once, on the spawn point
        // A path into a part the mesh does not connect ends at the reachable point nearest to it.
        const bool found = Engine::NavMesh::CalculatePath(*spawn, hit.position, corners);
        const float shortBy = found ? Engine::Math::Distance(Engine::Math::Flat(corners.back()), Engine::Math::Flat(hit.position))
                                    : NearbyFloorSearch;
        if (!found || shortBy > SlotOnMeshTolerance) {
            errors.Add(path, "a point the character can walk to from the spawn point",
                       found ? fmt::format("{}, cut off: the walk ends {:.2f} short of it at {}", Point(p), shortBy,
                                           Point(corners.back()))
                             : Point(p) + ", no path from the spawn point");
        }
    }
};

void CheckRoom(const GameSettings& settings, const WorldData& world, const RoomData& room, size_t levelIndex, size_t roomIndex,
               bool endless, std::vector<ContentError>& list) {
    const std::string path = fmt::format("/levels/{}/rooms/{}", levelIndex, roomIndex);
    RoomErrors errors{world, RoomMapFileName(world.Name(), levelIndex, roomIndex), list};
    RoomBuild build(settings, world, room);
    if (const std::optional<std::string> failed = build.BuildNavMesh()) {
        errors.Add(path + "/itemEntities", "scenery whose floor builds a navigation mesh", *failed);
        return;
    }
    RoomChecker checker{errors, build, std::nullopt, {}};
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(room.spawnPoint, SlotOnMeshTolerance, hit)) {
        checker.spawn = hit.position;
    } else {
        errors.Add(path + "/spawnPoint", fmt::format("a spawn point on the navigation mesh (within {:g})", SlotOnMeshTolerance),
                   Point(room.spawnPoint));
    }
    // Endless waves stand at the anchors; campaign rooms place their designer enemies as they are.
    const EnemyUsage placed = endless ? EnemyUsage::AnchorPoint : EnemyUsage::Config;
    for (size_t k = 0; k < room.enemyEntities.size(); ++k) {
        const EnemyEntityData& slot = room.enemyEntities[k];
        if (slot.Usage != placed) continue;  // samples lend only their kind
        const std::string slotPath = fmt::format("{}/enemyEntities/{}", path, k);
        checker.Slot(slot.Position, slotPath + "/Position");
        for (size_t i = 0; i < slot.PathPoints.size(); ++i) {
            checker.Slot(slot.PathPoints[i], fmt::format("{}/PathPoints/{}", slotPath, i));
        }
    }
    if (endless) return;  // the endless exit stays shut while the waves run
    const std::vector<ChestEntityData>& chests = room.Chests();
    for (size_t k = 0; k < chests.size(); ++k) {
        if (chests[k].IsInited) checker.Slot(chests[k].Position, fmt::format("{}/chestEntities/{}/Position", path, k));
    }
    checker.Slot(room.exitPoint, path + "/exitPoint");
}

}  // namespace

std::vector<ContentError> CheckRoomNavigation(const GameSettings& settings) {
    ENGINE_ASSERT(Engine::Runtime::TryCurrent() != nullptr, "the room check builds its rooms in the current runtime");
    std::vector<ContentError> errors;
    const LevelsDatabase* database = settings.GetLevelsDatabase();
    if (database == nullptr) return errors;  // its loading already said why
    for (const auto* list : {&database->Worlds(), &database->WuJinWorlds()}) {
        const bool endless = list == &database->WuJinWorlds();
        for (const auto& world : *list) {
            for (size_t i = 0; i < world->levels.size(); ++i) {
                const std::vector<RoomData>& rooms = world->levels[i].Rooms();
                for (size_t j = 0; j < rooms.size(); ++j) CheckRoom(settings, *world, rooms[j], i, j, endless, errors);
            }
        }
    }
    return errors;
}

std::string RoomMapFileName(const std::string& worldName, size_t levelIndex, size_t roomIndex) {
    return fmt::format("{}/level-{:02}-room-{}.png", worldName, levelIndex + 1, roomIndex + 1);
}

}  // namespace Kelvarin::LevelSystem
