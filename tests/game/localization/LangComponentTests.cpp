/*
 * Tests the components that write translated text into a Text on the same object, and the lookup
 * of month names. A test starts a language manager on the fixture tables, builds an object that is
 * still inactive, sets the label's key and then activates it, which is when the label looks up its
 * text. Later starts or language changes reach a label only when it is enabled again or refreshed
 * by hand. The cases also cover keys without a translation, objects without a Text, and labels
 * created from templates.
 */
#include "game/localization/ForPlatform.h"
#include "game/localization/Lang.h"
#include "game/localization/LangComponentTypes.h"
#include "game/localization/MonthMutiLang.h"
#include "game/localization/TowLang.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/game/localization/LanguageTestSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Game::Language::ForPlatform;
using Game::Language::Lang;
using Game::Language::MonthMutiLang;
using Game::Language::MultiLanguageManager;
using Game::Language::SystemLanguage;
using Game::Language::TowLang;
using LanguageTest::Device;

namespace {

// Adds a runtime to the language fixture, so each test gets fresh objects, and the references from
// LabelObject stay usable until the test ends.
class LabelTest : public LanguageTest::ManagerTest {
protected:
    // An inactive object with a Text showing `designerText`; the test adds its label and
    // activates it, as a template does.
    Engine::GameObject& LabelObject(const std::string& designerText) {
        Engine::GameObject& object = runtime.CreateObject("Label");
        // Switched off before any component is added: on an active object a label could wake
        // before the test has set its key.
        object.SetActive(false);
        object.AddComponent<Engine::Text>().text = designerText;
        return object;
    }
    // The object must have a Text, as the pointer is used without a check.
    static std::string Shown(const Engine::GameObject& object) { return object.GetComponent<Engine::Text>()->text; }

    Engine::Runtime runtime;
};

}  // namespace

TEST_F(LabelTest, LabelsShowTheirTextsWhenTheyBecomeActive) {
    // The device reports Hindi, but the language name passed with it selects the Swahili table,
    // which is why Swahili words are expected below.
    Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);

    Engine::GameObject& lang = LabelObject("LEVEL");
    lang.AddComponent<Lang>().Key = "LEVEL";
    Engine::GameObject& tow = LabelObject("designer");
    TowLang& towLabel = tow.AddComponent<TowLang>();
    // The shown text is Pre, the translation and Shuffle joined together: "* " + "Bora" + ":"
    // gives "* Bora:". The designer's text is replaced completely.
    towLabel.Key = "Best";
    towLabel.Pre = "* ";
    towLabel.Shuffle = ":";
    Engine::GameObject& platform = LabelObject("designer");
    platform.AddComponent<ForPlatform>();

    // Activation comes last, once the keys are set, because that is when the labels read them.
    for (Engine::GameObject* object : {&lang, &tow, &platform}) object->SetActive(true);
    EXPECT_EQ(Shown(lang), "KIWANGO");
    EXPECT_EQ(Shown(tow), "* Bora:");
    EXPECT_EQ(Shown(platform), "kwa Android");
}

TEST_F(LabelTest, MissingKeysKeepTheDesignerTextOnlyForLang) {
    Start(Device(SystemLanguage::English), fixtures);
    Engine::LogCapture log;

    Engine::GameObject& lang = LabelObject("Designer words");
    lang.AddComponent<Lang>().Key = "Untranslated";
    Engine::GameObject& tow = LabelObject("designer");
    TowLang& towLabel = tow.AddComponent<TowLang>();
    towLabel.Key = "Also untranslated";
    towLabel.Pre = "<";
    towLabel.Shuffle = ">";
    lang.SetActive(true);
    tow.SetActive(true);

    EXPECT_EQ(Shown(lang), "Designer words");
    // A missing translation counts as empty text here, so only "<" and ">" remain and the word
    // "designer" is gone. Lang, in contrast, leaves its Text as it was.
    EXPECT_EQ(Shown(tow), "<>");
    EXPECT_TRUE(log.Contains("Cannot Find Untranslated MultiLanguage Text"));
    EXPECT_TRUE(log.Contains("Cannot Find Also untranslated MultiLanguage Text"));
}

TEST_F(LabelTest, ReEnabledLabelsShowTheLanguageLoadedSince) {
    Start(Device(SystemLanguage::English), fixtures);
    Engine::GameObject& lang = LabelObject("LEVEL");
    lang.AddComponent<Lang>().Key = "LEVEL";
    Engine::GameObject& platform = LabelObject("");
    platform.AddComponent<ForPlatform>();
    lang.SetActive(true);
    platform.SetActive(true);
    ASSERT_EQ(Shown(lang), "LEVEL");
    ASSERT_EQ(Shown(platform), "for Android");

    // The language is picked at start-up; a new instance stands for the next start.
    lang.SetActive(false);
    // Both objects are inactive while the language changes, so the next checks can tell a change
    // made by the new start from one made by activation.
    platform.SetActive(false);
    Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    EXPECT_EQ(Shown(lang), "LEVEL") << "an inactive label is not touched";
    lang.SetActive(true);
    platform.SetActive(true);
    // The labels existed before the second start, so they must ask for the current manager each
    // time they wake and not hold on to the first one.
    EXPECT_EQ(Shown(lang), "KIWANGO");
    EXPECT_EQ(Shown(platform), "kwa Android");

    // Switching the label itself off and on refreshes it too.
    Start(Device(SystemLanguage::English), fixtures);
    Lang* label = lang.GetComponent<Lang>();
    // The object stays active here; only the component is toggled, so enabling the label alone has
    // to trigger the lookup.
    label->SetEnabled(false);
    label->SetEnabled(true);
    EXPECT_EQ(Shown(lang), "LEVEL");
}

TEST_F(LabelTest, ALabelWithoutTextLogsOnceAndDoesNothing) {
    Start(Device(SystemLanguage::English), fixtures);
    Engine::LogCapture log;
    Engine::GameObject& object = runtime.CreateObject("Bare");
    object.SetActive(false);
    object.AddComponent<Lang>().Key = "LEVEL";
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    // The object was activated twice, yet the line appears once: the label must remember that it
    // has already complained.
    EXPECT_EQ(log.Count("[Language]: Lang on 'Bare' has no Text on its object; it shows nothing"), 1);
}

TEST_F(LabelTest, TemplateLabelsAreLocalizedWhenInstantiated) {
    Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    Engine::ComponentRegistry registry;
    // The templates below use Text, so the test supplies a reader for it that knows only the
    // "text" field and leaves it empty when absent.
    registry.Register<Engine::Text>("Text", [](Engine::Text& text, Engine::ComponentFields& fields) {
        text.text = fields.Optional<std::string>("text", "");
    });
    Game::Language::LangComponentTypes::Register(registry);
    Engine::TemplateLibrary templates(registry);
    const auto document = nlohmann::json::parse(R"({"templates": [{
        "name": "Panel",
        "children": [
            {"name": "Caption", "components": [{"type": "Text", "text": "LEVEL"}, {"type": "Lang", "key": "LEVEL"}]},
            {"name": "Record", "components": [{"type": "Text"}, {"type": "TowLang", "key": "Best", "pre": "[", "shuffle": "]"}]},
            {"name": "Store", "components": [{"type": "ForPlatform"}, {"type": "Text"}]}
        ]}, {
        "name": "Broken", "components": [{"type": "Text"}, {"type": "Lang"}]
    }]})");
    // Add accepts the whole document although "Broken" has a Lang without a key; that error only
    // shows when the template is validated.
    ASSERT_TRUE(templates.Add(document, "Panel.json").empty());
    EXPECT_TRUE(templates.Validate("Panel").empty());
    EXPECT_FALSE(templates.Validate("Broken").empty()) << "a Lang without a key is a content error";

    Engine::GameObject* panel = templates.Instantiate(runtime, "Panel", nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    const auto child = [&](const char* name) -> const Engine::GameObject& {
        for (Engine::Transform* t : panel->GetTransform().Children()) {
            if (t->GetGameObject().Name() == name) return t->GetGameObject();
        }
        ADD_FAILURE() << name;
        return *panel;
    };
    EXPECT_EQ(Shown(child("Caption")), "KIWANGO");
    // "[" + "Bora" + "]": the pre and shuffle fields of the template arrive in the component
    // before the label looks up its text.
    EXPECT_EQ(Shown(child("Record")), "[Bora]");
    // Its Text comes after it on the object and is still found: the whole tree exists first.
    EXPECT_EQ(Shown(child("Store")), "kwa Android");
}

TEST_F(LabelTest, MonthsAreLookedUpByTheirEnglishNames) {
    Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    Engine::LogCapture log;
    EXPECT_EQ(MonthMutiLang::GetMonthLang(1), "Januari");
    EXPECT_EQ(MonthMutiLang::GetMonthLang(12), "December");  // untranslated: the English name
    EXPECT_TRUE(log.Contains("Cannot Find December MultiLanguage Text"));
    // Months count from 1, so 0 and 13 lie just outside the range on either side; both give an
    // empty string and not a neighbouring month.
    EXPECT_EQ(MonthMutiLang::GetMonthLang(0), "");
    EXPECT_EQ(MonthMutiLang::GetMonthLang(13), "");
    EXPECT_TRUE(log.Contains("[Language]: month 13 is not 1-12"));
    // The list itself counts from 0, so month 6 is at index 5.
    EXPECT_EQ(MonthMutiLang::m_List[5], "June");
}

TEST_F(LabelTest, ARefreshAfterAnotherPickShowsTheNewLanguageOrTheDesignerTextNeverTheOldLanguage) {
    // The reference is kept because this test changes the language on the running manager and does
    // not start a new one.
    MultiLanguageManager& manager = Start(Device(SystemLanguage::Hindi, "Swahili"), fixtures);
    Engine::GameObject& level = LabelObject("LEVEL");
    level.AddComponent<Lang>().Key = "LEVEL";
    Engine::GameObject& best = LabelObject("Designer best");
    best.AddComponent<Lang>().Key = "Best";
    level.SetActive(true);
    best.SetActive(true);
    EXPECT_EQ(Shown(best), "Bora");

    // Hindi has "LEVEL" but no "Best": the designer's words come back, not the Swahili ones.
    ASSERT_TRUE(manager.SetLanguage("Hindi"));
    // The objects stay active, so no wake-up would update them and Refresh is called directly. By
    // now the Text of best holds "Bora", so the label must have kept the designer's words apart
    // from what it shows in order to restore them.
    for (Engine::GameObject* object : {&level, &best}) object->GetComponent<Lang>()->Refresh();
    EXPECT_EQ(Shown(level), "स्तर");
    EXPECT_EQ(Shown(best), "Designer best");

    // A label that never woke (its object is inactive) is refreshed all the same.
    Engine::GameObject& sleeping = LabelObject("LEVEL");
    Lang& sleepingLabel = sleeping.AddComponent<Lang>();
    sleepingLabel.Key = "LEVEL";
    // Refresh cannot rely on anything a label sets up when it wakes: this object has been inactive
    // since before the label was added.
    sleepingLabel.Refresh();
    EXPECT_EQ(Shown(sleeping), "स्तर");
}
