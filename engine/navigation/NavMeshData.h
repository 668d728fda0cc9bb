#pragma once
// A finished navigation mesh: the tiles the builder produced, in Detour's tile format, and the
// grid they sit on. Immutable once built; share it as std::shared_ptr<const NavMeshData>. The
// navigation world copies the tiles when it installs the mesh, so one data object can be
// installed again (a room reloaded) without rebuilding.
#include "engine/math/Math.h"

#include <vector>

namespace Engine {

class NavMeshData final {
public:
    struct Tile {
        int x = 0;  // grid column (along x)
        int z = 0;  // grid row (along z)
        int polygonCount = 0;
        std::vector<unsigned char> bytes;
    };

    Vector3 origin{0.0f};    // world position of tile (0, 0)'s lower corner
    float tileSizeX = 0.0f;  // extent of one tile in world units
    float tileSizeZ = 0.0f;
    int maxPolygonsPerTile = 0;
    Vector3 boundsMin{0.0f};  // of the walkable geometry that was built
    Vector3 boundsMax{0.0f};
    std::vector<Tile> tiles;

    [[nodiscard]] int PolygonCount() const {
        int n = 0;
        for (const Tile& t : tiles) n += t.polygonCount;
        return n;
    }
    [[nodiscard]] bool Empty() const { return tiles.empty(); }
};

}  // namespace Engine
