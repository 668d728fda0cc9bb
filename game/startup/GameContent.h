#pragma once
// Everything the game reads from data/, loaded and checked before anything starts: a run never
// begins on half-valid content. The executable and the content checker both call this.
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/content/ContentLibrary.h"
#include "game/level/GameSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvarin {

struct GameContentReport {
    std::vector<std::string> errors;  // one line each: file, JSON path, what was expected
    std::vector<std::string> checked; // the files and folders that were read
    // The game settings with the levels database loaded and initialised; null when the settings
    // file could not be read. The game uses it only when Ok(); otherwise worlds that failed to
    // read are missing from it (the content checker still looks at the rest).
    std::unique_ptr<LevelSystem::GameSettings> settings;
    // The animator controllers, made current; the game's animators play them while this lives.
    std::unique_ptr<Engine::AnimatorControllerLibrary> animators;
    [[nodiscard]] bool Ok() const { return errors.empty(); }
};

// Loads the layer table (made active), the animator controllers (made current), registers the engine's component types, loads the object
// templates (validated), the sound recipes, the game settings and the levels database, and checks
// the level content's rules (LevelContent.h).
[[nodiscard]] GameContentReport LoadGameContent(Engine::ContentLibrary& content);

}  // namespace Kelvarin
