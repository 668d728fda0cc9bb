/*
 * Checks that JSON layouts become working object trees. A tree is parsed and built, its objects
 * are looked up by path, and their components, rects and reactions to clicks are compared with
 * what the JSON asked for. Bad fields must be reported with their path while the rest of the tree
 * is still built. The last test loads a complete layout from disk and drives it with clicks at two
 * screen sizes, laying it out again after each resize because click positions come from the
 * current rects.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestScene.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Engine;
using nlohmann::json;
using UiTest::ExpectRectNear;

namespace {

class UiLayoutBuild : public UiTest::UiScene {
protected:
    // Looks up a component by its object's path below the root. The result is null both when there
    // is no such object and when the object lacks the component, so tests assert on it before use
    // where a clear failure matters.
    template <typename T>
    T* Find(GameObject& root, const char* path) {
        Transform* t = root.GetTransform().Find(path);
        return t != nullptr ? t->GetGameObject().GetComponent<T>() : nullptr;
    }
};

TEST_F(UiLayoutBuild, BuildsTheTreeWithComponentsAndResolvedReferences) {
    // Both references, the button's target and the scroll rect's content, name a child listed
    // further down in the same node. They can be resolved only once the children exist.
    const json tree = json::parse(R"({
      "name": "Menu",
      "canvas": { "scaleMode": "ConstantPixelSize", "scaleFactor": 2 },
      "children": [
        { "name": "Bar", "rect": { "anchor": "bottom", "pivot": [0.5, 0], "sizeDelta": [300, 50], "anchoredPosition": [0, 10] },
          "canvasGroup": { "alpha": 0.5 },
          "children": [
            { "name": "Tab", "rect": { "anchor": "stretch" }, "button": { "target": "Icon", "pressedColor": [0.5, 0.5, 0.5] },
              "children": [ { "name": "Icon", "rect": { "sizeDelta": [20, 20] }, "image": { "sprite": "circle", "color": "#FF000080" } } ] },
            { "name": "Hidden", "active": false, "image": {} }
          ] },
        { "name": "View", "rect": { "sizeDelta": [200, 100] }, "scrollRect": { "content": "Content", "movementType": "Clamped" },
          "children": [ { "name": "Content", "horizontalLayout": { "spacing": 5, "fitContent": true } } ] }
      ]
    })");
    const UiLayoutResult built = UiLayout::Build(tree, nullptr);
    // The message allows for a failed build with no error text, because front() on an empty list
    // is undefined.
    ASSERT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front());
    GameObject& root = *built.root;
    Canvas* canvas = root.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    RectTransform* bar = Find<RectTransform>(root, "Bar");
    ASSERT_NE(bar, nullptr);
    ui.UpdateLayout();
    // At scale 2 the 300 x 50 bar is 600 x 100 pixels. It is centred at x 640, and its lower edge
    // lies 10 * 2 = 20 pixels above the bottom of the 720-high screen.
    ExpectRectNear(bar->ScreenRect(), {{340, 600}, {940, 700}});
    Button* tab = Find<Button>(root, "Bar/Tab");
    Image* icon = Find<Image>(root, "Bar/Tab/Icon");
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(tab->TargetGraphic(), icon);
    // The JSON gives three components, so alpha has to default to 1.
    EXPECT_EQ(tab->pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(icon->color.a, 128.0f / 255.0f);
    EXPECT_FALSE(root.GetTransform().Find("Bar/Hidden")->GetGameObject().ActiveSelf());
    ScrollRect* view = Find<ScrollRect>(root, "View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content.Get(), Find<RectTransform>(root, "View/Content"));
    EXPECT_EQ(view->movementType, ScrollMovementType::Clamped);
    EXPECT_NE(Find<HorizontalLayoutGroup>(root, "View/Content"), nullptr);
    EXPECT_FLOAT_EQ(Find<HorizontalLayoutGroup>(root, "View/Content")->spacing, 5.0f);

    int clicks = 0;
    tab->onClick.Add([&] { ++clicks; });
    // The point is the middle of the bar, where the 20 x 20 icon covers 40 x 40 pixels. The icon
    // is the one graphic in the tab, so the click hits the child image and has to reach the button
    // on its parent.
    EXPECT_TRUE(events.Click({640, 650}));
    EXPECT_EQ(clicks, 1);
}

// A stretching preset fills the parent along its stretched axes unless the node sizes itself; a
// fixed axis keeps the default (or given) size. Inside a 400 x 200 panel:
TEST_F(UiLayoutBuild, StretchPresetsFillTheParentUnlessSized) {
    struct Case {
        const char* rect;
        Vector2 size;
    };
    // On a stretched axis "sizeDelta" is added to the parent's extent, so -20 gives 400 - 20 =
    // 380, while "size" is the final extent whatever the anchors are. Without either, a stretched
    // axis fills the parent and a fixed one falls back to 100, as in 400 x 100 for
    // "bottom-stretch".
    const Case cases[] = {
        {R"({"anchor": "stretch"})", {400, 200}},
        {R"({"anchor": "stretch", "sizeDelta": [-20, -10]})", {380, 190}},
        {R"({"anchor": "stretch", "size": [50, 60]})", {50, 60}},
        {R"({"anchor": "top-stretch", "sizeDelta": [0, 30]})", {400, 30}},
        {R"({"anchor": "bottom-stretch"})", {400, 100}},
        {R"({"anchor": "left-stretch"})", {100, 200}},
        {R"({"anchor": "center"})", {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        // The case's rect is spliced in as text, and the closing brackets after it end the child,
        // the panel and the root in turn.
        const json tree = json::parse(std::string(R"({"name": "Root", "canvas": {"scaleMode": "ConstantPixelSize"},
            "children": [{"name": "Panel", "rect": {"sizeDelta": [400, 200]}, "children": [{"name": "Child", "rect": )") +
                                      c.rect + "}]}]}");
        const UiLayoutResult built = UiLayout::Build(tree, nullptr);
        ASSERT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front());
        ui.UpdateLayout();
        const RectTransform* child = Find<RectTransform>(*built.root, "Panel/Child");
        ASSERT_NE(child, nullptr);
        EXPECT_NEAR(child->Size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(child->Size().y, c.size.y, 1e-3f);
        // Removes this case's tree so that canvases do not pile up from one case to the next.
        built.root->GetRuntime().Destroy(*built.root);
    }
}

TEST_F(UiLayoutBuild, ReportsBadFieldsWithTheirPathAndBuildsTheRest) {
    struct Case {
        const char* layout;
        const char* error;
    };
    // A path starts at "$" for the root node and counts children from 0, so children[1] is the
    // second child. References are reported with the path that was not found and the name of the
    // node it was searched from; a node without a name appears as 'UI Element'.
    const Case cases[] = {
        {R"({"name": "A", "colour": 1})", "$.colour: unknown field"},
        {R"({"rect": {"sizeDelta": [1]}})", "$.rect.sizeDelta: expected [x, y]"},
        {R"({"rect": {"anchor": "middle"}})",
         "$.rect.anchor: expected center, top, top-left, top-right, left, right, bottom, bottom-left, bottom-right, stretch, "
         "top-stretch, middle-stretch, bottom-stretch, left-stretch, center-stretch or right-stretch"},
        {R"({"children": [{}, {"image": {"fillAmount": "half"}}]})", "$.children[1].image.fillAmount: expected a number"},
        {R"({"image": {"type": "Tiled"}})", "$.image.type: expected one of Simple, Sliced, Filled"},
        {R"({"image": {"color": "#12345"}})", "$.image.color: expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]"},
        {R"({"text": {"text": 5}})", "$.text.text: expected a string"},
        {R"({"text": {"size": 5}})", "$.text.size: unknown field"},
        {R"({"button": {"target": "Missing"}})", "$.button.target: no object at 'Missing' below 'UI Element'"},
        {R"({"name": "S", "scrollRect": {"content": "Nope"}})", "$.scrollRect.content: no object at 'Nope' below 'S'"},
        {R"({"children": {"name": "x"}})", "$.children: expected an array"},
        {R"({"canvasGroup": [1]})", "$.canvasGroup: expected an object"},
        {R"({"active": "no"})", "$.active: expected true or false"},
        {R"({"horizontalLayout": {"padding": [1, 2]}})", "$.horizontalLayout.padding: expected [left, right, top, bottom]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const UiLayoutResult built = UiLayout::Build(json::parse(c.layout), nullptr);
        // A root has to come back even when there were errors, so callers cannot take a non-null
        // root as a sign of success.
        ASSERT_NE(built.root, nullptr);
        // Exactly one error: a bad field must not cause further reports. The assertion also guards
        // the front() call below.
        ASSERT_EQ(built.errors.size(), 1u) << testing::PrintToString(built.errors);
        EXPECT_EQ(built.errors.front(), c.error);
    }
    // Good fields next to a bad one are still read.
    UiJsonErrors errors;
    GameObject& holder = GameObject::Create("Holder");
    Image& image = holder.AddComponent<Image>();
    // The path argument is the prefix for reported errors, since the reader sees just the image's
    // own object and not where it sits in the tree.
    UiJson::ReadImage(json::parse(R"({"fillAmount": "x", "sprite": "ring", "fillOrigin": 3})"), image, "$.image", errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(image.sprite, "ring");
    EXPECT_EQ(image.fillOrigin, 3);
    // The rejected field keeps the value the component had before, here the default of a full
    // fill.
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
}

// The gallery layout doubles as documentation: long, right-to-left and fitted texts, buttons,
// bars, a radial fill, a faded non-blocking group and a scroll strip of level cards.
TEST_F(UiLayoutBuild, GalleryBuildsCleanlyAndBehavesAtTwoResolutions) {
    // Capturing has to start before the load. Load returns just the object, so problems in the
    // file can be noticed here through the log alone.
    LogCapture log;
    GameObject* gallery = UiLayout::Load(std::string(STRANDFIRE_DATA_DIR) + "/UI/Gallery.json", nullptr);
    ASSERT_NE(gallery, nullptr);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    UiDrawList list;
    ui.BuildDrawList(list);
    int rightToLeft = 0;
    for (const UiText& t : list.texts) rightToLeft += t.rightToLeft ? 1 : 0;
    EXPECT_EQ(rightToLeft, 2);
    bool bar = false, ring = false;
    for (const UiQuad& q : list.quads) {
        // The exact float comparison requires the fill amount to reach the quad unchanged from the
        // JSON.
        bar = bar || (q.fill == UiFillMethod::Horizontal && q.fillAmount == 0.65f);
        ring = ring || (q.fill == UiFillMethod::Radial360 && q.fillAmount == 0.3f && q.fillOrigin == 2);
    }
    EXPECT_TRUE(bar);
    EXPECT_TRUE(ring);

    Text* paragraph = Find<Text>(*gallery, "Texts/Paragraph");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_GT(paragraph->PreferredSize().y, 3 * paragraph->fontSize);  // wraps to several lines
    Text* fitted = Find<Text>(*gallery, "Texts/BestFit");
    EXPECT_LT(fitted->ResolvedFontSize(), 60.0f);

    // The rect is read anew at each call, so the positions follow the screen size set in the loop
    // below.
    auto centreOf = [&](const char* path) { return Find<RectTransform>(*gallery, path)->ScreenRect().Center(); };
    int plays = 0, locked = 0, cards = 0;
    // The listeners are added once, before the loop. With one click per screen size, the final
    // counts of 2 cover both resolutions.
    Find<Button>(*gallery, "Controls/Play")->onClick.Add([&] { ++plays; });
    Find<Button>(*gallery, "Controls/Locked")->onClick.Add([&] { ++locked; });
    Find<Button>(*gallery, "Strip/Content/Level2")->onClick.Add([&] { ++cards; });
    for (const Vector2 screen : {Vector2(1280, 720), Vector2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        ui.SetScreenSize(screen);
        ui.UpdateLayout();
        const float scale = Find<Canvas>(*gallery, "")->ScaleFactor();
        // The strip is 1800 canvas units wide, so its pixel width changes with the canvas scale.
        EXPECT_NEAR(Find<RectTransform>(*gallery, "Strip")->ScreenRect().Width(), 1800 * scale, 0.01f);
        // The click lands on the label, a child of the button, and still has to count as a click
        // on the button.
        EXPECT_TRUE(events.Click(centreOf("Controls/Play/Label")));
        // A refused click has to return false as well as leave the listener uncalled.
        EXPECT_FALSE(events.Click(centreOf("Controls/Locked")));
        // The faded group must let the pointer through, so the hit is the background behind it.
        EXPECT_EQ(HitAt(centreOf("Controls/Faded")), "Background");
        EXPECT_TRUE(events.Click(centreOf("Strip/Content/Level2")));
    }
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(cards, 2);
    // Six cards of 415, five gaps of 30 and 20 at either end make 2680. That is wider than the
    // 1800 of the strip, so there is something to scroll.
    EXPECT_FLOAT_EQ(Find<RectTransform>(*gallery, "Strip/Content")->Size().x, 20 + 6 * 415 + 5 * 30 + 20);
}

}  // namespace
