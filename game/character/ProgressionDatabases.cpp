/*
 * Fills the static upgrade, weapon and character databases from the content library and tests them
 * against each other. Load reads the three files, publishes the weapon count to GlobalWeaponsSave
 * and then runs Check, which needs all three at once. Check touches no static state: it walks the
 * tracks, then the weapons, then the characters, and returns what it found. Broken rules are
 * reported as text, while the databases that were read stay in place.
 */
#include "game/character/ProgressionDatabases.h"

#include "engine/content/ContentLibrary.h"
#include "game/core/DatabaseFiles.h"

#include <fmt/format.h>
#include <set>

namespace Kelvarin {

using DatabaseFiles::LoadFile;
using DatabaseFiles::Rule;

void ProgressionDatabases::Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                                std::vector<std::string>& checked) {
    // Destroys the databases of an earlier load, so pointers taken from Upgrades(), Weapons() or
    // Characters() before this call must not be used after it.
    Clear();
    upgrades = LoadFile<Upgrades::UpgradesDatabase>(content, UpgradesFile, errors, checked);
    weapons = LoadFile<Strandfire::WeaponDatabase>(content, WeaponsFile, errors, checked);
    characters = LoadFile<Strandfire::CharactersDatabase>(content, CharactersFile, errors, checked);
    // Set before the early return below, so the count matches the weapon roster even when one of
    // the other files failed.
    Strandfire::GlobalWeaponsSave::contentWeaponCount = weapons ? static_cast<int>(weapons->weapons.size()) : 0;
    // Check takes references, so one database that failed to load skips the cross-checks
    // altogether.
    if (!upgrades || !weapons || !characters) return;
    for (const Engine::ContentError& e : Check(*upgrades, *weapons, *characters)) errors.push_back(e.Message());
}

std::vector<Engine::ContentError> ProgressionDatabases::Check(const Upgrades::UpgradesDatabase& upgradeDb,
                                                              const Strandfire::WeaponDatabase& weaponDb,
                                                              const Strandfire::CharactersDatabase& characterDb) {
    using Upgrades::UpgradeEnumName;
    std::vector<Engine::ContentError> found;
    std::set<Upgrades::UpgradeType> tracks;
    const auto& list = upgradeDb.Upgrades();
    for (size_t t = 0; t < list.size(); ++t) {
        const auto* track = dynamic_cast<const Upgrades::BaseWeaponUpgrade*>(list[t].get());
        const std::string path = fmt::format("/upgrades/{}", t);
        // Tracks that are not weapon tracks are skipped, but t still counts them, so the reported
        // path keeps the position in the whole list.
        if (track == nullptr) continue;
        // insert reports false for a type already seen: with types A, B, A the first A passes and
        // the error names /upgrades/2/upgradeType.
        if (!tracks.insert(track->Type()).second) {
            found.push_back(Rule(UpgradesFile, path + "/upgradeType", "a track type listed once",
                                 std::string(UpgradeEnumName(track->Type()))));
        }
        const auto& stages = track->Stages();
        // Checking goes on after this error: a track with one stage still has its stage 0 tested
        // below, and an empty one skips the loop.
        if (stages.size() < 2) {
            found.push_back(Rule(UpgradesFile, path + "/upgrades", "a locked stage 0 and at least one stage",
                                 fmt::format("{} stages", stages.size())));
        }
        for (size_t s = 0; s < stages.size(); ++s) {
            // -1 marks a stage without a key number; 0 is a real key number.
            const bool key = stages[s].keyUpgradeNumber != -1;
            if (s == 0 && key) {
                found.push_back(Rule(UpgradesFile, path + "/upgrades/0/keyUpgradeNumber",
                                     "-1 (stage 0 is the locked state)", std::to_string(stages[s].keyUpgradeNumber)));
            } else if (s > 0 && !key) {
                found.push_back(Rule(UpgradesFile, fmt::format("{}/upgrades/{}/keyUpgradeNumber", path, s),
                                     "a key number (every stage after 0 is a key stage)", "-1"));
            }
        }
    }
    std::set<Strandfire::WeaponType> weaponTypes;
    // Gathered while the weapons are walked, for the reverse check from track to weapon
    // afterwards.
    std::set<Upgrades::UpgradeType> weaponTracks;
    for (size_t i = 0; i < weaponDb.weapons.size(); ++i) {
        const Strandfire::WeaponData& weapon = weaponDb.weapons[i];
        if (!weaponTypes.insert(weapon.type).second) {
            found.push_back(Rule(WeaponsFile, fmt::format("/weapons/{}/type", i), "a weapon type listed once",
                                 std::string(UpgradeEnumName(weapon.type))));
        }
        weaponTracks.insert(weapon.upgradeType);
        // Relies on the track loop having finished. A weapon that names a track of another kind is
        // reported too, as that set holds weapon tracks alone.
        if (!tracks.contains(weapon.upgradeType)) {
            found.push_back(Rule(WeaponsFile, fmt::format("/weapons/{}/upgradeType", i),
                                 "a track of " + std::string(UpgradesFile), std::string(UpgradeEnumName(weapon.upgradeType))));
        }
    }
    // The opposite direction: an ordered track that no weapon in the roster uses is an error of
    // the weapons file.
    for (const Upgrades::UpgradeType type : Strandfire::WeaponDatabase::OrderedTracks) {
        if (!weaponTracks.contains(type)) {
            found.push_back(Rule(WeaponsFile, "/weapons", "a weapon on the track " + std::string(UpgradeEnumName(type)), "none"));
        }
    }
    std::set<Strandfire::CharacterType> characterTypes;
    bool baseKey = false;
    for (size_t i = 0; i < characterDb.characters.size(); ++i) {
        const Strandfire::Character& character = characterDb.characters[i];
        if (!characterTypes.insert(character.Type()).second) {
            found.push_back(Rule(CharactersFile, fmt::format("/characters/{}/type", i), "a character type listed once",
                                 std::string(UpgradeEnumName(character.Type()))));
        }
        for (const Strandfire::CharacterUpgrade& upgrade : character.Upgrades()) {
            // One upgrade numbered 0 on one character is enough for the whole database.
            baseKey = baseKey || upgrade.stats.keyUpgradeNumber == 0;
        }
    }
    if (!characterTypes.contains(Strandfire::CharacterType::Character_01)) {
        found.push_back(Rule(CharactersFile, "/characters", "the default character Character_01", "none"));
    }
    if (!baseKey) found.push_back(Rule(CharactersFile, "/characters", "an upgrade with keyUpgradeNumber 0", "none"));
    return found;
}

void ProgressionDatabases::Clear() {
    upgrades.reset();
    weapons.reset();
    characters.reset();
    // Kept in step with the roster, which is gone at this point.
    Strandfire::GlobalWeaponsSave::contentWeaponCount = 0;
}

}  // namespace Kelvarin
