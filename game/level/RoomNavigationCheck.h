#pragma once
// The walking check of every room: each place the game puts something the player must reach
// must be floor connected to the spawn point. In campaign rooms that is every enemy slot and its
// patrol points, every chest slot and the exit gate; in endless rooms the wave anchors and their
// patrol points (the samples lend only their kind). Each room is built as the room loader builds
// it (its scenery slots and the back wall at the spawn point, under a root with the level's
// navigation surface), its mesh is built on the calling thread, and every point is tested
// against it. Problems are ContentErrors naming the world file, the room and the slot
// ("/levels/0/rooms/0/enemyEntities/7/PathPoints/1"), and the room's map picture
// (RoomMapFileName) that shows the room.
//
// Needs a current Runtime (the room's objects live there while it is checked and are destroyed
// after) and a current content library holding the templates. The data rules of LevelContent.h
// (hashes, anchor and sample counts) are reported there; slots they reject are skipped here.
#include "engine/content/ContentError.h"
#include "game/level/GameSettings.h"

#include <string>
#include <vector>

namespace Kelvarin::LevelSystem {

// How far a slot may stand from the walkable mesh and still be on it: about one voxel of the
// room meshes (0.2) plus the height error of their detail (0.1).
inline constexpr float SlotOnMeshTolerance = 0.3f;

[[nodiscard]] std::vector<Engine::ContentError> CheckRoomNavigation(const GameSettings& settings);

// The picture tools/level_maps draws of a room, relative to its output folder; indices 0-based,
// the name 1-based as players count: "World_01/level-04-room-2.png".
[[nodiscard]] std::string RoomMapFileName(const std::string& worldName, size_t levelIndex, size_t roomIndex);

}  // namespace Kelvarin::LevelSystem
