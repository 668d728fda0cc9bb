#pragma once
// One experience level: the total experience points at which it is reached.
#include "engine/content/JsonReader.h"

namespace Kelvarin {

struct ExperienceLevelData {
    int experienceRequired = 0;
    int Level = 0;  // set by ExperienceDatabase::Initialise: position + 1
};

// {"experienceRequired": 120}
inline void ReadJson(const Engine::JsonReader& reader, ExperienceLevelData& out) {
    out.experienceRequired = reader.Required<int>("experienceRequired", {0, 2'000'000'000});
}

}  // namespace Kelvarin
