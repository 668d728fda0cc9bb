// The shipped game on phones set to other languages: the main menu shows the words of the
// device language's table, right-to-left languages are known as such, and a language the game
// has no table for shows English.
#include "tests/scenarios/GameScenario.h"

#include "engine/ui/Text.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

#include <nlohmann/json.hpp>

namespace {

using Game::Language::MultiLanguageManager;

// Texts on objects that are not active in the hierarchy are left out, so a word that sits only on
// a hidden page cannot satisfy a check.
std::vector<std::string> ShownTexts(Engine::Runtime& runtime) {
    std::vector<std::string> texts;
    for (const Engine::Text* text : runtime.FindObjectsOfType<Engine::Text>()) {
        if (text->GetGameObject().ActiveInHierarchy()) texts.push_back(text->text);
    }
    return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The expected words come from the shipped table itself, so a changed translation needs no change
// here. A missing file or key throws and fails the test.
std::string ShippedText(const std::string& code, const std::string& key) {
    std::ifstream in(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Lang" / code / "content.json");
    return nlohmann::json::parse(in).at(key).get<std::string>();
}

}  // namespace

TEST(DeviceLanguageScenario, TheMainMenuSpeaksTheDeviceLanguage) {
    // The code is both what the language manager must report and the folder under Lang, and it
    // need not match the locale: fi-FI leads to "fu", hi-IN to "Hindi".
    struct Row {
        const char* locale;
        const char* code;
        bool rightToLeft;
    };
    const Row rows[] = {
        {"de-DE", "de", false}, {"fi-FI", "fu", false}, {"ar-EG", "ar", true}, {"zh-TW", "zh-Hant-HK", false},
        {"hi-IN", "Hindi", false}, {"eu-ES", "en", false},  // Basque: no table, English
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        Scenario::DataFolder data;
        const std::string locale = row.locale;
        // The inner lambda keeps its own copy of the locale, so the callback can still be asked
        // after the outer one has returned.
        Scenario::Launch game(data.path, false, {}, STRANDFIRE_DATA_DIR,
                              [locale](Kelvarin::GameBootOptions& o) { o.DeviceLocale = [locale] { return locale; }; });
        ASSERT_TRUE(game.RunUntil(
            [] {
                auto* pages = Kelvarin::UIController::TryInstance();
                return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
            },
            10.0f));
        const MultiLanguageManager& languages = MultiLanguageManager::Instance();
        EXPECT_EQ(languages.MLang(), row.code);
        EXPECT_EQ(languages.IsRightToLeft(), row.rightToLeft);
        const std::vector<std::string> shown = ShownTexts(*game.runtime);
        for (const char* key : {"CLASSIC", "ENDLESS"}) {
            EXPECT_TRUE(Shows(shown, ShippedText(row.code, key))) << key << " as " << ShippedText(row.code, key);
            // The keys double as the English words, so finding a bare key in another language
            // means an untranslated text. The Basque row expects English and skips this.
            if (std::string(row.code) != "en") {
                EXPECT_FALSE(Shows(shown, key)) << key << " is shown in English";
            }
        }
    }
}
