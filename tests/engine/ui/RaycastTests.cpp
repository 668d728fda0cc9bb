/*
 * Checks which graphic a screen point hits when canvases, sibling order, groups, masks and enabled
 * switches compete. One tree serves as the starting point: Build creates it, a test changes one
 * aspect, and a query by point reports the winner. On the 1280 x 720 screen Back covers x 340 to
 * 940, Front 540 to 740 and Dialog 840 to 940. Build has to run before the pointers are used,
 * since they are null until then.
 */
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestScene.h"

#include <functional>

using namespace Engine;

namespace {

// A page with a big "Back" image, a "Panel" over it holding a "Front" image, and a second
// canvas "Popup" further right. Screen centre is (640, 360).
struct HitWorld : UiTest::UiWorld {
    Canvas* page = nullptr;
    Canvas* popup = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
    Image* dialog = nullptr;
    RectTransform* panel = nullptr;

    // Kept apart from construction so that a plain test can make a new world per table row and the
    // fixture tests can call it themselves. Sibling order matters here: Panel is created after
    // Back, which puts Front on top.
    void Build() {
        page = &MakePixelCanvas("Page");
        back = &MakeImage(page->GetTransform(), "Back", {0, 0}, {600, 400});
        // Panel is a bare rect with no graphic, so it is not hit itself: at (400, 360), inside
        // Panel but outside Front, the answer is Back.
        panel = &MakeRect(page->GetTransform(), "Panel", {0, 0}, {600, 400});
        front = &MakeImage(panel->GetTransform(), "Front", {0, 0}, {200, 200});
        popup = &MakePixelCanvas("Popup", 5);
        dialog = &MakeImage(popup->GetTransform(), "Dialog", {250, 0}, {100, 100});
    }
};

class HitTesting : public ::testing::Test, public HitWorld {};

TEST(HitTest, TopmostTargetUnderCanvasGroupsMasksAndOrder) {
    struct Case {
        const char* what;
        std::function<void(HitWorld&)> change;
        Vector2 point;
        const char* expected;
    };
    // Points are chosen so that the change flips the answer or proves it stays. (720, 360) lies
    // inside the untouched Front, so the mask and scale rows get Back because Front was clipped,
    // or shrunk to 590 to 690.
    const Case cases[] = {
        {"front is the later sibling", nullptr, {640, 360}, "Front"},
        {"outside front, inside back", nullptr, {400, 360}, "Back"},
        {"over nothing", nullptr, {20, 20}, ""},
        {"popup canvas sorts above", nullptr, {890, 360}, "Dialog"},
        {"sibling order decides", [](HitWorld& t) { t.panel->GetTransform().SetAsFirstSibling(); }, {640, 360}, "Back"},
        {"group not blocking lets the click through",
         [](HitWorld& t) { t.panel->GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, {640, 360}, "Back"},
        {"an invisible group still blocks",
         [](HitWorld& t) { t.panel->GetGameObject().AddComponent<CanvasGroup>().alpha = 0.0f; }, {640, 360}, "Front"},
        {"a disabled group has no effect",
         [](HitWorld& t) {
             auto& g = t.panel->GetGameObject().AddComponent<CanvasGroup>();
             g.blocksRaycasts = false;
             // If the group still counted, its blocksRaycasts = false would let the point through
             // to Back.
             g.SetEnabled(false);
         },
         {640, 360}, "Front"},
        {"an inner group ignoring its parents blocks again",
         [](HitWorld& t) {
             t.panel->GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
             // The outer group alone would give Back. Ignoring parents makes the inner group's own
             // setting decide, and that one still blocks.
             t.front->GetGameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         },
         {640, 360}, "Front"},
        {"not a raycast target", [](HitWorld& t) { t.front->raycastTarget = false; }, {640, 360}, "Back"},
        {"inactive object", [](HitWorld& t) { t.panel->GetGameObject().SetActive(false); }, {640, 360}, "Back"},
        {"disabled graphic", [](HitWorld& t) { t.front->SetEnabled(false); }, {640, 360}, "Back"},
        {"disabled canvas hides its tree", [](HitWorld& t) { t.popup->SetEnabled(false); }, {890, 360}, "Back"},
        {"popup sorted below the page",
         [](HitWorld& t) {
             t.popup->sortOrder = -1;
             // Dialog normally sits to the right of Front. Moving it to the centre makes the two
             // overlap, so that the sort order decides the result.
             t.dialog->GetRect()->SetAnchoredPosition({0, 0});
         },
         {640, 360}, "Front"},
        {"disabled raycaster keeps the canvas out of hit tests",
         [](HitWorld& t) {
             t.popup->GetGameObject().AddComponent<GraphicRaycaster>().SetEnabled(false);
             // Overlapping Front again matters: with a working raycaster the popup, sorted at 5,
             // would win here with Dialog.
             t.dialog->GetRect()->SetAnchoredPosition({0, 0});
         },
         {640, 360}, "Front"},
        {"mask clips hits of its children",
         [](HitWorld& t) {
             // The mask area shrinks to x 590 to 690 while Front keeps its fixed size and still
             // reaches 740.
             t.panel->SetSizeDelta({100, 100});
             t.panel->GetGameObject().AddComponent<Mask>();
         },
         {720, 360}, "Back"},
        {"scaled element shrinks its hit area", [](HitWorld& t) { t.front->GetTransform().SetLocalScale({0.5f, 0.5f, 1}); },
         {720, 360}, "Back"},
        {"nested disabled canvas hides its tree",
         [](HitWorld& t) { t.panel->GetGameObject().AddComponent<Canvas>().SetEnabled(false); }, {640, 360}, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitWorld t;  // every case on a fresh runtime and tree
        t.Build();
        // Rows without a change hold an empty std::function, and calling one would throw.
        if (c.change) c.change(t);
        EXPECT_EQ(t.HitAt(c.point), c.expected);
    }
}

// Front belongs to the page canvas, which sorts below the popup. Giving it a nested canvas with
// its own order, 10 against the popup's 5, lifts it over Dialog while Back stays at the bottom.
TEST_F(HitTesting, OverrideSortingLiftsANestedCanvasAboveOtherCanvases) {
    Build();
    dialog->GetRect()->SetAnchoredPosition({0, 0});
    EXPECT_EQ(HitAt({640, 360}), "Dialog");
    Canvas& lifted = front->GetGameObject().AddComponent<Canvas>();
    lifted.overrideSorting = true;
    lifted.sortOrder = 10;
    EXPECT_EQ(HitAt({640, 360}), "Front");
    std::vector<Graphic*> all;
    // Results come topmost first, so the list also proves that the lifted graphic is found once
    // and not again under its old canvas.
    ui.RaycastAll({640, 360}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->GetGameObject().Name(), "Dialog");
    EXPECT_EQ(all[2]->GetGameObject().Name(), "Back");
}

TEST_F(HitTesting, PointerOverUiAndRaycasterQueries) {
    Build();
    EXPECT_TRUE(events.IsPointerOverUi({640, 360}));
    EXPECT_FALSE(events.IsPointerOverUi({20, 20}));
    auto& raycaster = page->GetGameObject().AddComponent<GraphicRaycaster>();
    std::vector<Graphic*> hits;
    // A raycaster reports graphics of its own canvas, front to back: Front, then Back.
    raycaster.Raycast({640, 360}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], front);
    raycaster.Raycast({890, 360}, hits);  // the popup's dialog on top belongs to another canvas
    // The vector still held two entries from the previous query, so a count of 1 also shows that
    // old results are replaced.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], back);
}

}  // namespace
