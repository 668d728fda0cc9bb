#pragma once
// Polygon flags the builder writes and the queries filter on (module internal).
namespace Engine {

inline constexpr unsigned short NavPolyFlagWalk = 0x01;

}  // namespace Engine
