#pragma once
// One chest kind: the template placed for chest slots of its type, pooled once the settings are
// initialised.
#include "engine/content/JsonReader.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/LevelEnums.h"
#include "game/level/TemplateRef.h"

namespace Kelvarin::LevelSystem {

class ChestData final {
public:
    TemplateRef Template;
    LevelChestType type = LevelChestType::Standart;

    // Creates the pool through the current runtime's pool manager: named after the template,
    // one object made at once, growing on demand. A pool of that name already there is reused.
    void Initialise();
    // Null before Initialise. Owned by the pool manager.
    [[nodiscard]] Engine::ObjectPool* Pool() const { return pool; }

private:
    Engine::ObjectPool* pool = nullptr;
};

// {"template": "Chest_Standart", "type": "Standart"}
void ReadJson(const Engine::JsonReader& reader, ChestData& out);

}  // namespace Kelvarin::LevelSystem
