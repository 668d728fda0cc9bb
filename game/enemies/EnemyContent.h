#pragma once
// The enemies' content of the run: the enemies database (Enemies/EnemiesDatabase.json) and the
// balance settings with the difficulty presets (Settings/Difficulty.json), loaded and checked at
// start-up and kept here for EnemyController and BalanceController, which take them when nothing
// was set on them.
//
// Rules checked beyond the file shapes: every enemy type has exactly one row; the damage range's
// middle is above 0 (the stat relations divide by it); each kind has the tuning its attack reads
// (bullets for shooters, radius for the melee and the Demo, grenades, aim times, the bomber's
// band and bombs, the sniper boss's laser); an enemy that flees starts fleeing inside its attack
// distance; every difficulty has exactly one preset. Object templates named by the rows are
// checked only when a template library is given (the enemy templates are not all authored yet).
#include "engine/content/ContentError.h"
#include "game/enemies/BalanceSettings.h"
#include "game/enemies/EnemiesDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
class TemplateLibrary;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class EnemyContent final {
public:
    static constexpr std::string_view EnemiesFile = "Enemies/EnemiesDatabase.json";
    static constexpr std::string_view DifficultyFile = "Settings/Difficulty.json";

    EnemyContent() = delete;

    // Reads and checks both files, keeps what was read (replacing an earlier load) and appends
    // one line per problem to `errors` and the files read to `checked`. `templates`: also check
    // that the named object templates exist (null: skip that rule).
    static void Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                     std::vector<std::string>& checked, const Engine::TemplateLibrary* templates = nullptr);
    [[nodiscard]] static std::vector<Engine::ContentError> Check(const EnemiesDatabase& enemies,
                                                                 const Engine::TemplateLibrary* templates = nullptr);
    [[nodiscard]] static std::vector<Engine::ContentError> Check(const BalanceSettings& balance);

    // Null before a load (or when that file failed).
    [[nodiscard]] static EnemiesDatabase* Enemies() { return enemies.get(); }
    [[nodiscard]] static const BalanceSettings* Balance() { return balance.get(); }
    static void Clear();

private:
    static inline std::unique_ptr<EnemiesDatabase> enemies;
    static inline std::unique_ptr<BalanceSettings> balance;
};

}  // namespace Kelvarin::Strandfire
