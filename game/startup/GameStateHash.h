#pragma once
// One number for where a run stands: the character's position, the wallet, the level being
// played (world, level, room, endless wave) and how many enemies are alive. A recording notes it
// every 100 frames and its replay compares at the same frames, so both sides call this one
// function; two runs that drift apart show it at the next check.
#include <cstdint>

namespace Kelvarin {

// FNV-1a over the facts above; positions by their float bits, so any difference counts.
[[nodiscard]] std::uint64_t GameStateHash();

}  // namespace Kelvarin
