#pragma once
// A set of physics layers as a bit mask (bit i = layer i), converting freely to and from int
// the way the game's data writes masks (328 = layers 3, 6 and 8).
#include <initializer_list>
#include <string_view>

namespace Engine {

class LayerMask final {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: masks are ints in the game's data
    constexpr operator int() const { return value; }  // NOLINT
    [[nodiscard]] constexpr int Value() const { return value; }
    [[nodiscard]] constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // Layer index of a name in the active layer table; -1 (and a logged error) when unknown.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // Name of a layer index; empty when the slot has no name.
    [[nodiscard]] static std::string_view LayerToName(int layer);
    // Mask of the named layers; unknown names are logged and left out.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);

private:
    int value = 0;
};

}  // namespace Engine
