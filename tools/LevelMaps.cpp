// level_maps: pictures for designers, drawn by the game's own renderer.
//
//   level_maps --out DIR [--data DATA_DIR] [--room WORLD/LEVEL/ROOM]
//       Every room of every level seen from straight above, one PNG each
//       (DIR/World_01/level-04-room-2.png, the name content_check's room errors give), and one
//       contact sheet per world (DIR/World_01/sheet.png: a column per level, its rooms from the
//       first at the top). Floor, walls and obstacles as the game builds them; the spawn (green
//       disc), the exit (magenta bar), chest slots (gold box; violet when rewarded), enemy slots
//       as discs coloured by kind with their patrol walk (a white ring marks an elite, a large
//       disc a boss) and the navigation mesh's outline in blue. --room draws that one room only
//       (LEVEL and ROOM 1-based, as players count).
//   level_maps --gallery --out DIR
//       DIR/enemy_gallery.png: every enemy kind as the game builds it, regular and elite side by
//       side, and the two bosses, each with its name.
//
// Without a display it draws through SDL's offscreen driver. Exit code 0 when every picture was
// written, 1 when one was not or the content does not load, 2 on a bad command line, 77 when no
// OpenGL 3.3 context can be had here (the smoke test then counts as skipped).
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiDrawList.h"
#include "game/enemies/BaseEnemyBehavior.h"
#include "game/enemies/EnemyContent.h"
#include "game/enemies/EnemyEnumName.h"
#include "game/enemies/EnemyType.h"
#include "game/level/NavMeshController.h"
#include "game/level/RoomNavigationCheck.h"
#include "game/level/WorldData.h"
#include "game/startup/GameContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Kelvarin::LevelSystem::GameSettings;
using Kelvarin::LevelSystem::RoomData;
using Kelvarin::LevelSystem::WorldData;
using Kelvarin::Strandfire::EnemyType;

constexpr int NoGraphicsExitCode = 77;
constexpr int PictureSize = 1600;  // pixels, square: rooms are drawn into it at their own scale
constexpr float CameraFieldOfView = 20.0f;  // narrow, so walls lean out only a little
const Color Background{0.12f, 0.13f, 0.16f, 1.0f};
const Color OutlineColor{0.25f, 0.55f, 1.0f, 1.0f};
const Color LabelColor{0.95f, 0.95f, 0.95f, 1.0f};
const Color AnchorColor{0.6f, 0.6f, 0.65f, 1.0f};

// One colour per enemy kind, far enough apart to tell on a small map.
Color KindColor(EnemyType type) {
    switch (type) {
        case EnemyType::Pistol: return {0.95f, 0.30f, 0.25f, 1.0f};
        case EnemyType::BatMelee: return {1.00f, 0.60f, 0.10f, 1.0f};
        case EnemyType::Demo: return {0.95f, 0.90f, 0.20f, 1.0f};
        case EnemyType::Sniper: return {0.20f, 0.85f, 0.85f, 1.0f};
        case EnemyType::Rifle: return {0.55f, 0.35f, 0.95f, 1.0f};
        case EnemyType::Cowboy: return {0.65f, 0.40f, 0.20f, 1.0f};
        case EnemyType::Grenader: return {0.35f, 0.80f, 0.30f, 1.0f};
        case EnemyType::Shotguner: return {1.00f, 0.45f, 0.75f, 1.0f};
        case EnemyType::BossBomber: return {0.85f, 0.10f, 0.10f, 1.0f};
        case EnemyType::BossSniper: return {0.10f, 0.45f, 0.85f, 1.0f};
    }
    return Color::White();
}

constexpr EnemyType AllKinds[] = {EnemyType::Pistol,   EnemyType::BatMelee,  EnemyType::Demo,       EnemyType::Sniper,
                                  EnemyType::Rifle,    EnemyType::Cowboy,    EnemyType::Grenader,   EnemyType::Shotguner,
                                  EnemyType::BossBomber, EnemyType::BossSniper};

bool IsBoss(EnemyType type) { return type == EnemyType::BossBomber || type == EnemyType::BossSniper; }

Engine::MeshRenderer& Marker(GameObject& parent, const char* name, const char* mesh, Vector3 position, Vector3 scale, Color color) {
    GameObject& part = GameObject::Create(name, &parent.GetTransform());
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    auto& renderer = part.AddComponent<Engine::MeshRenderer>(mesh, color);
    renderer.SharedMaterial.Unlit = true;
    return renderer;
}

void Line(GameObject& parent, const std::vector<Vector3>& points, float width, Color color) {
    GameObject& object = GameObject::Create("Line", &parent.GetTransform());
    auto& line = object.AddComponent<Engine::LineRenderer>();
    line.UseWorldSpace = false;
    line.SetWidth(width);
    line.SetColor(color);
    line.SetPositions(points);
}

// Floor-level extent of a built room, from its colliders (the floor slab and the walls).
struct Extent {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(Vector3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    [[nodiscard]] bool Empty() const { return minX > maxX; }
    [[nodiscard]] float Width() const { return maxX - minX; }
    [[nodiscard]] float Depth() const { return maxZ - minZ; }
    [[nodiscard]] Vector3 Centre() const { return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f}; }
};

// A room built as the room loader builds it (scenery slots, the back wall at the spawn point)
// under `root` at the origin, its navigation mesh built to draw the outline, and the slot markers.
Extent BuildRoom(GameObject& root, const GameSettings& settings, const WorldData& world, const RoomData& room) {
    for (const auto& slot : room.itemEntities) {
        const auto* item = world.GetLevelItem(slot.Hash);
        if (item == nullptr) continue;  // content_check names the hash
        if (GameObject* object = item->Template.Instantiate(&root.GetTransform())) {
            object->GetTransform().SetPositionAndRotation(slot.Position, slot.Rotation);
            object->GetTransform().SetLocalScale(slot.Scale);
        }
    }
    if (GameObject* wall = settings.BackWallCollider().Instantiate(&root.GetTransform())) {
        wall->GetTransform().SetPositionAndRotation(room.spawnPoint, Engine::Math::Identity());
    }
    Extent extent;
    for (const Engine::Collider* c : root.GetComponentsInChildren<Engine::Collider>()) {
        if (c->IsTrigger()) continue;
        extent.Add(c->WorldBounds().Min());
        extent.Add(c->WorldBounds().Max());
    }
    auto& surface = root.AddComponent<Engine::NavMeshSurface>();
    Kelvarin::LevelSystem::NavMeshController::ConfigureSurface(surface, settings.NavMeshData());
    {
        Engine::LogCapture quiet;  // a room without floor is content_check's to report
        (void)surface.BuildNavMesh();
    }
    std::vector<std::pair<Vector3, Vector3>> edges;
    Engine::NavigationWorld::For(root.GetRuntime()).AppendBoundaryEdges(edges);
    for (const auto& [a, b] : edges) {
        Line(root, {a + Vector3{0.0f, 0.12f, 0.0f}, b + Vector3{0.0f, 0.12f, 0.0f}}, 0.12f, OutlineColor);
    }
    // Markers stand a little above the floor and the outline so they always show.
    Marker(root, "Spawn", "cylinder", room.spawnPoint + Vector3{0.0f, 0.2f, 0.0f}, {1.4f, 0.1f, 1.4f}, {0.2f, 0.9f, 0.3f, 1.0f});
    Marker(root, "Exit", "box", room.exitPoint + Vector3{0.0f, 0.2f, 0.0f}, {3.2f, 0.2f, 0.6f}, {0.95f, 0.2f, 0.9f, 1.0f});
    for (const auto& chest : room.Chests()) {
        if (!chest.IsInited) continue;
        const bool rewarded = chest.ChestType == Kelvarin::LevelSystem::LevelChestType::Rewarded;
        Marker(root, "Chest", "box", chest.Position + Vector3{0.0f, 0.5f, 0.0f}, {1.4f, 0.9f, 1.0f},
               rewarded ? Color{0.7f, 0.4f, 1.0f, 1.0f} : Color{1.0f, 0.8f, 0.15f, 1.0f});
    }
    for (const auto& enemy : room.enemyEntities) {
        // An endless anchor is a place a wave enemy may stand, whatever kind it names.
        const bool anchor = enemy.Usage == Kelvarin::LevelSystem::EnemyUsage::AnchorPoint;
        const Color color = anchor ? AnchorColor : KindColor(enemy.EnemyType);
        const float size = IsBoss(enemy.EnemyType) ? 2.4f : 1.0f;
        Marker(root, "Enemy", "cylinder", enemy.Position + Vector3{0.0f, 0.3f, 0.0f}, {size, 0.1f, size}, color);
        if (enemy.IsElite) Marker(root, "Elite", "ring", enemy.Position + Vector3{0.0f, 0.32f, 0.0f}, {1.7f, 1.0f, 1.7f}, Color::White());
        if (enemy.PathPoints.size() >= 2) {
            std::vector<Vector3> walk;
            for (Vector3 p : enemy.PathPoints) walk.push_back(p + Vector3{0.0f, 0.25f, 0.0f});
            Line(root, walk, 0.1f, color);
        }
    }
    return extent;
}

// Straight down over `centre`, far enough that a `width` x `depth` area fills the picture with
// a margin; the picture's top is the room's far end (+z).
void LookDown(Engine::Camera& camera, Vector3 centre, float width, float depth) {
    const float half = std::tan(CameraFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float span = std::max(width, depth) * 1.08f;
    const float height = span * 0.5f / half;
    camera.FieldOfView = CameraFieldOfView;
    camera.NearClip = std::max(0.3f, height - 40.0f);
    camera.FarClip = height + 40.0f;
    camera.ClearColor = Background;
    camera.GetTransform().SetPositionAndRotation(centre + Vector3{0.0f, height, 0.0f}, Engine::Math::Euler(90.0f, 0.0f, 0.0f));
}

void Label(Engine::UiDrawList& list, Vector2 at, std::string text, float size, Color color,
           Engine::UiTextAlign align = Engine::UiTextAlign::MiddleCenter, float width = 400.0f) {
    const float left = align == Engine::UiTextAlign::MiddleLeft ? at.x : at.x - width * 0.5f;
    list.Add(Engine::UiText{.min = {left, at.y - size}, .max = {left + width, at.y + size}, .text = std::move(text), .fontSize = size,
                            .color = color, .align = align, .wrap = false, .outlineWidth = 2.0f,
                            .outlineColor = Color{0.0f, 0.0f, 0.0f, 0.9f}});
}

Vector2 Screen(const Engine::Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

void Legend(Engine::UiDrawList& list) {
    float y = 30.0f;
    Label(list, {20.0f, y}, "green: spawn   magenta: exit   gold/violet: chest   white ring: elite   grey: endless anchor   blue: walkable outline", 20.0f,
          LabelColor, Engine::UiTextAlign::MiddleLeft, 1200.0f);
    y += 30.0f;
    float x = 20.0f;
    for (EnemyType kind : AllKinds) {
        const std::string name = Kelvarin::Strandfire::EnumName(kind);
        Label(list, {x, y}, name, 20.0f, KindColor(kind), Engine::UiTextAlign::MiddleLeft, 160.0f);
        x += 12.0f * static_cast<float>(name.size()) + 24.0f;
    }
}

// One picture: a scene built under a root, the labels drawn over it, and where it goes.
struct Picture {
    std::filesystem::path file;
    std::function<void(GameObject& root, Engine::Camera& camera, Engine::UiDrawList& labels)> build;
};

// Builds one picture per frame and has the frame's render save it; ends the run after the last.
class Photographer final : public Engine::FrameSystem {
public:
    Photographer(Engine::Runtime& runtimeToUse, Engine::Application& appToUse, std::vector<Picture> toTake)
        : runtime(runtimeToUse), app(appToUse), pictures(std::move(toTake)) {}

    void OnAfterUpdate(float) override {
        // Objects made during a frame join the render world from the next one: a picture is
        // built in one frame and saved by the render of the frame after.
        if (root != nullptr && !saveRequested) {
            app.RequestScreenshot(pictures[next - 1].file.string());
            written.push_back(pictures[next - 1].file);
            saveRequested = true;
            return;
        }
        if (root != nullptr) {
            // Off at once, so the next picture is drawn alone; the scene reaps it later.
            root->SetActive(false);
            runtime.Destroy(*root);
            root = nullptr;
        }
        if (next == pictures.size()) {
            runtime.RequestQuit();
            return;
        }
        const Picture& picture = pictures[next++];
        root = &GameObject::Create("[MAP]");
        GameObject& cameraObject = GameObject::Create("Map Camera", &root->GetTransform());
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        labels.Clear();
        picture.build(*root, camera, labels);
        // An old picture goes first, so a file found at the end was drawn by this run.
        std::error_code ignored;
        std::filesystem::create_directories(picture.file.parent_path(), ignored);
        std::filesystem::remove(picture.file, ignored);
        saveRequested = false;
    }

    [[nodiscard]] const Engine::UiDrawList* Labels() const { return &labels; }
    [[nodiscard]] const std::vector<std::filesystem::path>& Written() const { return written; }

private:
    Engine::Runtime& runtime;
    Engine::Application& app;
    std::vector<Picture> pictures;
    size_t next = 0;
    GameObject* root = nullptr;
    bool saveRequested = false;
    Engine::UiDrawList labels;
    std::vector<std::filesystem::path> written;
};

struct RoomRef {
    const WorldData* world;
    size_t level;
    size_t room;
};

Picture RoomPicture(const GameSettings& settings, const std::filesystem::path& out, RoomRef ref) {
    return {out / Kelvarin::LevelSystem::RoomMapFileName(ref.world->Name(), ref.level, ref.room),
            [&settings, ref](GameObject& root, Engine::Camera& camera, Engine::UiDrawList& labels) {
                const RoomData& room = ref.world->levels[ref.level].Rooms()[ref.room];
                GameObject& holder = GameObject::Create("Room", &root.GetTransform());
                Extent extent = BuildRoom(holder, settings, *ref.world, room);
                if (extent.Empty()) {
                    extent.Add(room.spawnPoint);
                    extent.Add(room.exitPoint);
                }
                LookDown(camera, extent.Centre(), extent.Width() + 2.0f, extent.Depth() + 8.0f);
                Legend(labels);
                Label(labels, {20.0f, PictureSize - 30.0f},
                      fmt::format("{} level {} room {}   layout: {}", ref.world->Name(), ref.level + 1, ref.room + 1,
                                  room.layout.empty() ? "-" : room.layout),
                      26.0f, LabelColor, Engine::UiTextAlign::MiddleLeft, 1400.0f);
            }};
}

// A world's rooms side by side: a column per level, its rooms from the top down.
Picture SheetPicture(const GameSettings& settings, const std::filesystem::path& out, const WorldData& world) {
    return {out / world.Name() / "sheet.png", [&settings, &world](GameObject& root, Engine::Camera& camera, Engine::UiDrawList& labels) {
                constexpr float Gap = 4.0f;
                struct Cell {
                    GameObject* holder;
                    Extent extent;
                    size_t level, room;
                };
                std::vector<Cell> cells;
                float cellWidth = 0.0f, cellDepth = 0.0f;
                size_t rows = 0;
                for (size_t i = 0; i < world.levels.size(); ++i) {
                    const auto& rooms = world.levels[i].Rooms();
                    rows = std::max(rows, rooms.size());
                    for (size_t j = 0; j < rooms.size(); ++j) {
                        GameObject& holder = GameObject::Create("Room", &root.GetTransform());
                        Extent e = BuildRoom(holder, settings, world, rooms[j]);
                        if (e.Empty()) {
                            e.Add(rooms[j].spawnPoint);
                            e.Add(rooms[j].exitPoint);
                        }
                        cellWidth = std::max(cellWidth, e.Width());
                        cellDepth = std::max(cellDepth, e.Depth());
                        cells.push_back({&holder, e, i, j});
                    }
                }
                const float stepX = cellWidth + Gap, stepZ = cellDepth + Gap * 2.0f;
                for (Cell& c : cells) {
                    // Room j of level i: column i from the left, row j from the top.
                    const Vector3 slot{static_cast<float>(c.level) * stepX, 0.0f, -static_cast<float>(c.room) * stepZ};
                    c.holder->GetTransform().SetPosition(slot - Vector3{c.extent.minX, 0.0f, c.extent.maxZ});
                }
                const float width = static_cast<float>(world.levels.size()) * stepX;
                const float depth = static_cast<float>(rows) * stepZ;
                LookDown(camera, {width * 0.5f - Gap * 0.5f, 0.0f, -depth * 0.5f + Gap}, width + 2.0f, depth + 6.0f);
                for (const Cell& c : cells) {
                    const Vector3 top{static_cast<float>(c.level) * stepX + cellWidth * 0.5f, 0.0f, -static_cast<float>(c.room) * stepZ + 1.2f};
                    const auto& room = world.levels[c.level].Rooms()[c.room];
                    Label(labels, Screen(camera, top), fmt::format("{}-{} {}", c.level + 1, c.room + 1, room.layout), 14.0f, LabelColor,
                          Engine::UiTextAlign::MiddleCenter, 200.0f);
                }
                Label(labels, {20.0f, 20.0f}, world.Name() + ": a column per level, its rooms from the top", 22.0f, LabelColor,
                      Engine::UiTextAlign::MiddleLeft, 1200.0f);
            }};
}

// Every kind as the enemy factory builds it: the regular one, then the elite beside it.
Picture GalleryPicture(const std::filesystem::path& out) {
    return {out / "enemy_gallery.png", [](GameObject& root, Engine::Camera& camera, Engine::UiDrawList& labels) {
                auto* database = Kelvarin::Strandfire::EnemyContent::Enemies();
                const Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
                GameObject& floor = GameObject::Create("Floor", &root.GetTransform());
                floor.GetTransform().SetLocalScale({80.0f, 1.0f, 30.0f});
                floor.GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
                floor.AddComponent<Engine::MeshRenderer>("plane", Color{0.55f, 0.58f, 0.55f, 1.0f});
                struct Shown {
                    Vector3 at;
                    std::string name;
                };
                std::vector<Shown> shown;
                // Regular kinds in rows of three pairs, the bosses in a row of their own behind.
                int index = 0;
                for (EnemyType kind : AllKinds) {
                    const bool boss = IsBoss(kind);
                    for (int elite = 0; elite < (boss ? 1 : 2); ++elite) {
                        Vector3 at;
                        if (boss) {
                            at = {kind == EnemyType::BossBomber ? -4.5f : 4.5f, 0.0f, 18.0f};
                        } else {
                            const int row = index / 3, column = index % 3;
                            at = {(static_cast<float>(column) - 1.0f) * 6.2f + (static_cast<float>(elite) - 0.5f) * 2.6f, 0.0f,
                                  static_cast<float>(row) * 5.5f};
                        }
                        const Kelvarin::Strandfire::EnemyData* data = database != nullptr ? database->GetEnemyData(kind) : nullptr;
                        GameObject* object = nullptr;
                        if (data != nullptr && content != nullptr) {
                            object = content->Templates().Instantiate(data->enemyTemplate.Name, at, Engine::Math::Euler(0.0f, 180.0f, 0.0f),
                                                                      &root.GetTransform());
                        }
                        if (object == nullptr) {
                            Engine::Log::Error("[Level Maps]: no enemy of kind " + Kelvarin::Strandfire::EnumName(kind));
                            continue;
                        }
                        if (auto* enemy = object->GetComponent<Kelvarin::Strandfire::BaseEnemyBehavior>()) {
                            enemy->SetEnemyData(*database->GetEnemyData(kind), elite == 1);
                        }
                        shown.push_back({at, Kelvarin::Strandfire::EnumName(kind) + (boss ? " (boss)" : elite ? " elite" : "")});
                    }
                    if (!boss) ++index;
                }
                // From the front and above, as the game's camera sees them.
                camera.FieldOfView = 40.0f;
                camera.ClearColor = Background;
                camera.GetTransform().SetPosition({0.0f, 14.0f, -19.0f});
                camera.GetTransform().LookAt({0.0f, 1.0f, 8.0f});
                for (const Shown& s : shown) Label(labels, Screen(camera, s.at + Vector3{0.0f, 0.0f, -1.3f}), s.name, 18.0f, LabelColor, Engine::UiTextAlign::MiddleCenter, 160.0f);
                Label(labels, {20.0f, 24.0f}, "Enemy gallery: every kind regular and elite, and the bosses", 24.0f, LabelColor,
                      Engine::UiTextAlign::MiddleLeft, 1200.0f);
            }};
}

int Usage() {
    std::fprintf(stderr,
                 "usage: level_maps --out DIR [--data DATA_DIR] [--room WORLD/LEVEL/ROOM]\n"
                 "       level_maps --gallery --out DIR [--data DATA_DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, data = STRANDFIRE_DATA_DIR;
    std::string only;
    bool gallery = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--data" && i + 1 < argc) data = argv[++i];
        else if (arg == "--room" && i + 1 < argc) only = argv[++i];
        else if (arg == "--gallery") gallery = true;
        else return Usage();
    }
    if (out.empty()) return Usage();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    Engine::ContentLibrary content(data);
    Kelvarin::GameContentReport report = Kelvarin::LoadGameContent(content);
    if (!report.Ok() || report.settings == nullptr) {
        for (const std::string& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
        std::fprintf(stderr, "level_maps: the content does not load; run content_check\n");
        return 1;
    }
    content.MakeCurrent();
    const GameSettings& settings = *report.settings;
    const auto* database = settings.GetLevelsDatabase();

    std::vector<Picture> pictures;
    if (gallery) {
        pictures.push_back(GalleryPicture(out));
    } else {
        for (const auto* list : {&database->Worlds(), &database->WuJinWorlds()}) {
            for (const auto& world : *list) {
                for (size_t i = 0; i < world->levels.size(); ++i) {
                    for (size_t j = 0; j < world->levels[i].Rooms().size(); ++j) {
                        if (only.empty() || only == fmt::format("{}/{}/{}", world->Name(), i + 1, j + 1)) {
                            pictures.push_back(RoomPicture(settings, out, {world.get(), i, j}));
                        }
                    }
                }
                if (only.empty()) pictures.push_back(SheetPicture(settings, out, *world));
            }
        }
        if (pictures.empty()) {
            std::fprintf(stderr, "level_maps: no room %s (WORLD/LEVEL/ROOM, 1-based)\n", only.c_str());
            return 2;
        }
    }

    Engine::ApplicationOptions options;
    options.Width = PictureSize;
    options.Height = PictureSize;
    options.Title = "level_maps";
    options.VSync = false;
    Engine::Application app(runtime, options);
    Photographer photographer(runtime, app, std::move(pictures));
    runtime.AddSystem(photographer, 500);
    Engine::RenderWorld::Of(runtime).SetScreenUiSource([&] { return photographer.Labels(); });
    Engine::RunResult result = Engine::RunResult::Finished;
    {
#if defined(__SANITIZE_ADDRESS__)
        // SDL's video and Mesa keep allocations for the life of the process.
        __lsan::ScopedDisabler thirdPartyAllocations;
#endif
        result = app.Run();
        if (result == Engine::RunResult::NoDisplay) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            result = app.Run();
        }
    }
    runtime.RemoveSystem(photographer);
    if (result != Engine::RunResult::Finished) {
        std::fprintf(stderr, "level_maps: could not open an OpenGL 3.3 window\n");
        return NoGraphicsExitCode;
    }
    int missing = 0;
    for (const auto& file : photographer.Written()) {
        if (std::filesystem::exists(file)) {
            std::printf("wrote %s\n", file.string().c_str());
        } else {
            std::fprintf(stderr, "error: %s was not written\n", file.string().c_str());
            ++missing;
        }
    }
    return missing == 0 ? 0 : 1;
}
