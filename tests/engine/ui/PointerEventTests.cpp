/*
 * Feeds simulated pointer phases to the UI event system and checks how buttons, event triggers and
 * scroll views react. The shared scene centres one 200 x 100 button on a 1280 x 720 screen, so it
 * covers x 540 to 740 and y 310 to 410, and a handler counts its clicks. Screen points run y down
 * from the top, while anchored positions run y up from the anchor. Tests send Down, Move, Up or
 * Cancel for a pointer id, then read the counter, the component state or a freshly built draw
 * list. A pointer's gesture is closed with Up or Cancel before that pointer presses again.
 */
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class Pointers : public UiTest::UiScene {
protected:
    // SetUp fills these pointers before the test body runs. GoogleTest constructs a new fixture
    // per test, so the click count starts at 0 each time.
    Canvas* canvas = nullptr;
    Image* playImage = nullptr;
    Button* play = nullptr;
    int clicks = 0;

    void SetUp() override {
        canvas = &MakePixelCanvas();
        playImage = &MakeImage(canvas->GetTransform(), "Play", {0, 0}, {200, 100}, Color(0.2f, 0.4f, 1.0f, 1.0f));
        play = &playImage->GetGameObject().AddComponent<Button>();
        play->onClick.Add([this] { ++clicks; });
    }
    // Rebuilds the draw list on the spot and returns the colour of the first quad with a matching
    // sprite, so it shows the state at the moment of the call without running a frame. With
    // several matching quads the later ones are ignored; with none the result is the clear colour.
    Color DrawnColorOf(const std::string& sprite = "") {
        UiDrawList list;
        ui.BuildDrawList(list);
        for (const UiQuad& q : list.quads) {
            if (q.sprite == sprite) return q.color;
        }
        return Color::Clear();
    }
};

TEST_F(Pointers, ClickNeedsPressAndReleaseOverTheSameButton) {
    // Press and release differ by 10 pixels both ways but stay inside the button, so this counts
    // as a click.
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Up, {650, 370});
    EXPECT_EQ(clicks, 1);
    Pointer(PointerPhase::Down, {640, 360});
    Pointer(PointerPhase::Up, {100, 100});  // released outside
    EXPECT_EQ(clicks, 1);
    Pointer(PointerPhase::Down, {100, 100});
    Pointer(PointerPhase::Up, {640, 360});  // pressed outside
    EXPECT_EQ(clicks, 1);
    Pointer(PointerPhase::Down, {640, 360});
    // Cancel comes at the very point of the press, so the phase alone, not the position, is what
    // prevents the click.
    Pointer(PointerPhase::Cancel, {640, 360});
    EXPECT_EQ(clicks, 1);
    // (560, 320) is 20 pixels in from the left edge and 10 from the top, so it hits; (20, 20) has
    // no element under it. The return value tells whether the click reached something.
    EXPECT_TRUE(events.Click({560, 320}));
    EXPECT_FALSE(events.Click({20, 20}));
    EXPECT_EQ(clicks, 2);
}

// Separates two ways to click: through the pointer, which needs a hit test, and through
// Button::Click, which does not. A group that stops blocking raycasts therefore defeats the first
// but not the second, while a switched off button or group defeats both.
TEST_F(Pointers, InteractableRulesForPointerAndCodeClicks) {
    struct Case {
        const char* what;
        bool ownSwitch;
        bool groupInteractable;
        bool groupBlocks;
        bool pointerClicks;
        bool codeClicks;
    };
    const Case cases[] = {
        {"interactable", true, true, true, true, true},
        {"button switched off", false, true, true, false, false},
        {"group not interactable", true, false, true, false, false},
        {"group lets pointers through", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate world per row keeps the group settings and handlers of one case out of the
        // next, and keeps the fixture's own centred button out of the way.
        UiTest::UiWorld w;
        Canvas& page = w.MakePixelCanvas();
        RectTransform& panel = w.MakeRect(page.GetTransform(), "Panel", {0, 0}, {400, 400});
        CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
        group.interactable = c.groupInteractable;
        group.blocksRaycasts = c.groupBlocks;
        Image& image = w.MakeImage(panel.GetTransform(), "Button", {0, 0}, {100, 100});
        Button& button = image.GetGameObject().AddComponent<Button>();
        button.SetInteractable(c.ownSwitch);
        int fired = 0;
        button.onClick.Add([&] { ++fired; });
        EXPECT_EQ(w.events.Click({640, 360}), c.pointerClicks);
        EXPECT_EQ(fired, c.pointerClicks ? 1 : 0);
        EXPECT_EQ(button.Click(), c.codeClicks);
        // The counter carries over from the pointer click above, so the expected value is a sum: 1
        // + 1 = 2 for the interactable row, 0 + 1 = 1 for the group that lets pointers through.
        EXPECT_EQ(fired, (c.pointerClicks ? 1 : 0) + (c.codeClicks ? 1 : 0));
    }
}

TEST_F(Pointers, TintFollowsPressedDisabledAndSelectedStatesWithoutTouchingColour) {
    const Color base = playImage->color;
    // The drawn colour is expected to be the image colour multiplied by the state's tint, channel
    // by channel, alpha included.
    auto tinted = [&](const Color& tint) {
        return Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
    };
    EXPECT_EQ(DrawnColorOf(), base);
    Pointer(PointerPhase::Down, {640, 360});
    EXPECT_EQ(play->VisualState(), ButtonVisualState::Pressed);
    EXPECT_EQ(DrawnColorOf(), tinted(play->pressedColor));
    Pointer(PointerPhase::Up, {640, 360});
    EXPECT_EQ(DrawnColorOf(), base);
    play->Select();
    EXPECT_EQ(DrawnColorOf(), tinted(play->selectedColor));
    EXPECT_TRUE(events.SubmitSelected());
    EXPECT_EQ(clicks, 2);  // the pointer's click and the submit
    // No frame runs between this switch and the next draw list, so the button's own switch has to
    // show at once. The canvas group further down gets a frame first.
    play->SetInteractable(false);
    EXPECT_EQ(DrawnColorOf(), tinted(play->disabledColor));
    EXPECT_FALSE(events.SubmitSelected());
    play->SetInteractable(true);
    // A canvas group switched off above reaches the tint in the next frame.
    playImage->GetGameObject().AddComponent<CanvasGroup>().interactable = false;
    runtime.Frame(1.0f / 60.0f);
    EXPECT_EQ(play->VisualState(), ButtonVisualState::Disabled);
    EXPECT_EQ(DrawnColorOf(), tinted(play->disabledColor));
    // The tint exists in the drawn quad alone. If a state wrote its tint into the image, repeated
    // state changes would multiply up and the original colour would be lost.
    EXPECT_EQ(playImage->color, base);
}

TEST_F(Pointers, EventTriggerReportsJoystickStyleDownDragUp) {
    // Anchored at (-400, -200) from the centre, the area has its middle at screen (240, 560),
    // where the press lands.
    Image& pad = MakeImage(canvas->GetTransform(), "JoystickArea", {-400, -200}, {300, 300});
    EventTrigger& trigger = pad.GetGameObject().AddComponent<EventTrigger>();
    std::vector<std::string> journal;
    std::vector<PointerEventData> drags;
    trigger.onPointerDown.Add([&](const PointerEventData& d) {
        journal.push_back("down");
        EXPECT_EQ(d.position, Vector2(240, 560));
        // The same point with y measured from the bottom: 720 - 560 = 160.
        EXPECT_EQ(d.uiPosition, Vector2(240, 160));
    });
    trigger.onDrag.Add([&](const PointerEventData& d) {
        journal.push_back("drag");
        drags.push_back(d);
    });
    trigger.onPointerUp.Add([&](const PointerEventData&) { journal.push_back("up"); });
    // Pointer id 3 has to be repeated in every phase, since press state is kept per pointer.
    Pointer(PointerPhase::Down, {240, 560}, 3);
    EXPECT_TRUE(events.IsPointerPressedOnUi(3));
    Pointer(PointerPhase::Move, {244, 560}, 3);  // under the drag threshold
    Pointer(PointerPhase::Move, {260, 540}, 3);
    Pointer(PointerPhase::Move, {900, 100}, 3);  // drags continue outside the area
    Pointer(PointerPhase::Up, {900, 100}, 3);
    EXPECT_FALSE(events.IsPointerPressedOnUi(3));
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].pressPosition, Vector2(240, 560));
    // Measured from the previous pointer position (244, 560), not from the press: 260 - 244 = 16
    // and 540 - 560 = -20. The small move reported no drag, yet it still advanced the previous
    // position.
    EXPECT_EQ(drags[0].delta, Vector2(16, -20));
    EXPECT_EQ(drags[0].uiDelta, Vector2(16, 20));  // y up
    // At (900, 100) there is nothing under the pointer, but the drag still goes to the object that
    // took the press.
    EXPECT_EQ(drags[1].currentObject, nullptr);
    EXPECT_EQ(drags[1].pressObject, &pad.GetGameObject());
    EXPECT_EQ(clicks, 0);
}

// A press on a card inside a scroll view starts as a button press and turns into a scroll once the
// pointer has moved far enough. The button then has to give up its press, or ending the scroll
// over the card would click it.
TEST_F(Pointers, DraggingAScrollStripReleasesTheButtonUnderTheFinger) {
    Image& view = MakeImage(canvas->GetTransform(), "View", {0, -250}, {600, 200});
    ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    // Unrestricted movement keeps bounds from altering the offset, so the content position can be
    // compared exactly.
    scroll.movementType = ScrollMovementType::Unrestricted;
    RectTransform& content = MakeRect(view.GetTransform(), "Content", {0, 0}, {1200, 200});
    scroll.content = Ref<RectTransform>(&content);
    Image& cardImage = MakeImage(content.GetTransform(), "Card", {0, 0}, {100, 100});
    Button& card = cardImage.GetGameObject().AddComponent<Button>();
    int cardClicks = 0;
    card.onClick.Add([&] { ++cardClicks; });

    const Vector2 onCard(640, 610);
    Pointer(PointerPhase::Down, onCard);
    EXPECT_TRUE(card.IsPressed());
    Pointer(PointerPhase::Move, onCard + Vector2(-30, 0));
    EXPECT_FALSE(card.IsPressed());
    EXPECT_TRUE(scroll.IsDragging());
    Pointer(PointerPhase::Move, onCard + Vector2(-50, 0));
    // The content has moved by the full 50 pixels since the press, including the first 30 that
    // turned the press into a drag.
    EXPECT_FLOAT_EQ(content.AnchoredPosition().x, -50.0f);
    // The card moved along with the content, so the release is still over its centre. The missing
    // click comes from the drag, not from a release outside.
    Pointer(PointerPhase::Up, onCard + Vector2(-50, 0));
    EXPECT_EQ(cardClicks, 0);
    EXPECT_FALSE(scroll.IsDragging());
    // A tap without moving still clicks the card.
    EXPECT_TRUE(events.Click(onCard + Vector2(-50, 0)));
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(Pointers, HandlersMayDestroyOrHideTheirObjectMidGesture) {
    Image& pad = MakeImage(canvas->GetTransform(), "Pad", {-400, 0}, {100, 100});
    EventTrigger& trigger = pad.GetGameObject().AddComponent<EventTrigger>();
    int ups = 0;
    // The pad is destroyed from inside its own press handler, so the Move and Up that follow must
    // cope with a press target that is gone. Up would otherwise be reported even outside the pad,
    // as for the joystick area.
    trigger.onPointerDown.Add([&](const PointerEventData&) { runtime.Destroy(pad.GetGameObject()); });
    trigger.onPointerUp.Add([&](const PointerEventData&) { ++ups; });
    Pointer(PointerPhase::Down, {240, 360});
    Pointer(PointerPhase::Move, {300, 360});
    Pointer(PointerPhase::Up, {300, 360});
    EXPECT_EQ(ups, 0);

    // Hiding the button from its own click handler must not undo the click being delivered. The
    // first click still returns true, and the second finds nothing to hit.
    play->onClick.Add([&] { play->GetGameObject().SetActive(false); });
    EXPECT_TRUE(events.Click({640, 360}));
    EXPECT_FALSE(events.Click({640, 360}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, SeveralPointersPressIndependently) {
    Image& other = MakeImage(canvas->GetTransform(), "Other", {-400, 0}, {100, 100});
    Button& second = other.GetGameObject().AddComponent<Button>();
    int secondClicks = 0;
    second.onClick.Add([&] { ++secondClicks; });
    Pointer(PointerPhase::Down, {640, 360}, 1);
    Pointer(PointerPhase::Down, {240, 360}, 2);
    EXPECT_TRUE(play->IsPressed());
    EXPECT_TRUE(second.IsPressed());
    // Releasing pointer 2 must finish the press on its own button alone; the press held by pointer
    // 1 survives and still clicks afterwards.
    Pointer(PointerPhase::Up, {240, 360}, 2);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_TRUE(play->IsPressed());
    Pointer(PointerPhase::Up, {640, 360}, 1);
    EXPECT_EQ(clicks, 1);
    events.Reset();
    EXPECT_EQ(events.Selected(), nullptr);
}

}  // namespace
