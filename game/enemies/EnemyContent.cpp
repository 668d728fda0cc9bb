/*
 * Loads the enemies database and the balance settings, checks them against rules that span fields
 * or rows, and owns the result. Load clears the old data, reads each file and passes what was read
 * to the matching Check, which returns the problems and changes nothing. Rules for particular
 * enemy kinds sit in the Needs table, which Check walks for each row. A broken rule adds an error
 * line but does not drop the data, so a non-null Enemies() or Balance() does not mean that the
 * rules held.
 */
#include "game/enemies/EnemyContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/core/DatabaseFiles.h"
#include "game/enemies/EnemyEnumName.h"

#include <fmt/format.h>

#include <functional>
#include <set>

namespace Kelvarin::Strandfire {
namespace {

using DatabaseFiles::LoadFile;
using DatabaseFiles::Rule;

using Engine::ContentError;

// What one kind of enemy must carry: the field it is reported at and the test.
struct Need {
    // A row is tested when its type is in this list; a kind that no entry names gets just the
    // general checks.
    std::vector<EnemyType> types;
    // Key inside the row's stats, used to build the reported path. A rule over several fields
    // names one of them.
    const char* field;
    // Worded so that " for " and the type's name can follow it.
    const char* expected;
    // True when the row meets the need; got is called just for rows where this is false.
    std::function<bool(const EnemyStats&)> holds;
    std::function<std::string(const EnemyStats&)> got;
};

// fmt prints the shortest text that reads back as the same float, so 0.1f shows as 0.1 where
// std::to_string would give 0.100000.
std::string Number(float value) { return fmt::format("{}", value); }
// An empty string becomes the bare word, so it can't be mistaken for a template that is really
// named "empty", which gets quotes.
std::string Text(const std::string& value) { return value.empty() ? "empty" : "\"" + value + "\""; }

const std::vector<Need>& Needs() {
    using enum EnemyType;
    // Built on the first call and shared afterwards, since each entry holds a vector and two
    // std::function objects. The order of the entries is the order in which a row's problems are
    // reported.
    static const std::vector<Need> needs{
        {{Pistol, Sniper, Rifle, Cowboy, Shotguner, BossSniper}, "bulletTemplate", "the bullet's object template",
         [](const EnemyStats& s) { return !s.bulletTemplate.empty(); }, [](const EnemyStats& s) { return Text(s.bulletTemplate); }},
        {{Pistol, Sniper, Rifle, Cowboy, Shotguner, BossSniper}, "bulletSpeed", "a bullet speed above 0",
         [](const EnemyStats& s) { return s.bulletSpeed > 0.0f; }, [](const EnemyStats& s) { return Number(s.bulletSpeed); }},
        {{BatMelee}, "hitRadius", "a hit radius above 0", [](const EnemyStats& s) { return s.hitRadius > 0.0f; },
         [](const EnemyStats& s) { return Number(s.hitRadius); }},
        {{Demo}, "explosionRadius", "an explosion radius above 0",
         [](const EnemyStats& s) { return s.explosionRadius > 0.0f; }, [](const EnemyStats& s) { return Number(s.explosionRadius); }},
        {{Sniper, BossSniper}, "redAimingDuration", "an aim (yellowAimingDuration + redAimingDuration) above 0 s",
         [](const EnemyStats& s) { return s.yellowAimingDuration + s.redAimingDuration > 0.0f; },
         [](const EnemyStats& s) { return Number(s.yellowAimingDuration + s.redAimingDuration); }},
        {{Grenader}, "grenadeTemplate", "the grenade's object template",
         [](const EnemyStats& s) { return !s.grenadeTemplate.empty(); }, [](const EnemyStats& s) { return Text(s.grenadeTemplate); }},
        {{Grenader}, "eliteGrenadeTemplate", "the elite grenade's object template",
         [](const EnemyStats& s) { return !s.eliteGrenadeTemplate.empty(); },
         [](const EnemyStats& s) { return Text(s.eliteGrenadeTemplate); }},
        {{Grenader}, "grenadeExplosionRadius", "a grenade blast radius above 0",
         [](const EnemyStats& s) { return s.grenadeExplosionRadius > 0.0f; },
         [](const EnemyStats& s) { return Number(s.grenadeExplosionRadius); }},
        {{Shotguner}, "bulletsCount", "at least one bullet per volley",
         [](const EnemyStats& s) { return s.bulletsCount.firstValue >= 1; },
         [](const EnemyStats& s) { return std::to_string(s.bulletsCount.firstValue); }},
        {{BossBomber}, "bombTemplate", "the bomb's object template",
         [](const EnemyStats& s) { return !s.bombTemplate.empty(); }, [](const EnemyStats& s) { return Text(s.bombTemplate); }},
        {{BossBomber}, "shotsPerAttempt", "at least one bomb per volley",
         [](const EnemyStats& s) { return s.shotsPerAttempt >= 1; },
         [](const EnemyStats& s) { return std::to_string(s.shotsPerAttempt); }},
        {{BossBomber}, "attackDistanceMax", "a shooting band with attackDistanceMin < attackDistanceMax",
         [](const EnemyStats& s) { return s.attackDistanceMin < s.attackDistanceMax; },
         [](const EnemyStats& s) { return fmt::format("{}..{}", s.attackDistanceMin, s.attackDistanceMax); }},
        {{BossBomber}, "kickDistance", "a kick distance above 0", [](const EnemyStats& s) { return s.kickDistance > 0.0f; },
         [](const EnemyStats& s) { return Number(s.kickDistance); }},
        {{BossBomber}, "hitCooldown", "a kick and volley time above 0 s",
         [](const EnemyStats& s) { return s.hitCooldown > 0.0f; }, [](const EnemyStats& s) { return Number(s.hitCooldown); }},
        {{BossBomber}, "bombDamageMax", "bomb damage with bombDamageMin <= bombDamageMax",
         [](const EnemyStats& s) { return s.bombDamageMin <= s.bombDamageMax; },
         [](const EnemyStats& s) { return fmt::format("{}..{}", s.bombDamageMin, s.bombDamageMax); }},
        {{BossBomber}, "bombExplosionRadius", "a bomb blast radius above 0",
         [](const EnemyStats& s) { return s.bombExplosionRadius > 0.0f; },
         [](const EnemyStats& s) { return Number(s.bombExplosionRadius); }},
        {{BossSniper}, "laserSegments", "at least one laser segment",
         [](const EnemyStats& s) { return s.laserSegments >= 1; }, [](const EnemyStats& s) { return std::to_string(s.laserSegments); }},
        // The fleeing state runs to points beyond the attack distance and gives up fleeing there.
        {{Pistol, Sniper, Rifle, Cowboy, Grenader}, "fleeDistance", "a flee distance below attackDistance",
         [](const EnemyStats& s) { return s.fleeDistance < s.attackDistance; },
         [](const EnemyStats& s) { return fmt::format("{} (attackDistance {})", s.fleeDistance, s.attackDistance); }},
    };
    return needs;
}

bool Contains(const std::vector<EnemyType>& types, EnemyType type) {
    for (const EnemyType t : types) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

void EnemyContent::Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                        std::vector<std::string>& checked, const Engine::TemplateLibrary* templates) {
    Clear();
    enemies = LoadFile<EnemiesDatabase>(content, EnemiesFile, errors, checked);
    balance = LoadFile<BalanceSettings>(content, DifficultyFile, errors, checked);
    // The two files are independent: if one could not be loaded, the other is still checked and
    // kept.
    if (enemies) {
        for (const ContentError& e : Check(*enemies, templates)) errors.push_back(e.Message());
    }
    if (balance) {
        for (const ContentError& e : Check(*balance)) errors.push_back(e.Message());
    }
}

// The row loop reports repeated types, bad stats and unknown templates while it collects the types
// seen; the last loop uses that set to report types without a row. An empty database therefore
// gives one problem per listed enemy type.
std::vector<ContentError> EnemyContent::Check(const EnemiesDatabase& database, const Engine::TemplateLibrary* templates) {
    std::vector<ContentError> found;
    std::set<EnemyType> types;
    for (size_t i = 0; i < database.enemies.size(); ++i) {
        const EnemyData& row = database.enemies[i];
        const std::string path = fmt::format("/enemies/{}", i);
        // A repeated type is reported at the later row. That row is not skipped, so its stats are
        // checked as well.
        if (!types.insert(row.enemyType).second) {
            found.push_back(Rule(EnemiesFile, path + "/enemyType", "an enemy type listed once", EnumName(row.enemyType)));
        }
        const EnemyStats& stats = row.stats;
        // Only the middle counts: -5..5 has its middle at 0 and is reported, while 0..10 passes
        // although it starts at 0.
        if (stats.damage.Lerp(0.5f) <= 0) {
            found.push_back(Rule(EnemiesFile, path + "/stats/damage", "a damage range whose middle is above 0",
                                 fmt::format("{}..{}", stats.damage.firstValue, stats.damage.secondValue)));
        }
        for (const Need& need : Needs()) {
            // Example: a Sniper in row 2 with fleeDistance and attackDistance both 8.5 fails the
            // strict comparison. It is reported at /enemies/2/stats/fleeDistance with "8.5
            // (attackDistance 8.5)" as the value found.
            if (!Contains(need.types, row.enemyType) || need.holds(stats)) continue;
            found.push_back(Rule(EnemiesFile, fmt::format("{}/stats/{}", path, need.field),
                                 need.expected + std::string(" for ") + EnumName(row.enemyType), need.got(stats)));
        }
        if (templates == nullptr) continue;
        // Pairs each field's path below the row with a pointer to the row's own string, so no name
        // is copied.
        const std::pair<const char*, const std::string*> named[] = {
            {"enemyTemplate", &row.enemyTemplate.Name},          {"stats/bulletTemplate", &stats.bulletTemplate},
            {"stats/grenadeTemplate", &stats.grenadeTemplate},    {"stats/eliteGrenadeTemplate", &stats.eliteGrenadeTemplate},
            {"stats/bombTemplate", &stats.bombTemplate},
        };
        for (const auto& [field, name] : named) {
            // An empty name passes here because many kinds have no bullet, grenade or bomb; where
            // one of those is required, Needs has already reported the gap.
            if (name->empty() || templates->Has(*name)) continue;
            found.push_back(Rule(EnemiesFile, fmt::format("{}/{}", path, field), "the name of an object template", Text(*name)));
        }
    }
    for (const auto& entry : Engine::EnumNames<EnemyType>::Entries) {
        if (types.contains(entry.Value)) continue;
        found.push_back(Rule(EnemiesFile, "/enemies", "a row for the enemy type " + std::string(entry.Name), "none"));
    }
    return found;
}

// One set serves both rules: it finds repeated presets during the loop and shows afterwards which
// difficulties have none. A repeated preset is reported at its own index, a missing one at the
// whole list.
std::vector<ContentError> EnemyContent::Check(const BalanceSettings& settings) {
    std::vector<ContentError> found;
    std::set<Difficulty> presets;
    for (size_t i = 0; i < settings.difficultyPresets.size(); ++i) {
        const Difficulty difficulty = settings.difficultyPresets[i].difficulty;
        if (!presets.insert(difficulty).second) {
            found.push_back(Rule(DifficultyFile, fmt::format("/difficultyPresets/{}/difficulty", i),
                                 "a difficulty with one preset", EnumName(difficulty)));
        }
    }
    for (const auto& entry : Engine::EnumNames<Difficulty>::Entries) {
        if (presets.contains(entry.Value)) continue;
        found.push_back(Rule(DifficultyFile, "/difficultyPresets", "a preset for " + std::string(entry.Name), "none"));
    }
    return found;
}

// Destroys both objects, so pointers obtained from Enemies() or Balance() must not be used after
// this or after a new Load.
void EnemyContent::Clear() {
    enemies.reset();
    balance.reset();
}

}  // namespace Kelvarin::Strandfire
