#pragma once
// Everything the game reads from data/, loaded and checked before anything starts: a run never
// begins on half-valid content. The executable and the content checker both call this.
#include "engine/content/ContentLibrary.h"

#include <string>
#include <vector>

namespace Kelvarin {

struct GameContentReport {
    std::vector<std::string> errors;  // one line each: file, JSON path, what was expected
    std::vector<std::string> checked; // the files and folders that were read
    [[nodiscard]] bool Ok() const { return errors.empty(); }
};

// Loads the layer table (made active), the object templates (validated) and the sound recipes.
[[nodiscard]] GameContentReport LoadGameContent(Engine::ContentLibrary& content);

}  // namespace Kelvarin
