#pragma once
// The wallet's and the experience's content: the currencies (data/Settings/Currencies.json) and
// the experience table (data/Settings/Experience.json), loaded and checked at start-up and kept
// here for the controllers, which take them when no database was set on them.
//
// Rules checked beyond the file shapes: the currencies hold Coin, each type once, each model an
// object template (when templates are given); the experience table has at least one level, level
// 1 needs 0 points and every later level needs more than the one before.
#include "engine/content/ContentError.h"
#include "game/persistence/CurrenciesDatabase.h"
#include "game/persistence/ExperienceDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
class TemplateLibrary;
}  // namespace Engine

namespace Kelvarin {

class EconomyDatabases final {
public:
    static constexpr std::string_view CurrenciesFile = "Settings/Currencies.json";
    static constexpr std::string_view ExperienceFile = "Settings/Experience.json";

    EconomyDatabases() = delete;

    // Reads and checks both files (model templates against the content's loaded templates),
    // keeps what was read (replacing an earlier load), appends one line per problem to `errors`
    // and the files read to `checked`.
    static void Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                     std::vector<std::string>& checked);
    // The rules above; `templates` may be null (no template check).
    [[nodiscard]] static std::vector<Engine::ContentError> Check(const CurrenciesDatabase& currencies,
                                                                 const ExperienceDatabase& experience,
                                                                 const Engine::TemplateLibrary* templates);

    // Null before a load (or when that file failed).
    [[nodiscard]] static CurrenciesDatabase* Currencies() { return currencies.get(); }
    [[nodiscard]] static ExperienceDatabase* Experience() { return experience.get(); }
    static void Clear();

private:
    static inline std::unique_ptr<CurrenciesDatabase> currencies;
    static inline std::unique_ptr<ExperienceDatabase> experience;
};

}  // namespace Kelvarin
