/*
 * Checks how a tree of canvases, images and texts is turned into a flat list of quads and texts to
 * draw. Each test builds a small scene, calls BuildDrawList and compares the entries with values
 * worked out by hand. Quads and texts sit in separate arrays, and the order array says in which
 * sequence to draw them. Layout positions count from the canvas centre with y up, while the list
 * uses pixels with y down. On the pixel canvas that centre is (640, 360), so an image at (0, 200)
 * is centred on (640, 160).
 */
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestScene.h"

#include <string>

using namespace Engine;

namespace {

// Gives each test a fresh canvas and an empty list, on top of the scene helpers it inherits.
class DrawList : public UiTest::UiScene {
protected:
    Canvas* canvas = nullptr;
    UiDrawList list;
    void SetUp() override { canvas = &MakePixelCanvas(); }
    // Finds the first quad with this sprite, or null if there is none, so sprite names must be
    // unique within a test. The pointer leads into list.quads and should not be kept across
    // another BuildDrawList.
    const UiQuad* QuadWithSprite(const std::string& sprite) {
        for (const UiQuad& q : list.quads) {
            if (q.sprite == sprite) return &q;
        }
        return nullptr;
    }
};

TEST_F(DrawList, FilledImagesCarryTheirFill) {
    struct Case {
        const char* sprite;
        ImageType type;
        UiFillMethod method;
        float amount;
        int origin;
        bool clockwise;
        // The last two fields hold what the list is expected to contain; those before them are set
        // on the image.
        UiFillMethod drawnMethod;
        float drawnAmount;
    };
    // Amounts outside 0 to 1 are clamped: 1.5 is drawn as 1 and -0.5 as 0, which still yields a
    // quad. A Simple image ignores its fill settings and comes out as None with amount 1.
    const Case cases[] = {
        {"bar", ImageType::Filled, UiFillMethod::Horizontal, 0.25f, 0, true, UiFillMethod::Horizontal, 0.25f},
        {"ring", ImageType::Filled, UiFillMethod::Radial360, 0.6f, 2, false, UiFillMethod::Radial360, 0.6f},
        {"column", ImageType::Filled, UiFillMethod::Vertical, 1.5f, 1, true, UiFillMethod::Vertical, 1.0f},
        {"empty", ImageType::Filled, UiFillMethod::Horizontal, -0.5f, 1, true, UiFillMethod::Horizontal, 0.0f},
        {"plain", ImageType::Simple, UiFillMethod::Radial360, 0.3f, 0, true, UiFillMethod::None, 1.0f},
    };
    for (const Case& c : cases) {
        Image& image = MakeImage(canvas->GetTransform(), c.sprite, {0, 0}, {100, 20});
        image.sprite = c.sprite;
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
    }
    ui.BuildDrawList(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const UiQuad* q = QuadWithSprite(c.sprite);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->fill, c.drawnMethod);
        EXPECT_FLOAT_EQ(q->fillAmount, c.drawnAmount);
        // For an unfilled image the origin and direction have no effect on the expected result, so
        // they are left unchecked.
        if (c.type == ImageType::Filled) {
            EXPECT_EQ(q->fillOrigin, c.origin);
            EXPECT_EQ(q->fillClockwise, c.clockwise);
        }
        // A 100 x 20 box about (640, 360). The fill travels as separate fields, so even an amount
        // of 0.25 leaves the box at full size.
        EXPECT_EQ(q->min, Vector2(590, 350));
        EXPECT_EQ(q->max, Vector2(690, 370));
    }
}

TEST_F(DrawList, GroupAlphaMultipliesAndHiddenBranchesAreSkipped) {
    RectTransform& outer = MakeRect(canvas->GetTransform(), "Outer", {0, 0}, {400, 400});
    outer.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = MakeRect(outer.GetTransform(), "Inner", {0, 0}, {400, 400});
    inner.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    MakeImage(inner.GetTransform(), "Quarter", {0, 0}, {10, 10}, Color(1, 1, 1, 0.8f)).sprite = "quarter";
    RectTransform& fresh = MakeRect(inner.GetTransform(), "Fresh", {0, 0}, {10, 10});
    CanvasGroup& own = fresh.GetGameObject().AddComponent<CanvasGroup>();
    own.alpha = 0.9f;
    // Cuts the chain of groups here: the image below gets 0.9, not 0.9 * 0.25.
    own.ignoreParentGroups = true;
    MakeImage(fresh.GetTransform(), "Own", {0, 0}, {10, 10}).sprite = "own";
    RectTransform& faded = MakeRect(outer.GetTransform(), "Faded", {0, 0}, {10, 10});
    faded.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    MakeImage(faded.GetTransform(), "UnderFaded", {0, 0}, {10, 10}).sprite = "under-faded";
    MakeImage(outer.GetTransform(), "Off", {0, 0}, {10, 10}).GetGameObject().SetActive(false);
    MakeImage(outer.GetTransform(), "Clear", {0, 0}, {10, 10}, Color::Clear());
    Canvas& page = MakeRect(outer.GetTransform(), "HiddenPage", {0, 0}, {10, 10}).GetGameObject().AddComponent<Canvas>();
    // Disabling the nested Canvas component hides its whole branch although the object itself
    // stays active.
    page.SetEnabled(false);
    MakeImage(page.GetTransform(), "OnHiddenPage", {0, 0}, {10, 10}).sprite = "on-hidden-page";

    ui.BuildDrawList(list);
    // Four images must leave no quad: the one under a group of alpha 0, the inactive one, the one
    // with a clear colour and the one on the disabled page.
    ASSERT_EQ(list.quads.size(), 2u);
    // The image's own 0.8 times 0.5 from each of the two groups above it, 0.2 in all.
    EXPECT_FLOAT_EQ(QuadWithSprite("quarter")->color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(QuadWithSprite("own")->color.a, 0.9f);
    page.SetEnabled(true);
    ui.BuildDrawList(list);
    ASSERT_NE(QuadWithSprite("on-hidden-page"), nullptr);
    // Once enabled, the page draws under the outer group alone, so its opaque image gets 0.5.
    EXPECT_FLOAT_EQ(QuadWithSprite("on-hidden-page")->color.a, 0.5f);
}

TEST_F(DrawList, OrderFollowsCanvasSortOrderThenSiblingsWithTextsInterleaved) {
    // Created before the first canvas gets any children, yet drawn last, because the higher sort
    // order outranks everything on that canvas.
    Canvas& top = MakePixelCanvas("Top", 3);
    MakeImage(top.GetTransform(), "TopImage", {0, 0}, {10, 10}).sprite = "top";
    MakeImage(canvas->GetTransform(), "First", {0, 0}, {10, 10}).sprite = "first";
    RectTransform& label = MakeRect(canvas->GetTransform(), "Label", {0, 0}, {100, 30});
    label.GetGameObject().AddComponent<Text>().text = "Play";
    Image& last = MakeImage(canvas->GetTransform(), "Last", {0, 0}, {10, 10});
    last.sprite = "last";
    ui.BuildDrawList(list);
    auto sequence = [&] {
        std::string s;
        for (const UiDrawItem& item : list.order) {
            // The index counts within texts or within quads depending on isText, so the flag has
            // to be checked before looking up the entry.
            s += (item.isText ? list.texts[static_cast<size_t>(item.index)].text : list.quads[static_cast<size_t>(item.index)].sprite) + " ";
        }
        return s;
    };
    EXPECT_EQ(sequence(), "first Play last top ");
    // Changes the order in both ways at once: within a canvas by sibling position, and between
    // canvases by a sort order now below the other's.
    last.GetTransform().SetAsFirstSibling();
    top.sortOrder = -1;
    ui.BuildDrawList(list);
    EXPECT_EQ(sequence(), "top last first Play ");
}

TEST_F(DrawList, TextsCarryPixelSizeDirectionAndBestFit) {
    canvas->SetConstantScaleFactor(2.0f);
    struct Case {
        const char* name;
        const char* text;
        TextDirection direction;
        bool rightToLeft;
    };
    // With Auto, the first character that has a direction decides. In "123 Level" the digits are
    // passed over and the L makes it left to right; an explicit direction overrides the content.
    const Case cases[] = {
        {"English", "Play again", TextDirection::Auto, false},
        {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", TextDirection::Auto, true},                       // shalom
        {"Arabic", "  \xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8 2", TextDirection::Auto, true},                   // leading spaces are neutral
        {"NumberFirstLatin", "123 Level", TextDirection::Auto, false},
        {"Forced", "Level", TextDirection::RightToLeft, true},
    };
    for (const Case& c : cases) {
        RectTransform& r = MakeRect(canvas->GetTransform(), c.name, {0, 0}, {100, 20});
        Text& t = r.GetGameObject().AddComponent<Text>();
        t.text = c.text;
        t.fontSize = 12;
        t.direction = c.direction;
    }
    RectTransform& box = MakeRect(canvas->GetTransform(), "Fit", {0, 0}, {120, 30});
    Text& fit = box.GetGameObject().AddComponent<Text>();
    fit.text = "A long sentence that cannot fit in this box at forty units";
    fit.bestFit = true;
    fit.bestFitMinSize = 6;
    fit.bestFitMaxSize = 40;
    ui.BuildDrawList(list);
    // Five cases plus the fitted text. They keep their creation order, so index i matches cases[i]
    // and the fitted text is at 5.
    ASSERT_EQ(list.texts.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(list.texts[i].text, cases[i].text);
        EXPECT_EQ(list.texts[i].rightToLeft, cases[i].rightToLeft);
        EXPECT_FLOAT_EQ(list.texts[i].fontSize, 24.0f);  // 12 units at scale 2
        EXPECT_EQ(list.texts[i].max - list.texts[i].min, Vector2(200, 40));
    }
    // The fitted size is in canvas units, as are the 120 x 30 box and the measurements below. The
    // list holds pixels, twice that at scale 2.
    const float fitted = fit.ResolvedFontSize();
    EXPECT_LT(fitted, 40.0f);
    EXPECT_GE(fitted, 6.0f);
    EXPECT_FLOAT_EQ(list.texts[5].fontSize, fitted * 2.0f);
    const Vector2 measured = ui.Measurer().Measure(fit.text, fitted, 120);
    EXPECT_LE(measured.y, 30.0f);
    EXPECT_GT(ui.Measurer().Measure(fit.text, fitted + 1, 120).y, 30.0f);  // the largest size that fits
}

TEST_F(DrawList, RotationScaleAndMaskClipReachTheQuads) {
    Image& spinner = MakeImage(canvas->GetTransform(), "Spinner", {100, 0}, {40, 20});
    spinner.sprite = "spinner";
    spinner.GetTransform().SetLocalRotation(Math::AngleAxis(90.0f, Vector3(0, 0, 1)));
    // Shows which way the rotation turns on screen, so the sign expected in the list rests on a
    // measured direction.
    const Vector3 right = spinner.GetTransform().TransformDirection({1, 0, 0});
    Image& popped = MakeImage(canvas->GetTransform(), "Popped", {0, 0}, {100, 100});
    popped.sprite = "popped";
    popped.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& window = MakeRect(canvas->GetTransform(), "Window", {0, 200}, {200, 50});
    window.GetGameObject().AddComponent<Mask>();
    MakeImage(window.GetTransform(), "Clipped", {150, 0}, {100, 50}).sprite = "clipped";

    ui.BuildDrawList(list);
    const UiQuad& s = *QuadWithSprite("spinner");
    ASSERT_NEAR(right.y, 1.0f, 1e-5f);  // +x turned to point up the screen: a counter-clockwise look
    EXPECT_NEAR(s.rotationDegrees, -90.0f, 1e-3f);  // the list counts clockwise
    // Centred on x = 640 + 100 = 740 with the unrotated size of 40 x 20. The renderer gets the
    // angle separately, so the box must not be widened for it.
    EXPECT_NEAR(s.min.x, 740 - 20, 1e-3f);  // unrotated box about the centre
    EXPECT_NEAR(s.max.y, 360 + 10, 1e-3f);
    const UiQuad& p = *QuadWithSprite("popped");
    // Unlike rotation, scale goes straight into the box: 100 x 100 at 0.5 becomes 50 x 50 about
    // (640, 360).
    EXPECT_EQ(p.min, Vector2(615, 335));
    EXPECT_EQ(p.max, Vector2(665, 385));
    const UiQuad& c = *QuadWithSprite("clipped");
    // The clip is the window's own box, 200 x 50 about (640, 160). The image spans x from 740 to
    // 840 and so just touches the window's edge, but it still gets a quad that carries the clip.
    EXPECT_EQ(c.clipMin, Vector2(540, 135));
    EXPECT_EQ(c.clipMax, Vector2(740, 185));
    // Without a mask the clip starts far outside any screen, so the same clip test can be applied
    // to each quad.
    EXPECT_EQ(p.clipMin, Vector2(-1e9f));
}

// Once warm, building the same UI again reuses the list's storage (no allocation per frame).
TEST_F(DrawList, RebuildReusesStorage) {
    for (int i = 0; i < 20; ++i) {
        Image& image = MakeImage(canvas->GetTransform(), "I" + std::to_string(i), {0, 0}, {10, 10});
        // Longer than the small-string buffer of the common standard libraries. A short name would
        // be stored inside the string object, and its address would say nothing about a reused
        // heap buffer.
        image.sprite = "rounded-panel-background";
        RectTransform& r = MakeRect(canvas->GetTransform(), "T" + std::to_string(i), {0, 0}, {10, 10});
        r.GetGameObject().AddComponent<Text>().text = "A label long enough to live on the heap " + std::to_string(i);
    }
    ui.BuildDrawList(list);
    // The first build sizes the storage; these addresses are the baseline for the builds that
    // follow.
    const UiQuad* quads = list.quads.data();
    const UiText* texts = list.texts.data();
    const char* firstText = list.texts.front().text.data();
    const char* firstSprite = list.quads.front().sprite.data();
    for (int frame = 0; frame < 3; ++frame) ui.BuildDrawList(list);
    EXPECT_EQ(list.quads.size(), 20u);
    EXPECT_EQ(list.texts.size(), 20u);
    EXPECT_EQ(list.order.size(), 40u);
    EXPECT_EQ(list.quads.data(), quads);
    EXPECT_EQ(list.texts.data(), texts);
    // The strings must keep their buffers too. Clearing the vector would destroy them and free
    // that memory even though the vector kept its own, so entries have to be overwritten in place.
    EXPECT_EQ(list.texts.front().text.data(), firstText);
    EXPECT_EQ(list.quads.front().sprite.data(), firstSprite);
}

}  // namespace
