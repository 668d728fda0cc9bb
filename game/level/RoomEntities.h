#pragma once
// The slots of a room: enemies, scenery items and chests, each with a pose. Designer data; enemy
// slots are also built at run time by the endless waves.
//
// JSON keys are the field names. "Rotation" is a quaternion [x, y, z, w] or Euler angles in
// degrees [x, y, z] (the designer's usual way); missing means no rotation. "Scale" defaults to one.
// A chest slot without "IsInited" is in use (true).
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "game/enemies/EnemyType.h"
#include "game/level/LevelEnums.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Kelvarin::LevelSystem {

struct EnemyEntityData {
    Strandfire::EnemyType EnemyType = Strandfire::EnemyType::Pistol;
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation = Engine::Math::Identity();
    Engine::Vector3 Scale{1.0f};
    bool IsElite = false;
    // Patrol points; with at least two the enemy starts half-way between the first two.
    std::vector<Engine::Vector3> PathPoints;
    EnemyUsage Usage = EnemyUsage::Config;

    EnemyEntityData() = default;
    EnemyEntityData(Strandfire::EnemyType type, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                    bool isElite, std::vector<Engine::Vector3> pathPoints, EnemyUsage usage)
        : EnemyType(type), Position(position), Rotation(rotation), Scale(scale), IsElite(isElite),
          PathPoints(std::move(pathPoints)), Usage(usage) {}
};

struct ItemEntityData {
    int Hash = 0;  // key into the world's items
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation = Engine::Math::Identity();
    Engine::Vector3 Scale{1.0f};

    ItemEntityData() = default;
    ItemEntityData(int hash, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale)
        : Hash(hash), Position(position), Rotation(rotation), Scale(scale) {}
};

struct ChestEntityData {
    bool IsInited = false;  // false: the slot is ignored (no chest, no reward)
    LevelChestType ChestType = LevelChestType::Standart;
    Engine::Vector3 Position{0.0f};
    Engine::Quaternion Rotation = Engine::Math::Identity();
    Engine::Vector3 Scale{1.0f};

    ChestEntityData() = default;
    ChestEntityData(LevelChestType type, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                    bool isInited)
        : IsInited(isInited), ChestType(type), Position(position), Rotation(rotation), Scale(scale) {}
};

// Member `key` as a rotation (see above); identity when missing.
[[nodiscard]] Engine::Quaternion ReadRotation(const Engine::JsonReader& reader, std::string_view key);

void ReadJson(const Engine::JsonReader& reader, EnemyEntityData& out);
void ReadJson(const Engine::JsonReader& reader, ItemEntityData& out);
void ReadJson(const Engine::JsonReader& reader, ChestEntityData& out);

}  // namespace Kelvarin::LevelSystem
