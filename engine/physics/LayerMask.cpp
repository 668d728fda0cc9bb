/*
 * Translates between layer names and indices through the active layer table, which is looked up on
 * each call, so a newly set table counts at once.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"

namespace Engine {

int LayerMask::NameToLayer(std::string_view name) {
    const int layer = LayerTable::Active().IndexOf(name);
    if (layer < 0) Log::ErrorF("[Physics]: no layer is named '{}'", name);
    return layer;
}

std::string_view LayerMask::LayerToName(int layer) { return LayerTable::Active().NameOf(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Layers 3, 6 and 8 give 8 + 64 + 256 = 328.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace Engine
