/*
 * Checks how anchors, canvas scale, reparenting and layout groups turn rect values into screen
 * rectangles. Objects are built below a canvas, a layout pass or a frame is run where one is
 * needed, and the outcome is compared in pixels. Anchored and world positions have y up while
 * ScreenRect has y down, so vertical offsets change sign in the expected values. Tests on a pixel
 * canvas and a 1280 x 720 screen can equate one canvas unit with one pixel. Where a value is read
 * with no layout pass before it, the change has to be visible at once.
 */
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <cmath>

using namespace Engine;
using UiTest::ExpectRectNear;

namespace {

class CanvasLayout : public UiTest::UiScene {};

TEST_F(CanvasLayout, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vector2 screen, reference;
        CanvasScreenMatchMode mode;
        float match, expected;
    };
    // The two ratios are screen width over reference width and screen height over reference
    // height. For 1920 x 1080 on a 1080 x 1920 reference they are 1.7778 and 0.5625; blending
    // their logarithms evenly gives sqrt(1.7778 * 0.5625) = 1, where a plain average would give
    // 1.17. Expand takes the smaller ratio and Shrink the larger. The Expand row has match 0,
    // which by itself would give 1.7778, so the mode has to override match.
    const Case cases[] = {
        {{1280, 720}, {1920, 1080}, CanvasScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.666667f},
        {{1280, 720}, {1920, 1080}, CanvasScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.666667f},
        {{1280, 720}, {1080, 1920}, CanvasScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.185185f},
        {{1280, 720}, {1080, 1920}, CanvasScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.375f},
        {{1280, 720}, {1080, 1920}, CanvasScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.666667f},  // sqrt(1.185 * 0.375)
        {{1920, 1080}, {1080, 1920}, CanvasScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {{1920, 1080}, {1080, 1920}, CanvasScreenMatchMode::Expand, 0.0f, 0.5625f},
        {{1920, 1080}, {1080, 1920}, CanvasScreenMatchMode::Shrink, 0.0f, 1.777778f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, c.reference, c.mode, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x" << c.reference.y << " match " << c.match;
    }
}

// Four typical elements at two resolutions and three match values: fixed elements scale with the
// canvas, stretched ones follow the screen edges with scaled insets.
TEST_F(CanvasLayout, AnchorsFixedAndStretchedAtTwoResolutions) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;  // expected: reference 1080x1920 portrait on landscape screens
    };
    const Case cases[] = {
        {{1280, 720}, 0.0f, 1280.0f / 1080.0f}, {{1280, 720}, 1.0f, 720.0f / 1920.0f}, {{1280, 720}, 0.5f, 0.666667f},
        {{1920, 1080}, 0.0f, 1920.0f / 1080.0f}, {{1920, 1080}, 1.0f, 1080.0f / 1920.0f}, {{1920, 1080}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        // Each case has its own runtime and UI system, gone at the end of the iteration, and the
        // screen size is set before the canvas exists.
        Runtime local;
        UiSystem& system = UiSystem::Of(local);
        system.SetScreenSize(c.screen);
        GameObject& root = GameObject::Create("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetReferenceResolution({1080, 1920});
        canvas.SetMatchWidthOrHeight(c.match);

        RectTransform& topLeft = RectTransform::Ensure(GameObject::Create("TopLeft", &root.GetTransform()));
        topLeft.SetAnchors({0, 1}, {0, 1});
        topLeft.SetPivot({0, 1});
        topLeft.SetSizeDelta({200, 100});
        // Anchor and pivot are both the top-left corner, so the position is the offset of the
        // rect's own corner. With y up, -30 means 30 units below the top edge, which becomes +30 *
        // s in screen space.
        topLeft.SetAnchoredPosition({20, -30});

        RectTransform& fill = RectTransform::Ensure(GameObject::Create("Fill", &root.GetTransform()));
        // The first two insets are horizontal and the last two vertical, as the expected rect
        // shows.
        fill.Stretch(10, 10, 5, 5);

        RectTransform& centre = RectTransform::Ensure(GameObject::Create("Centre", &root.GetTransform()));
        // No anchors or pivot are set here; the expected rect relies on both defaulting to the
        // middle.
        centre.SetSizeDelta({300, 80});
        centre.SetAnchoredPosition({100, 50});  // y up: above the middle

        RectTransform& bottomBar = RectTransform::Ensure(GameObject::Create("BottomBar", &root.GetTransform()));
        bottomBar.SetAnchors({0, 0}, {1, 0});
        bottomBar.SetPivot({0.5f, 0});
        // On a stretched axis the size delta is added to the parent's width, so -40 leaves 20 free
        // on either side of the centred pivot. The vertical anchors coincide, so 120 is the plain
        // height, and the bar spans 40 to 160 units above the bottom edge.
        bottomBar.SetSizeDelta({-40, 120});
        bottomBar.SetAnchoredPosition({0, 40});

        system.UpdateLayout();
        const float s = c.scale;
        const float w = c.screen.x, h = c.screen.y;
        EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-4f);
        ExpectRectNear(topLeft.ScreenRect(), {{20 * s, 30 * s}, {220 * s, 130 * s}});
        ExpectRectNear(fill.ScreenRect(), {{10 * s, 5 * s}, {w - 10 * s, h - 5 * s}});
        // The anchored y of +50 is subtracted because screen y grows downwards.
        const Vector2 mid(w / 2 + 100 * s, h / 2 - 50 * s);
        ExpectRectNear(centre.ScreenRect(), {mid - Vector2(150 * s, 40 * s), mid + Vector2(150 * s, 40 * s)});
        ExpectRectNear(bottomBar.ScreenRect(), {{20 * s, h - 160 * s}, {w - 20 * s, h - 40 * s}});
        // Size ignores the canvas scale: at 1280 x 720 with match 0 the canvas is 1280 / 1.185 =
        // 1080 units wide, and the two insets of 10 leave 1060.
        EXPECT_NEAR(fill.Size().x, w / s - 20, 0.01f);  // in canvas units
    }
}

TEST_F(CanvasLayout, ScreenResizeKeepsAnchoredValuesAndMovesStretchedChildren) {
    Canvas& canvas = MakePixelCanvas();
    RectTransform& panel = RectTransform::Ensure(GameObject::Create("Panel", &canvas.GetTransform()));
    panel.Stretch(0, 0, 0, 0);
    // The last argument anchors the rect to the panel's top-right corner. The pivot stays in the
    // middle, so the centre lies at screen (1270, 10) and the 50-wide rect sticks out of the
    // screen by 15 on two sides.
    RectTransform& corner = MakeRect(panel.GetTransform(), "Corner", {-10, -10}, {50, 50}, {1, 1});
    ui.UpdateLayout();
    ExpectRectNear(corner.ScreenRect(), {{1280 - 35, -15}, {1280 + 15, 35}});
    ui.SetScreenSize({800, 600});
    ui.UpdateLayout();
    // Compared exactly, since a resize must not rewrite the stored offset; the screen rect alone
    // moves with the panel's corner.
    EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -10));
    ExpectRectNear(corner.ScreenRect(), {{800 - 35, -15}, {800 + 15, 35}});
}

TEST_F(CanvasLayout, TransformMovesAreReadBackAsAnchoredPosition) {
    Canvas& canvas = MakePixelCanvas();
    RectTransform& panel = MakeRect(canvas.GetTransform(), "Panel", {0, 0}, {400, 400});
    RectTransform& hand = MakeRect(panel.GetTransform(), "Hand", {0, 0}, {20, 20}, {0, 0});
    // UI world space is pixels with y up; screen (300, 200) is world (300, 520).
    hand.GetTransform().SetPosition({300, 520, 0});
    // Read before any layout pass, so a move made through the Transform has to show up in the rect
    // immediately.
    EXPECT_NEAR(hand.ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(hand.ScreenPosition().y, 200, 1e-3f);
    // The panel's bottom-left corner is at world (440, 160).
    EXPECT_NEAR(hand.AnchoredPosition().x, 300 - 440, 1e-3f);
    // The anchored value is the world position minus the anchor's: (300 - 440, 520 - 160) = (-140,
    // 360).
    EXPECT_NEAR(hand.AnchoredPosition().y, 520 - 160, 1e-3f);
    // A layout pass keeps the move instead of snapping back.
    ui.UpdateLayout();
    EXPECT_NEAR(hand.ScreenPosition().y, 200, 1e-3f);
    // Resizing the parent keeps the corner-relative offset.
    panel.SetSizeDelta({600, 400});
    // The panel is centred at x 640, so growing it to 600 moves its left edge from 440 to 340. The
    // hand keeps its offset of -140 and lands at 200, again without a layout pass in between.
    EXPECT_NEAR(hand.GetTransform().Position().x, 340 + 300 - 440, 1e-3f);
}

TEST_F(CanvasLayout, ReparentingKeepsTheScreenRectAndRestoresLikeATutorialLift) {
    Canvas& menu = MakePixelCanvas("Menu");
    Canvas& overlay = MakePixelCanvas("TutorialCanvas", 10);
    RectTransform& bar = MakeRect(menu.GetTransform(), "Bar", {0, -200}, {600, 120});
    bar.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& tab = RectTransform::Ensure(GameObject::Create("Tab", &bar.GetTransform()));
    tab.SetAnchors({0.5f, 0}, {1, 1});  // stretched over the right half of the bar
    // The anchors span 300 x 120 units, so the tab is 280 x 100 units, drawn as 140 x 50 pixels
    // under the bar's half scale.
    tab.SetSizeDelta({-20, -20});
    RectTransform& sibling = MakeRect(bar.GetTransform(), "After", {0, 0}, {10, 10});
    ui.UpdateLayout();
    const UiRect before = tab.ScreenRect();
    // These four values and the sibling index describe the tab relative to the bar. They must be
    // recorded before the lift, because keeping the screen rect under another parent changes the
    // local scale at least.
    const Vector2 anchored = tab.AnchoredPosition();
    const Vector2 sizeDelta = tab.SizeDelta();
    const Vector3 scale = tab.GetTransform().LocalScale();
    const int siblingIndex = tab.GetTransform().GetSiblingIndex();

    tab.SetParent(&overlay.GetTransform(), true);
    ui.UpdateLayout();
    ExpectRectNear(tab.ScreenRect(), before);
    // The overlay has no half scale of its own, so the tab has to take over the bar's 0.5 to stay
    // the same size on screen.
    EXPECT_NEAR(tab.GetTransform().LocalScale().x, 0.5f, 1e-5f);

    // Back to the recorded place, as the tutorial canvas restores a lifted element.
    tab.GetTransform().SetParent(&bar.GetTransform(), true);
    // The parent is restored first because the offsets, the scale and the sibling index are all
    // relative to it. Setting them while the tab was still below the overlay would apply them to
    // the wrong rect and the wrong list of children.
    tab.SetAnchoredPosition(anchored);
    tab.SetSizeDelta(sizeDelta);
    tab.GetTransform().SetLocalScale(scale);
    tab.GetTransform().SetSiblingIndex(siblingIndex);
    ui.UpdateLayout();
    ExpectRectNear(tab.ScreenRect(), before);
    // The bar has two children at this point, so index 1 for the sibling means that the tab is
    // back in front of it at index 0.
    EXPECT_EQ(sibling.GetTransform().GetSiblingIndex(), 1);

    // Placed like a template instance: the rect values stay and apply under the new parent.
    RectTransform& badge = MakeRect(overlay.GetTransform(), "Badge", {-10, -10}, {40, 40}, {1, 1});
    badge.SetParentKeepingLayout(&bar.GetTransform());
    // The same offset now counts from the bar's top-right corner, so the badge moves on screen
    // while its stored values do not.
    EXPECT_EQ(badge.AnchoredPosition(), Vector2(-10, -10));
    // Bar: 600 x 120 centred at (640, 560) on screen, drawn at half scale.
    EXPECT_NEAR(badge.ScreenPosition().x, 640 + (300 - 10) * 0.5f, 1e-3f);
    EXPECT_NEAR(badge.ScreenPosition().y, 560 - (60 - 10) * 0.5f, 1e-3f);

    // Without keeping the rect, a stretched element takes its size from the new parent.
    tab.SetParent(&overlay.GetTransform(), false);
    ui.UpdateLayout();
    // The tab's anchors now span half of the 1280-wide overlay, which gives 640 - 20 = 620 pixels
    // at scale 1 against 140 before.
    EXPECT_GT(tab.ScreenRect().Width(), before.Width() * 2);
}

TEST_F(CanvasLayout, LayoutGroupsPlaceChildrenWithPaddingSpacingAndFit) {
    Canvas& canvas = MakePixelCanvas();
    RectTransform& row = MakeRect(canvas.GetTransform(), "Row", {0, 0}, {100, 100}, {0, 1});
    row.SetPivot({0, 1});
    auto& h = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: the expected row width starts with 10 and ends with
    // 20.
    h.padding = {10, 20, 5, 5};
    h.spacing = 8;
    h.fitContent = true;
    h.childAlignment = UiTextAlign::MiddleLeft;
    RectTransform& a = MakeRect(row.GetTransform(), "A", {0, 0}, {50, 40});
    RectTransform& b = MakeRect(row.GetTransform(), "B", {0, 0}, {70, 90});
    RectTransform& hidden = MakeRect(row.GetTransform(), "Hidden", {0, 0}, {500, 10});
    // An inactive child must take up neither width nor spacing. Counting it would add 500 + 8 to
    // the row and push C to the right.
    hidden.GetGameObject().SetActive(false);
    RectTransform& c = MakeRect(row.GetTransform(), "C", {0, 0}, {30, 20});
    ui.UpdateLayout();
    // The fitted width is 196: left padding, three visible children with two gaps between them,
    // and right padding. It replaces the initial 100.
    EXPECT_FLOAT_EQ(row.Size().x, 10 + 50 + 8 + 70 + 8 + 30 + 20);
    // Row's top-left is the screen's top-left corner; children centred in the padded height 90.
    ExpectRectNear(a.ScreenRect(), {{10, 5 + 25}, {60, 5 + 65}});
    ExpectRectNear(b.ScreenRect(), {{68, 5}, {138, 95}});
    ExpectRectNear(c.ScreenRect(), {{146, 5 + 35}, {176, 5 + 55}});
    // A row that changes is laid out again by the next frame.
    a.GetGameObject().SetActive(false);
    // Only a frame runs here, with no explicit layout call. With A gone, B becomes the first child
    // and starts right at the left padding, and the gap that followed A goes as well.
    runtime.Frame(1.0f / 60.0f);
    ExpectRectNear(b.ScreenRect(), {{10, 5}, {80, 95}});
    EXPECT_FLOAT_EQ(row.Size().x, 10 + 70 + 8 + 30 + 20);

    RectTransform& column = MakeRect(canvas.GetTransform(), "Column", {0, 0}, {200, 300}, {0, 1});
    column.SetPivot({0, 1});
    auto& v = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    // The expansion acts across the column: both children get its full width of 200 instead of
    // their own 50. Their heights of 40 and 60 stay, so Next starts at 40 + 10 = 50.
    v.childForceExpand = true;
    RectTransform& top = MakeRect(column.GetTransform(), "Top", {0, 0}, {50, 40});
    RectTransform& next = MakeRect(column.GetTransform(), "Next", {0, 0}, {50, 60});
    ui.UpdateLayout();
    ExpectRectNear(top.ScreenRect(), {{0, 0}, {200, 40}});
    ExpectRectNear(next.ScreenRect(), {{0, 50}, {200, 110}});
}

TEST_F(CanvasLayout, HiddenPagesAreSkippedByTheFrameAndLaidOutWhenShown) {
    Canvas& canvas = MakePixelCanvas();
    ui.SetScreenSize({800, 600});
    // A page hides by disabling its nested canvas, as the game's pages do.
    RectTransform& page = MakeRect(canvas.GetTransform(), "Page", {0, 0}, {0, 0});
    page.Stretch(0, 0, 0, 0);
    // This canvas sits below another one, so disabling it hides the page while the outer canvas
    // stays enabled.
    Canvas& pageCanvas = page.GetGameObject().AddComponent<Canvas>();
    RectTransform& row = MakeRect(page.GetTransform(), "Row", {0, 0}, {100, 50}, {0, 1});
    row.SetPivot({0, 1});
    auto& h = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    h.fitContent = true;
    RectTransform& first = MakeRect(row.GetTransform(), "First", {0, 0}, {40, 50});
    pageCanvas.SetEnabled(false);
    runtime.Frame(1.0f / 60.0f);

    // Content added and a window resized while hidden: the page catches up the moment it is shown,
    // before any frame, so whoever reads its rects right away reads the final ones.
    RectTransform& second = MakeRect(row.GetTransform(), "Second", {0, 0}, {60, 50});
    ui.SetScreenSize({1000, 500});
    // A position that the layout group would not produce. It has to be overwritten when the page
    // is shown, which proves that the row was really laid out again.
    first.GetTransform().SetLocalPosition({999, 999, 0});
    pageCanvas.SetEnabled(true);
    // There is no UpdateLayout or Frame after SetEnabled, so enabling the canvas itself must bring
    // the rects up to date. First returns from 999 to 0, Second follows at 40, and the page takes
    // the new screen size.
    ExpectRectNear(first.ScreenRect(), {{0, 0}, {40, 50}});
    ExpectRectNear(second.ScreenRect(), {{40, 0}, {100, 50}});
    EXPECT_FLOAT_EQ(row.Size().x, 100);
    ExpectRectNear(page.ScreenRect(), {{0, 0}, {1000, 500}});
}

TEST_F(CanvasLayout, RootCanvasFollowsReparentingAndCanvasesAddedAbove) {
    Canvas& outer = MakePixelCanvas("Outer");
    GameObject& holder = GameObject::Create("Holder");
    Canvas& inner = holder.AddComponent<Canvas>();
    EXPECT_TRUE(inner.IsRootCanvas());
    // Each reparenting must update the flag straight away; no frame runs before the checks.
    holder.GetTransform().SetParent(&outer.GetTransform());
    EXPECT_FALSE(inner.IsRootCanvas());
    holder.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(inner.IsRootCanvas());

    GameObject& top = GameObject::Create("Top");
    holder.GetTransform().SetParent(&top.GetTransform());
    // A parent without a canvas leaves the inner canvas a root, since what counts is a canvas
    // further up. Adding one to that parent afterwards has to clear the flag although the
    // hierarchy itself did not change.
    EXPECT_TRUE(inner.IsRootCanvas());
    Canvas& added = top.AddComponent<Canvas>();
    EXPECT_FALSE(inner.IsRootCanvas());
    runtime.Destroy(added);
    // The component is destroyed, not its object, so the holder lives on below it. The flag is
    // checked after a frame, which gives the destruction time to take effect.
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(inner.IsRootCanvas());
}

}  // namespace
