#pragma once
// The progression content of the run: the upgrade tracks (data/Weapons/Upgrades.json), the weapon
// roster (data/Weapons/WeaponDatabase.json) and the characters (data/Characters/CharactersDatabase.json),
// loaded and checked at start-up and kept here for the controllers, which take them when no
// database was set on them.
//
// Rules checked beyond the file shapes: every track has a locked stage 0 and at least one stage
// after it, stage 0 is not a key stage and every later stage is (the gun's damage reads the key
// stage of the current level), the eight main tracks each have a weapon and every weapon a track,
// weapon and character types are unique, Character_01 exists, and the characters hold a key
// upgrade numbered 0.
#include "engine/content/ContentError.h"
#include "game/character/CharactersDatabase.h"
#include "game/character/UpgradesDatabase.h"
#include "game/character/WeaponDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
}

namespace Kelvarin {

class ProgressionDatabases final {
public:
    static constexpr std::string_view UpgradesFile = "Weapons/Upgrades.json";
    static constexpr std::string_view WeaponsFile = "Weapons/WeaponDatabase.json";
    static constexpr std::string_view CharactersFile = "Characters/CharactersDatabase.json";

    ProgressionDatabases() = delete;

    // Reads and checks the three files, keeps what was read (replacing an earlier load) and
    // appends one line per problem to `errors` and the files read to `checked`.
    static void Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                     std::vector<std::string>& checked);
    // The rules above over databases read by anyone (the loader, tests with their own content).
    [[nodiscard]] static std::vector<Engine::ContentError> Check(const Upgrades::UpgradesDatabase& upgrades,
                                                                 const Strandfire::WeaponDatabase& weapons,
                                                                 const Strandfire::CharactersDatabase& characters);

    // Null before a load (or when that file failed).
    [[nodiscard]] static Upgrades::UpgradesDatabase* Upgrades() { return upgrades.get(); }
    [[nodiscard]] static Strandfire::WeaponDatabase* Weapons() { return weapons.get(); }
    [[nodiscard]] static Strandfire::CharactersDatabase* Characters() { return characters.get(); }
    static void Clear();

private:
    static inline std::unique_ptr<Upgrades::UpgradesDatabase> upgrades;
    static inline std::unique_ptr<Strandfire::WeaponDatabase> weapons;
    static inline std::unique_ptr<Strandfire::CharactersDatabase> characters;
};

}  // namespace Kelvarin
