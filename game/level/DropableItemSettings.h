#pragma once
// How drops look and fall: pickup templates per drop kind and the fall animations per style.
#include "engine/content/JsonReader.h"
#include "engine/time/EaseCurve.h"
#include "game/level/LevelEnums.h"
#include "game/level/TemplateRef.h"

#include <vector>

namespace Kelvarin::LevelSystem {

// A pickup kind made from a designer template (heal, for one).
struct CustomDropItemData {
    DropableItemType dropableItemType = DropableItemType::None;
    TemplateRef Template;
};

struct DropAnimation {
    DropFallingStyle fallStyle = DropFallingStyle::Default;
    Engine::EaseCurve fallAnimationCurve;   // horizontal flight
    Engine::EaseCurve fallYAnimationCurve;  // height
    float fallTime = 0.5f;                  // seconds
    float offsetY = 0.0f;                   // start height above the spawn point
    float radius = 1.0f;                    // landing distance scale
};

struct DropableItemSettings {
    std::vector<CustomDropItemData> customDropItems;
    std::vector<DropAnimation> dropAnimations;
};

// Curves are written as [[time, value], ...] points joined smoothly.
void ReadJson(const Engine::JsonReader& reader, CustomDropItemData& out);
void ReadJson(const Engine::JsonReader& reader, DropAnimation& out);
void ReadJson(const Engine::JsonReader& reader, DropableItemSettings& out);

}  // namespace Kelvarin::LevelSystem
