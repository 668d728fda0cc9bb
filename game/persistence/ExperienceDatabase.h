#pragma once
// The experience table (data/Settings/Experience.json): levels in order, each with the total
// points it needs. Levels beyond the table reuse its last entry.
#include "engine/content/JsonReader.h"
#include "game/persistence/ExperienceLevelData.h"

#include <vector>

namespace Kelvarin {

class ExperienceDatabase final {
public:
    std::vector<ExperienceLevelData> experienceData;

    // Numbers the levels: entry i is level i + 1.
    void Initialise();
    // The entry at min(max(level - 1, 0), count - 1); null for an empty table.
    [[nodiscard]] const ExperienceLevelData* GetLevelData(int level) const;
};

// {"experienceData": [{"experienceRequired": 0}, {"experienceRequired": 100}, ...]}
void ReadJson(const Engine::JsonReader& reader, ExperienceDatabase& out);

}  // namespace Kelvarin
