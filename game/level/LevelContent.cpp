/*
 * Reads the game settings, the levels database they name and its world files into one GameSettings
 * object, then checks the result in a second pass. Loading goes top down: a settings file that
 * fails ends it, while a world that fails is dropped and its siblings are still read. The check
 * walks from the settings to database, world, level and room and hands the JSON path down, so an
 * error names its exact spot. Both passes gather errors in a list and throw nothing themselves.
 * Loading also refills the shared LevelSave::campaignLevelCounts, so it changes more than its
 * return value.
 */
#include "game/level/LevelContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/TemplateLibrary.h"
#include "game/enemies/EnemyType.h"
#include "game/level/LevelSave.h"
#include "game/level/RoomNavigationCheck.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>

namespace Kelvarin::LevelSystem {
namespace {

using Engine::ContentError;

// The kind that opens a room's exit by itself (the first-level tutorial), so its rooms may
// have no enemy to kill.
constexpr std::string_view TutorialKind = "TutorialLevelSpecialBehaviour";

// Takes the source by value: a temporary list is moved in and a named one is copied, so the
// caller's own list survives. The order of the errors is kept.
void Append(std::vector<ContentError>& to, std::vector<ContentError> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

ContentError Error(std::string file, std::string path, std::string expected, std::string got) {
    return ContentError{std::move(file), std::move(path), std::move(expected), std::move(got), 0, 0};
}

// World files are read straight into their final place: levels point back at their world.
std::unique_ptr<WorldData> LoadWorld(const Engine::ContentLibrary& content, const std::string& file,
                                     std::vector<ContentError>& errors) {
    const auto document = content.LoadJson(file);
    if (!document) {
        Append(errors, document.Errors());
        return nullptr;
    }
    Engine::ContentErrorList found{file};
    auto world = std::make_unique<WorldData>();
    // The name is the file name without folder and extension: "Worlds/World_01.json" gives
    // "World_01".
    world->SetSource(std::filesystem::path(file).stem().string(), file);
    Engine::JsonReader(document.Value(), found).Read(*world);
    // One read error drops the whole world, so a half-filled one does not reach the database. The
    // errors sit in `found` and have to be taken out before it goes out of scope.
    if (!found.Empty()) {
        Append(errors, found.Take());
        return nullptr;
    }
    return world;
}

// Returns null only when the database file itself cannot be loaded. Any other problem is added to
// `load.errors` and a database still comes back, possibly with empty lists, so that its readable
// worlds can be checked.
std::unique_ptr<LevelsDatabase> LoadDatabase(const Engine::ContentLibrary& content, const std::string& file,
                                             LevelContentLoad& load) {
    // Noted before the read, so a file that fails to load is still listed.
    load.checked.push_back(file);
    const auto document = content.LoadJson(file);
    if (!document) {
        Append(load.errors, document.Errors());
        return nullptr;
    }
    Engine::ContentErrorList found{file};
    const Engine::JsonReader root(document.Value(), found);
    // The three arrays share one index: 0 is the campaign, 1 the endless worlds. A new kind of
    // world needs an entry in each of them and a higher bound in the loop below.
    LevelsDatabase::WorldList lists[2];
    const char* keys[2] = {"worlds", "wuJinWorlds"};
    std::vector<std::string> names[2];
    if (!root.IsObject()) {
        root.Fail("object {\"worlds\": [world files], \"wuJinWorlds\": [world files]}");
    } else {
        names[0] = root.Required<std::vector<std::string>>(keys[0]);
        // A missing key is no read error and gives an empty list, but Checker::Database reports
        // that empty list later.
        names[1] = root.Optional<std::vector<std::string>>(keys[1], {});
        root.ReportUnknownKeys();
    }
    // Taken before the world files are read, so the database's own errors come ahead of those of
    // its worlds.
    Append(load.errors, found.Take());
    for (int kind = 0; kind < 2; ++kind) {
        for (const std::string& worldFile : names[kind]) {
            load.checked.push_back(worldFile);
            // A failed world leaves no gap: the worlds after it move up one index.
            if (auto world = LoadWorld(content, worldFile, load.errors)) lists[kind].push_back(std::move(world));
        }
    }
    return std::make_unique<LevelsDatabase>(std::move(lists[0]), std::move(lists[1]));
}

// --- checks

struct Checker {
    // Held by reference, so the settings must outlive the checker.
    const GameSettings& settings;
    // May be null; template names then go unchecked while the other rules still run.
    const Engine::TemplateLibrary* templates;
    std::string settingsFile;
    std::vector<ContentError> errors;

    // An unset reference passes, because this rule is about names that lead nowhere and not about
    // templates that are required.
    void Template(const TemplateRef& ref, const std::string& file) {
        if (templates == nullptr || !ref.IsSet() || templates->Has(ref.Name)) return;
        errors.push_back(Error(file, ref.Path, "the name of an object template under Templates/", "\"" + ref.Name + "\""));
    }

    void Settings() {
        const std::string& f = settingsFile;
        Template(settings.PlayerTemplate(), f);
        Template(settings.BackWallCollider(), f);
        Template(settings.ExitPointTemplate(), f);
        // insert() reports whether the type was new, so the first entry passes and later ones are
        // reported at their own index. With types A, B, A the error is at /chestData/2/type.
        std::set<LevelChestType> chestTypes;
        for (size_t i = 0; i < settings.GetChestDataList().size(); ++i) {
            const ChestData& chest = settings.GetChestDataList()[i];
            Template(chest.Template, f);
            if (!chestTypes.insert(chest.type).second) {
                errors.push_back(Error(f, fmt::format("/chestData/{}/type", i), "one chest kind per chest type",
                                       fmt::format("a second {}", EnumName(chest.type))));
            }
        }
        std::set<LevelType> levelTypes;
        for (size_t i = 0; i < settings.LevelTypes().size(); ++i) {
            const LevelTypeSettings& entry = settings.LevelTypes()[i];
            Template(entry.previewObject, f);
            if (!levelTypes.insert(entry.levelType).second) {
                errors.push_back(Error(f, fmt::format("/levelTypes/{}/levelType", i), "one entry per level type",
                                       fmt::format("a second {}", EnumName(entry.levelType))));
            }
        }
        for (const CustomDropItemData& item : settings.DropSettings().customDropItems) Template(item.Template, f);
    }

    [[nodiscard]] bool HasLevelType(LevelType type) const {
        for (const LevelTypeSettings& entry : settings.LevelTypes()) {
            if (entry.levelType == type) return true;
        }
        return false;
    }
    [[nodiscard]] bool HasChestKind(LevelChestType type) const {
        for (const ChestData& chest : settings.GetChestDataList()) {
            if (chest.type == type) return true;
        }
        return false;
    }

    // `path` is the JSON path of the room and the prefix of its errors. `endless` picks the rules
    // for enemy slots; `roomOpensItself` lifts just the demand for a Config enemy.
    void Room(const WorldData& world, const RoomData& room, const std::string& path, bool endless, bool roomOpensItself) {
        const std::string& f = world.File();
        for (size_t k = 0; k < room.itemEntities.size(); ++k) {
            const int hash = room.itemEntities[k].Hash;
            if (world.GetLevelItem(hash) == nullptr) {
                errors.push_back(Error(f, fmt::format("{}/itemEntities/{}/Hash", path, k),
                                       fmt::format("the hash of an item of world {}", world.Name()), std::to_string(hash)));
            }
        }
        const std::vector<ChestEntityData>& chests = room.Chests();
        // LevelController adds one chest reward list per slot but looks the lists up by room
        // index. A second slot in room 0 would put its list at index 1 and shift the rewards of
        // the rooms behind it.
        if (chests.size() > 1) {
            errors.push_back(Error(f, path + "/chestEntities", "at most one chest slot per room",
                                   fmt::format("{} slots", chests.size())));
        }
        for (size_t k = 0; k < chests.size(); ++k) {
            // A slot that is not inited is not spawned by LevelController::LoadRoom, so its chest
            // type does not matter.
            if (chests[k].IsInited && !HasChestKind(chests[k].ChestType)) {
                errors.push_back(Error(f, fmt::format("{}/chestEntities/{}/ChestType", path, k),
                                       "a chest type with a chest kind in " + settingsFile + " chestData",
                                       std::string(EnumName(chests[k].ChestType))));
            }
        }
        // The limit itself passes: a distance of exactly 2 is accepted.
        if (Engine::Math::Distance(room.spawnPoint, room.exitPoint) < 2.0f) {
            errors.push_back(Error(f, path + "/exitPoint", "an exit point at least 2 units from the spawn point",
                                   "one next to it"));
        }
        int config = 0, copies = 0, anchors = 0;
        for (size_t k = 0; k < room.enemyEntities.size(); ++k) {
            const EnemyEntityData& enemy = room.enemyEntities[k];
            switch (enemy.Usage) {
                case EnemyUsage::Config: ++config; break;
                case EnemyUsage::Copy: ++copies; break;
                case EnemyUsage::AnchorPoint: ++anchors; break;
            }
            if (endless && enemy.Usage == EnemyUsage::Copy && Strandfire::IsBossType(enemy.EnemyType)) {
                // A wave is 50 copies picked from the samples: a boss among them would come by the dozen.
                errors.push_back(Error(f, fmt::format("{}/enemyEntities/{}/EnemyType", path, k),
                                       "a regular enemy kind (wave samples are no bosses)",
                                       std::string(EnumName(enemy.EnemyType))));
            }
            // When a campaign room is loaded, the controller spawns its Config slots and merely
            // stores the other two kinds, so such a slot would put no enemy in the room.
            if (!endless && enemy.Usage != EnemyUsage::Config) {
                errors.push_back(Error(f, fmt::format("{}/enemyEntities/{}/Usage", path, k),
                                       "Config (campaign rooms place designer enemies only)",
                                       std::string(EnumName(enemy.Usage))));
            }
        }
        if (endless) {
            // One error covers both needs and shows both counts: three anchors without a sample
            // read "3 AnchorPoint, 0 Copy".
            if (anchors == 0 || copies == 0) {
                errors.push_back(Error(f, path + "/enemyEntities",
                                       "an endless room with at least one AnchorPoint slot and one Copy slot",
                                       fmt::format("{} AnchorPoint, {} Copy", anchors, copies)));
            }
        } else if (config == 0 && !roomOpensItself) {
            // Comes on top of the errors per slot: a campaign room with two Copy slots and nothing
            // else gets two Usage errors and this one.
            errors.push_back(Error(f, path + "/enemyEntities",
                                   "at least one Config enemy slot (the exit opens when the last enemy dies)", "none"));
        }
    }

    // `index` is the level's place in the world's list and becomes its JSON path, so the fourth
    // level is reported under /levels/3.
    void Level(const WorldData& world, const LevelData& level, size_t index, bool endless) {
        const std::string& f = world.File();
        const std::string path = fmt::format("/levels/{}", index);
        if (level.Rooms().empty()) errors.push_back(Error(f, path + "/rooms", "at least one room", "none"));
        if (!HasLevelType(level.Type())) {
            errors.push_back(Error(f, path + "/type", "a level type with an entry in " + settingsFile + " levelTypes",
                                   std::string(EnumName(level.Type()))));
        }
        bool opensItself = false;
        // One tutorial behaviour on the level is enough to free all of its rooms from the Config
        // enemy rule.
        for (const std::string& kind : level.SpecialBehaviourKinds()) opensItself = opensItself || kind == TutorialKind;
        bool hasBoss = false;
        for (size_t j = 0; j < level.Rooms().size(); ++j) {
            const RoomData& room = level.Rooms()[j];
            Room(world, room, fmt::format("{}/rooms/{}", path, j), endless, opensItself);
            for (const EnemyEntityData& enemy : room.enemyEntities) {
                // A boss counts from any room of the level, but only in a Config slot, since those
                // are the enemies a campaign room spawns.
                hasBoss = hasBoss || (enemy.Usage == EnemyUsage::Config && Strandfire::IsBossType(enemy.EnemyType));
            }
        }
        // The rule runs one way: a boss enemy in a level of another type is not reported.
        if (level.Type() == LevelType::Boss && !hasBoss) {
            errors.push_back(Error(f, path + "/type", "a boss level with a BossBomber or BossSniper slot in one of its rooms",
                                   "Boss without a boss enemy"));
        }
        int coinEntries = 0;
        for (const DropData& drop : level.GetDropData()) coinEntries += drop.IsCoin() ? 1 : 0;
        if (coinEntries > 1) {
            errors.push_back(Error(f, path + "/dropData", "at most one coin entry (only the first is paid)",
                                   fmt::format("{} coin entries", coinEntries)));
        }
    }

    // The endless flag belongs to the list a world stands in and is passed on unchanged to its
    // levels and rooms.
    void World(const WorldData& world, bool endless) {
        Template(world.pedestalTemplate, world.File());
        for (const LevelItem& item : world.items) Template(item.Template, world.File());
        if (world.levels.empty()) errors.push_back(Error(world.File(), "/levels", "at least one level", "none"));
        for (size_t i = 0; i < world.levels.size(); ++i) Level(world, world.levels[i], i, endless);
    }

    void Database() {
        const LevelsDatabase* database = settings.GetLevelsDatabase();
        if (database == nullptr) return;  // its loading already said why
        const std::string& file = settings.LevelsDatabasePath();
        if (database->Worlds().empty()) {
            errors.push_back(Error(file, "/worlds", "at least one campaign world", "none"));
        }
        if (database->WuJinWorlds().empty()) {
            errors.push_back(Error(file, "/wuJinWorlds", "at least one endless world (the main menu opens its level 0)", "none"));
        }
        // One set spans both lists, so a campaign world and an endless one with the same type
        // clash too. The campaign comes first in the loop, which puts that error on the endless
        // world's file.
        std::set<WorldType> seen;
        for (const auto* list : {&database->Worlds(), &database->WuJinWorlds()}) {
            for (const auto& world : *list) {
                if (!seen.insert(world->worldType).second) {
                    errors.push_back(Error(world->File(), "/worldType", "a world type no other world has",
                                           std::string(EnumName(world->worldType))));
                }
                World(*world, list == &database->WuJinWorlds());
            }
        }
        Layouts(*database);
    }

    // A player should not meet the same room layout twice in one level or in the next one: the
    // campaign is played world after world, so the last level of a world comes before the first
    // of the next. Rooms without a layout name are left out.
    void Layouts(const LevelsDatabase& database) {
        struct Use {
            std::string where;  // "World_01 /levels/3/rooms/1"
        };
        // Declared outside both loops so that it survives the step from one world to the next.
        std::map<std::string, Use> previous;  // the level before, by layout
        for (const auto& world : database.Worlds()) {
            for (size_t i = 0; i < world->levels.size(); ++i) {
                std::map<std::string, Use> current;
                const std::vector<RoomData>& rooms = world->levels[i].Rooms();
                for (size_t j = 0; j < rooms.size(); ++j) {
                    const std::string& layout = rooms[j].layout;
                    if (layout.empty()) continue;
                    const std::string path = fmt::format("/levels/{}/rooms/{}/layout", i, j);
                    const std::string map = RoomMapFileName(world->Name(), i, j);
                    // The same level is looked at first, so a room gets at most one layout error.
                    // With layouts A, B in one level and B, C, C in the next, B is reported
                    // against the level before and the second C against its own level.
                    if (auto same = current.find(layout); same != current.end()) {
                        errors.push_back(Error(world->File(), path, "a layout no other room of the level uses",
                                               fmt::format("\"{}\", also in {}; see map {}", layout, same->second.where, map)));
                    } else if (auto before = previous.find(layout); before != previous.end()) {
                        errors.push_back(Error(world->File(), path, "a layout the level before does not use",
                                               fmt::format("\"{}\", also in {}; see map {}", layout, before->second.where, map)));
                    }
                    // try_emplace keeps the first use, so a third room with the same layout also
                    // points at the first.
                    current.try_emplace(layout, Use{fmt::format("{} /levels/{}/rooms/{}", world->Name(), i, j)});
                }
                // Replaced even when the level names no layouts. If level 1 uses A, level 2 names
                // none and level 3 uses A again, nothing is reported.
                previous = std::move(current);
            }
        }
    }
};

}  // namespace

LevelContentLoad LoadLevelContent(const Engine::ContentLibrary& content, std::string_view settingsFile) {
    LevelContentLoad load;
    load.checked.emplace_back(settingsFile);
    auto settings = content.LoadAs<GameSettings>(settingsFile);
    // Without settings there is no database path to follow, so loading ends here with null
    // settings.
    if (!settings) {
        Append(load.errors, settings.Errors());
        return load;
    }
    load.settings = std::make_unique<GameSettings>(std::move(settings).Value());
    std::unique_ptr<LevelsDatabase> database = LoadDatabase(content, load.settings->LevelsDatabasePath(), load);
    // Without a database the settings are still returned; the reason is in the errors already, and
    // Checker::Database then adds nothing.
    if (database) {
        Append(load.errors, database->Initialise());
        // A stored campaign position is checked against the campaign that is played.
        LevelSave::campaignLevelCounts.clear();
        for (const auto& world : database->Worlds()) {
            // One count per campaign world, in playing order: worlds with 10 and 8 levels give
            // {10, 8}.
            LevelSave::campaignLevelCounts.push_back(world != nullptr ? static_cast<int>(world->levels.size()) : 0);
        }
        // Hands over ownership and leaves `database` empty, so it has to come after the counts are
        // taken.
        load.settings->SetLevelsDatabase(std::move(database));
    }
    return load;
}

std::vector<ContentError> CheckLevelContent(const GameSettings& settings, const Engine::TemplateLibrary* templates) {
    // Aggregate initialisation follows the order of Checker's fields, so keep this list in step
    // with them.
    Checker checker{settings, templates, std::string(GameSettingsFile), {}};
    checker.Settings();
    checker.Database();
    // A member of a local object is not moved by a plain return, hence the explicit move.
    return std::move(checker.errors);
}

}  // namespace Kelvarin::LevelSystem
