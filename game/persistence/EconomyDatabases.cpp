/*
 * Loads the currencies and the experience table, keeps them class-wide and turns broken content
 * rules into error lines. Load replaces both databases and passes them to Check, which changes
 * neither and returns its findings, so it can also run on databases held elsewhere. A broken rule
 * unloads nothing: the accessors still hand out what was read.
 */
#include "game/persistence/EconomyDatabases.h"

#include "engine/content/ContentLibrary.h"
#include "game/core/DatabaseFiles.h"

#include <fmt/format.h>

#include <set>

namespace Kelvarin {

using DatabaseFiles::LoadFile;
using DatabaseFiles::Rule;

void EconomyDatabases::Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                            std::vector<std::string>& checked) {
    // This frees the earlier databases, so pointers taken from Currencies() or Experience() before
    // the call become invalid.
    Clear();
    currencies = LoadFile<CurrenciesDatabase>(content, CurrenciesFile, errors, checked);
    experience = LoadFile<ExperienceDatabase>(content, ExperienceFile, errors, checked);
    // Check needs both tables; when one fails to load, the other is kept but its rules are not
    // checked.
    if (!currencies || !experience) return;
    for (const Engine::ContentError& e : Check(*currencies, *experience, &content.Templates())) {
        errors.push_back(e.Message());
    }
}

std::vector<Engine::ContentError> EconomyDatabases::Check(const CurrenciesDatabase& currencyDb,
                                                          const ExperienceDatabase& experienceDb,
                                                          const Engine::TemplateLibrary* templates) {
    std::vector<Engine::ContentError> found;
    std::set<LevelSystem::CurrencyType> types;
    const auto& list = currencyDb.currencies;
    for (size_t i = 0; i < list.size(); ++i) {
        const Currency& currency = list[i];
        // insert reports false for a type already seen, so the first entry passes and each repeat
        // is an error: three Coins give two.
        if (!types.insert(currency.currencyType).second) {
            found.push_back(Rule(CurrenciesFile, fmt::format("/currencies/{}/currencyType", i),
                                 "a currency type listed once", std::string(LevelSystem::EnumName(currency.currencyType))));
        }
        if (templates != nullptr && !templates->Has(currency.model)) {
            found.push_back(Rule(CurrenciesFile, fmt::format("/currencies/{}/model", i), "an object template name",
                                 fmt::format("\"{}\" (no such template)", currency.model)));
        }
    }
    if (!types.contains(LevelSystem::CurrencyType::Coin)) {
        found.push_back(Rule(CurrenciesFile, "/currencies", "a Coin currency", "none"));
    }

    const auto& levels = experienceDb.experienceData;
    // The empty case is tested first because front() on an empty vector is undefined.
    if (levels.empty()) {
        found.push_back(Rule(ExperienceFile, "/experienceData", "at least one level", "an empty table"));
    } else if (levels.front().experienceRequired != 0) {
        found.push_back(Rule(ExperienceFile, "/experienceData/0/experienceRequired", "0 (level 1 needs no points)",
                             std::to_string(levels.front().experienceRequired)));
    }
    // Index i holds level i + 1, so the message names the level before it as i. Requirements 0,
    // 100, 100 fail at index 2 with "more than level 2 needs (100)".
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].experienceRequired <= levels[i - 1].experienceRequired) {
            found.push_back(Rule(ExperienceFile, fmt::format("/experienceData/{}/experienceRequired", i),
                                 fmt::format("more than level {} needs ({})", i, levels[i - 1].experienceRequired),
                                 std::to_string(levels[i].experienceRequired)));
        }
    }
    return found;
}

void EconomyDatabases::Clear() {
    currencies.reset();
    experience.reset();
}

}  // namespace Kelvarin
