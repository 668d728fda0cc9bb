#pragma once
// The physics layers: 32 slots with fixed indices (a mask such as 328 means Obstacle, Player and
// Enemy everywhere), which layer pairs interact, and the known tags. Read from
// data/Physics/Layers.json; the built-in table equals the shipped file, so nothing needs the
// file to run. One table is active for the whole game (LayerMask's helpers read it); a physics
// world copies its interaction matrix when it is created.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class LayerTable final {
public:
    static constexpr int LayerCount = 32;

    // Every slot unnamed, every pair interacting, no tags.
    LayerTable();

    // The shipped table (same as data/Physics/Layers.json).
    [[nodiscard]] static const LayerTable& BuiltIn();
    // Parses the JSON text of a layer file. Bad data logs one error naming `sourceName` and
    // returns nothing.
    [[nodiscard]] static std::optional<LayerTable> FromJson(std::string_view text, std::string_view sourceName);
    [[nodiscard]] static std::optional<LayerTable> LoadFile(const std::string& path);

    // The game-wide table (BuiltIn until SetActive is called).
    [[nodiscard]] static const LayerTable& Active();
    static void SetActive(const LayerTable& table);
    static void ResetActive() { SetActive(BuiltIn()); }

    // -1 when no layer has that name.
    [[nodiscard]] int IndexOf(std::string_view name) const;
    // Empty for an unnamed slot or an index outside 0..31.
    [[nodiscard]] std::string_view NameOf(int layer) const;
    void SetName(int layer, std::string name);

    // Whether colliders on the two layers see each other (triggers and contacts).
    [[nodiscard]] bool Interacts(int a, int b) const;
    void SetInteracts(int a, int b, bool interacts);
    // Bit j set when `layer` interacts with layer j.
    [[nodiscard]] std::uint32_t InteractionMask(int layer) const;

    [[nodiscard]] const std::vector<std::string>& Tags() const { return tags; }
    [[nodiscard]] bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);

private:
    std::array<std::string, LayerCount> names;
    std::array<std::uint32_t, LayerCount> interactions;
    std::vector<std::string> tags;
};

}  // namespace Engine
