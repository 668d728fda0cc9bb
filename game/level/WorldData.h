#pragma once
// One world: its levels in play order and the scenery items its rooms place by hash. Designer
// data, one file per world (data/Levels/World_01.json); the world's name is its file's stem.
//
// A WorldData must not move once initialised: its levels point back at it (the database keeps
// worlds behind unique_ptr).
#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "game/level/LevelData.h"
#include "game/level/LevelEnums.h"
#include "game/level/LevelItem.h"
#include "game/level/RoomData.h"
#include "game/level/TemplateRef.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvarin::LevelSystem {

class WorldData final {
public:
    // --- designer fields
    std::string previewSprite;  // picture of the world for menus ("" = the settings' default)
    WorldType worldType = WorldType::World_01;
    std::vector<LevelData> levels;
    std::vector<LevelItem> items;
    std::vector<RoomEnvironmentPreset> roomEnvPresets;  // content tools only
    TemplateRef pedestalTemplate;  // menu pedestal under the character between levels

    WorldData() = default;
    WorldData(const WorldData&) = delete;
    WorldData& operator=(const WorldData&) = delete;

    // The asset's name (for log lines) and the file it came from (for content errors).
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] const std::string& File() const { return file; }
    void SetSource(std::string assetName, std::string fileName) {
        name = std::move(assetName);
        file = std::move(fileName);
    }

    // Points each level at this world and builds the hash lookup. A hash used twice is a content
    // error naming the world and the hash (logged, and returned for the start-up check); the first
    // item with that hash keeps it.
    std::vector<Engine::ContentError> Initialise();
    // Creates (LoadWorld) or clears (UnloadWorld) every item's pool.
    void LoadWorld();
    void UnloadWorld();

    // Null when no item has that hash.
    [[nodiscard]] LevelItem* GetLevelItem(int hash) const;
    // The room loader's lookup: as GetLevelItem, and a miss is logged as
    // "[Level Controller] Not found item with hash: <hash> for the world: <name>".
    [[nodiscard]] LevelItem* GetLevelItemForRoom(int hash) const;
    [[nodiscard]] const std::unordered_map<int, LevelItem*>& ItemsDictionary() const { return itemsDisctionary; }

private:
    std::string name;
    std::string file;
    std::unordered_map<int, LevelItem*> itemsDisctionary;  // run time: `items` by hash
};

void ReadJson(const Engine::JsonReader& reader, WorldData& out);

}  // namespace Kelvarin::LevelSystem
