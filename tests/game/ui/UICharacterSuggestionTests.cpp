/*
 * Tests the page that shows how close the player is to the next character. Two static helpers turn
 * experience into fractions and fractions into percent text; the page tests pass such fractions to
 * SetData, show the page and follow its timeline. The panel grows first, then the bar and the
 * locked picture move together, and at the end the page either stays in its progress look or
 * changes to the unlocked one. Continue becomes usable after that and leads to the close link,
 * which writes to the journal.
 */
#include "game/ui/UICharacterSuggestion.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterData.h"
#include "tests/game/ui/EndScreensTestWorld.h"

#include <cmath>

namespace {

using namespace EndScreensTest;
using Kelvarin::UICharacterSuggestion;
using Kelvarin::UIGamepadButtonTag;

class SuggestionTest : public EndScreensWorld {
public:
    // Null until Build loads the page, so each page test calls Build first.
    UICharacterSuggestion* page = nullptr;

    SuggestionTest() {
        UICharacterSuggestion::Links().OnCharacterSugessionClosed = [this] { Note("OnCharacterSugessionClosed"); };
    }
    void Build() { page = LoadPage<UICharacterSuggestion>("CharacterSuggestion.json"); }
    // The data has to be set before the page is shown, since showing it starts the animation from
    // these values. The Game tag is switched on in between so that finding it off afterwards
    // proves the page did that.
    void Suggest(float last, float current) {
        page->SetData(last, current, "hero_preview", "hero_locked");
        Kelvarin::UIGamepadButton::EnableTag(UIGamepadButtonTag::Game);
        controller->ShowPage<UICharacterSuggestion>();
    }
    [[nodiscard]] static bool Active(const Engine::GameObject* object) { return object->ActiveSelf(); }
};

}  // namespace

TEST(CharacterSuggestionProgressions, FractionsOfTheWayBetweenTheTwoCharactersAndNoneWhenTheyNeedTheSameExperience) {
    struct Case {
        int a, b, c, xp;
        std::optional<std::pair<float, float>> expected;
    };
    // The fractions are (c - a) / (b - a) and (c + xp - a) / (b - a). For 100, 300, 150, 50 that
    // is 50 / 200 = 0.25 and 100 / 200 = 0.5. The result is not capped at 1.
    const Case cases[] = {
        {100, 300, 150, 50, std::pair{0.25f, 0.5f}},
        {100, 300, 100, 0, std::pair{0.0f, 0.0f}},
        {100, 300, 250, 100, std::pair{0.75f, 1.25f}},  // the level's experience passes the next character
        {0, 40, 40, 0, std::pair{1.0f, 1.0f}},
        {200, 200, 250, 30, std::nullopt},  // same level: nothing to divide by, no suggestion
        {0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = UICharacterSuggestion::Progressions(c.a, c.b, c.c, c.xp);
        // Must be fatal: the lines below dereference both optionals, which is valid only if they
        // agree on having a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.a << " " << c.b;
        if (!got) continue;
        EXPECT_FLOAT_EQ(got->lastProgression, c.expected->first) << c.a << " " << c.b << " " << c.c;
        EXPECT_FLOAT_EQ(got->currentProgression, c.expected->second) << c.a << " " << c.b << " " << c.c;
        EXPECT_TRUE(std::isfinite(got->currentProgression));
    }
}

TEST(CharacterSuggestionPercent, WholePercentTruncated) {
    struct Case {
        float progression;
        const char* text;
    };
    // As a float 0.29 lies just under 0.29, so multiplying it in double precision and truncating
    // would print 28%. The 0.735 case shows that 73.5 is cut, not rounded.
    const Case cases[] = {{0.0f, "0%"}, {0.29f, "29%"}, {0.735f, "73%"}, {0.999f, "99%"}, {1.0f, "100%"}, {1.25f, "125%"}};
    for (const Case& c : cases) EXPECT_EQ(UICharacterSuggestion::PercentText(c.progression), c.text) << c.progression;
}

TEST_F(SuggestionTest, TheBarAndThePictureMoveFromTheLastToTheCurrentProgression) {
    Build();
    Suggest(0.25f, 0.5f);
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Shown);
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::Game));
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::CharacterSuggestion)) << "live only once the animation is done";
    EXPECT_TRUE(Active(page->NextCharacterText()));
    EXPECT_FALSE(Active(page->CharacterUnlockedText()));
    EXPECT_FALSE(Active(page->ContinueText()));
    EXPECT_TRUE(Active(page->FillbarObject()));
    EXPECT_EQ(page->CharacterImage()->sprite, "hero_preview");
    EXPECT_EQ(page->CharacterFillImage()->sprite, "hero_locked");
    // The locked picture covers what is still missing, 1 - 0.25 = 0.75, and shrinks as the bar
    // grows. The percent text does not count up; it shows the final 50% from the start.
    EXPECT_FLOAT_EQ(page->CharacterFillImage()->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(page->FillbarImage()->fillAmount, 0.25f);
    EXPECT_EQ(page->PersentageText()->text, "50%");
    EXPECT_FLOAT_EQ(page->PanelRectTransform()->SizeDelta().y, UICharacterSuggestion::PanelClosedHeight);

    RunSeconds(0.45f);
    EXPECT_NEAR(page->PanelRectTransform()->SizeDelta().y, UICharacterSuggestion::PanelOpenHeight, 0.5f);
    EXPECT_LT(page->FillbarImage()->fillAmount, 0.5f) << "the bar moves after the panel has grown";
    // Now 1.1 s after the show, when the bar has arrived and the page accepts input.
    RunSeconds(0.65f);
    EXPECT_NEAR(page->FillbarImage()->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(page->CharacterFillImage()->fillAmount, 0.5f, 1e-4f);
    EXPECT_TRUE(Active(page->ContinueText()));
    EXPECT_TRUE(Active(page->NextCharacterText())) << "not reached: no unlocked look";
    EXPECT_FALSE(Active(page->LightBeam()));
    EXPECT_TRUE(TagLive(UIGamepadButtonTag::CharacterSuggestion));
}

TEST_F(SuggestionTest, ReachingTheNextCharacterShowsTheUnlockedLookWithTheLightBeam) {
    Build();
    // A current progression of 1 or more means the character is reached. At 1.25 the locked
    // picture stops at 0, while the text keeps the uncapped 125%.
    Suggest(0.75f, 1.25f);
    RunSeconds(1.1f);
    EXPECT_FALSE(Active(page->NextCharacterText()));
    EXPECT_FALSE(Active(page->FillbarObject()));
    EXPECT_TRUE(Active(page->CharacterUnlockedText()));
    EXPECT_TRUE(Active(page->UnlockedTextObject()));
    ASSERT_TRUE(Active(page->LightBeam()));
    EXPECT_LT(page->LightBeam()->GetTransform().LocalScale().x, 1.0f) << "the beam pops in over 0.3 s";
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(page->LightBeam()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(page->CharacterFillImage()->fillAmount, 0.0f) << "nothing locked is left";
    EXPECT_EQ(page->PersentageText()->text, "125%");
}

TEST_F(SuggestionTest, ContinueHidesThePageAndTheGameControllerGoesOn) {
    Build();
    Suggest(0.1f, 0.2f);
    RunSeconds(1.2f);
    const int sounds = ButtonSounds();
    ASSERT_TRUE(page->GetContinueButton()->Click());
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    // No frame has run since the click, so this page hides at once, without a closing animation.
    EXPECT_EQ(page->State(), Kelvarin::UIPageState::Hidden);
    EXPECT_EQ(journal, (Strings{"OnCharacterSugessionClosed"}));
    EXPECT_FALSE(TagLive(UIGamepadButtonTag::CharacterSuggestion));
}

TEST_F(SuggestionTest, TheCharacterShowsItsLastStage) {
    Build();
    using namespace Kelvarin::Strandfire;
    // Two stages with different sprites make it visible which one SetData picks; the page must use
    // the back of the list.
    const Character hero(CharacterType::Character_03, "Hero", 5,
                         {{"first_preview", "first_locked", "", {}}, {"last_preview", "last_locked", "", {}}}, {});
    page->SetData(0.0f, 0.5f, hero);
    controller->ShowPage<UICharacterSuggestion>();
    EXPECT_EQ(page->CharacterImage()->sprite, "last_preview");
    EXPECT_EQ(page->CharacterFillImage()->sprite, "last_locked");
}
