#pragma once
// The walking check of the endless rooms: a wave stands at the room's anchor slots and walks its
// patrol points, so each of those must be floor the player can reach. Each room is built as the
// room loader builds it (its scenery slots and the back wall at the spawn point, under a root with
// the level's navigation surface), its mesh is built on the calling thread, and every anchor and
// path point is tested against it. Problems are ContentErrors naming the world file, the room and
// the slot ("/levels/0/rooms/0/enemyEntities/7/PathPoints/1").
//
// Needs a current Runtime (the room's objects live there while it is checked and are destroyed
// after) and a current content library holding the templates. The data rules of LevelContent.h
// (hashes, anchor and sample counts) are reported there; slots they reject are skipped here.
#include "engine/content/ContentError.h"
#include "game/level/GameSettings.h"

#include <vector>

namespace Kelvarin::LevelSystem {

// How far a slot may stand from the walkable mesh and still be on it: about one voxel of the
// room meshes (0.2) plus the height error of their detail (0.1).
inline constexpr float SlotOnMeshTolerance = 0.3f;

[[nodiscard]] std::vector<Engine::ContentError> CheckEndlessRoomNavigation(const GameSettings& settings);

}  // namespace Kelvarin::LevelSystem
