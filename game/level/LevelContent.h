#pragma once
// Loading and checking the level content: the settings file, the levels database it names and
// the world files the database lists. Every problem is a ContentError naming the file, the JSON
// path and what was expected, so the start-up check and the content checker report all of them.
#include "engine/content/ContentError.h"
#include "game/level/GameSettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
class TemplateLibrary;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

inline constexpr std::string_view GameSettingsFile = "Settings/GameSettings.json";

struct LevelContentLoad {
    // Null only when the settings file itself could not be read; may be incomplete when
    // `errors` is not empty (a world file that failed to read is left out).
    std::unique_ptr<GameSettings> settings;
    std::vector<Engine::ContentError> errors;
    std::vector<std::string> checked;  // files read, relative to the content root
};

// Reads the settings, the database and its worlds, and initialises the database (which reports
// duplicated item hashes). The settings' own Initialise (pools) is left to the game.
[[nodiscard]] LevelContentLoad LoadLevelContent(const Engine::ContentLibrary& content,
                                                std::string_view settingsFile = GameSettingsFile);

// The rules the level code relies on, over an initialised database: template names exist (when
// `templates` is given), item hashes resolve in their world, at most one chest slot per room, chest
// kinds and level types have settings, every world has levels and every level rooms, campaign
// rooms hold designer enemies (the exit opens on the last kill) and boss levels a boss, endless
// rooms hold spawn anchors and enemy samples (no boss among the samples), world types are unique,
// and no room layout comes twice in a level or in two levels played one after the other.
[[nodiscard]] std::vector<Engine::ContentError> CheckLevelContent(const GameSettings& settings,
                                                                  const Engine::TemplateLibrary* templates);

}  // namespace Kelvarin::LevelSystem
