/*
 * Fills the level table from JSON and looks entries up by 1-based level; Initialise must follow
 * each read, because reading does not number the entries.
 */
#include "game/persistence/ExperienceDatabase.h"

#include <algorithm>

namespace Kelvarin {

void ExperienceDatabase::Initialise() {
    for (size_t i = 0; i < experienceData.size(); ++i) experienceData[i].Level = static_cast<int>(i) + 1;
}

const ExperienceLevelData* ExperienceDatabase::GetLevelData(int level) const {
    if (experienceData.empty()) return nullptr;
    const int count = static_cast<int>(experienceData.size());
    // With three entries, level 0 yields index 0 and level 9 index 2.
    return &experienceData[static_cast<size_t>(std::clamp(level, 1, count) - 1)];
}

void ReadJson(const Engine::JsonReader& reader, ExperienceDatabase& out) {
    out.experienceData = reader.Required<std::vector<ExperienceLevelData>>("experienceData");
}

}  // namespace Kelvarin
