#pragma once
// The two forms of a run, as the HUD lays out its top (classic: level caption and rooms; endless: clock and
// wave banner).
namespace Kelvarin {

enum class GameType { Classic = 0, Endless = 1 };

}  // namespace Kelvarin
