#pragma once
// One record slot of the save root: the record's name hash, its JSON text as stored, and, once
// the record was requested in this run, the live object that its owner changes in place.
#include "game/persistence/ISaveObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kelvarin {

struct SavedDataContainer {
    std::int32_t hash = 0;
    // The record's fields as compact JSON. Kept verbatim for records not requested in this run.
    std::string json;
    // Working flag, not stored: saveObject was decoded or created in this run.
    bool Restored = false;
    // The live record; not stored. Null until the record is requested.
    std::unique_ptr<ISaveObject> saveObject;
};

}  // namespace Kelvarin
