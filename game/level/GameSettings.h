#pragma once
// The one settings object of the game (data/Settings/GameSettings.json): the levels database and
// the level-wide templates and values. The game controller holds it and hands it to everyone.
//
// "levelsDatabase" names the database file; LevelContent loads it into GetLevelsDatabase().
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "game/level/ChestData.h"
#include "game/level/CurrencyPrice.h"
#include "game/level/DropableItemSettings.h"
#include "game/level/LevelEnums.h"
#include "game/level/LevelTypeSettings.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/TemplateRef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::LevelSystem {

class GameSettings final {
public:
    GameSettings() = default;
    GameSettings(GameSettings&&) noexcept = default;
    GameSettings& operator=(GameSettings&&) noexcept = default;
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Maps each level type to its settings (a second entry of a type is reported with
    // "[Levels]: Duplicate is found - <type>" and skipped) and initialises it, then creates the
    // chest pools and initialises the drop service with the drop settings. Needs a current runtime
    // and content library.
    void Initialise();

    // Null, logged as "[Levels]: Level with type '<type>' is missing", when no entry has the type.
    [[nodiscard]] LevelTypeSettings* GetLevelSettings(LevelType levelType);
    // The first chest kind of that type; null, logged as
    // "[Level]: Chest preset with type <type> is missing!", when there is none.
    [[nodiscard]] ChestData* GetChestData(LevelChestType chestType);

    // --- designer fields
    // Null until the database file is loaded.
    [[nodiscard]] LevelsDatabase* GetLevelsDatabase() const { return levelsDatabase.get(); }
    void SetLevelsDatabase(std::unique_ptr<LevelsDatabase> database) { levelsDatabase = std::move(database); }
    [[nodiscard]] const std::string& LevelsDatabasePath() const { return levelsDatabasePath; }
    [[nodiscard]] const TemplateRef& PlayerTemplate() const { return playerTemplate; }
    // The navigation mesh the rooms rebuild: the agent it is carved for and its voxels.
    [[nodiscard]] const Engine::NavMeshBuildSettings& NavMeshData() const { return navMeshData; }
    [[nodiscard]] const TemplateRef& BackWallCollider() const { return backWallCollider; }
    [[nodiscard]] const TemplateRef& ExitPointTemplate() const { return exitPointTemplate; }
    [[nodiscard]] const std::vector<ChestData>& GetChestDataList() const { return chestData; }
    [[nodiscard]] Engine::Vector3 PedestalPosition() const { return pedestalPosition; }
    [[nodiscard]] const DropableItemSettings& DropSettings() const { return dropSettings; }
    [[nodiscard]] const std::vector<LevelTypeSettings>& LevelTypes() const { return levelTypes; }
    [[nodiscard]] const std::string& DefaultWorldSprite() const { return defaultWorldSprite; }
    [[nodiscard]] const CurrencyPrice& RevivePrice() const { return revivePrice; }
    // Run time: level type -> index into LevelTypes().
    [[nodiscard]] const std::map<LevelType, int>& LevelTypesLink() const { return levelTypesLink; }

    friend void ReadJson(const Engine::JsonReader& reader, GameSettings& out);

private:
    std::string levelsDatabasePath;
    std::unique_ptr<LevelsDatabase> levelsDatabase;
    TemplateRef playerTemplate;
    Engine::NavMeshBuildSettings navMeshData;
    TemplateRef backWallCollider;
    TemplateRef exitPointTemplate;
    std::vector<ChestData> chestData;
    Engine::Vector3 pedestalPosition{0.0f};
    DropableItemSettings dropSettings;
    std::vector<LevelTypeSettings> levelTypes;
    std::string defaultWorldSprite;
    CurrencyPrice revivePrice;
    std::map<LevelType, int> levelTypesLink;
};

// Reads the settings file; the database it names is loaded by LevelContent.
//   "navMeshData": {"agentRadius": 0.5, "agentHeight": 2, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
//                   "voxelSize": 0.2, "minRegionArea": 2}  (all optional)
void ReadJson(const Engine::JsonReader& reader, GameSettings& out);

}  // namespace Kelvarin::LevelSystem
