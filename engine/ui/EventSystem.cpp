/*
 * Routes raw pointer events to the UI components that handle them. ProcessPointer finds the
 * pointer's state and passes it to Down, Move or Release. Down hit-tests the screen and remembers
 * which components took the press and the drag, and the later phases talk to those rather than to
 * whatever lies under the pointer. Handlers run synchronously and may destroy objects or feed in
 * new events, so targets are held as Ref and tested for life again before calls. The gamepad
 * selection is kept apart from the pointer states.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine {
namespace {
constexpr int EventSystemOrder = 901;
// Touch screens report up to ten fingers; a fixed capacity keeps states in place while a
// handler feeds more events from inside a callback.
constexpr size_t MaxPointers = 16;

bool IsLive(const Component* c) { return c != nullptr && c->IsActiveAndEnabled() && !c->IsDestroyPending(); }

PointerHandler* HandlerOf(Component* c) { return IsLive(c) ? dynamic_cast<PointerHandler*>(c) : nullptr; }

bool Handles(Component* c, PointerEventKind kind) {
    const PointerHandler* h = HandlerOf(c);
    return h != nullptr && h->HandlesPointerEvent(kind);
}
}  // namespace

// Reserving the full capacity means emplace_back in StateOf never reallocates, so a PointerState&
// held by Down or Move stays valid when a handler brings in a new pointer.
EventSystem::EventSystem(Runtime& owner) : runtime(owner) { pointers.reserve(MaxPointers); }

EventSystem& EventSystem::Of(Runtime& owner) {
    if (auto* existing = owner.GetSystem<EventSystem>()) return *existing;
    return static_cast<EventSystem&>(owner.AdoptSystem(std::make_unique<EventSystem>(owner), EventSystemOrder));
}

Component* EventSystem::FindHandler(GameObject* from, PointerEventKind kind) {
    // The nearest object wins, then component order within it; a press on a child therefore
    // reaches a handler on its parent only if the child has none for this kind.
    for (Transform* t = from != nullptr ? &from->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        for (const auto& owned : t->GetGameObject().Components()) {
            if (Handles(owned.get(), kind)) return owned.get();
        }
    }
    return nullptr;
}

GameObject* EventSystem::HitObject(Vector2 position) {
    Graphic* g = UiSystem::Of(runtime).Raycast(position);
    return g != nullptr ? &g->GetGameObject() : nullptr;
}

EventSystem::PointerState* EventSystem::StateOf(int pointerId) {
    for (PointerState& p : pointers) {
        if (p.pointerId == pointerId) return &p;
    }
    // A released pointer keeps its slot, so the limit counts distinct ids seen since Reset,
    // CodePointerId included.
    if (pointers.size() >= MaxPointers) {
        Log::ErrorF("[UI]: pointer {} ignored: {} pointers are tracked already", pointerId, MaxPointers);
        return nullptr;
    }
    PointerState& p = pointers.emplace_back();
    p.pointerId = pointerId;
    return &p;
}

PointerEventData EventSystem::MakeData(const PointerState& p, Vector2 delta, GameObject* current) const {
    PointerEventData d;
    d.pointerId = p.pointerId;
    d.position = p.position;
    d.pressPosition = p.pressPosition;
    d.delta = delta;
    d.uiPosition = UiSystem::Of(runtime).ScreenToUiWorld(p.position);
    // Screen y runs down and UI y runs up: a move of (3, 5) pixels becomes (3, -5).
    d.uiDelta = {delta.x, -delta.y};
    d.dragging = p.dragging;
    d.pressObject = p.pressObject.Get();
    d.currentObject = current;
    return d;
}

void EventSystem::ProcessPointer(const PointerEvent& event) {
    PointerState* p = StateOf(event.pointerId);
    if (p == nullptr) return;
    switch (event.phase) {
        case PointerPhase::Down: Down(*p, event.position); break;
        case PointerPhase::Move: Move(*p, event.position); break;
        case PointerPhase::Up: Release(*p, event.position, false); break;
        case PointerPhase::Cancel: Release(*p, event.position, true); break;
    }
}

void EventSystem::Down(PointerState& p, Vector2 position) {
    if (p.down) Release(p, p.position, true);  // the release of the last press was lost
    GameObject* hit = HitObject(position);
    p.down = true;
    p.pressedOnUi = hit != nullptr;
    p.dragging = false;
    p.eligibleForClick = true;
    p.position = p.pressPosition = position;
    p.pressObject = Ref<GameObject>(hit);
    p.press.Reset();
    p.drag.Reset();
    if (hit == nullptr) return;

    // Handlers may destroy anything, the hit object included: re-read it after each call.
    const Ref<GameObject> current(hit);
    PointerEventData d = MakeData(p, Vector2(0.0f), current.Get());
    const Ref<Component> downRef(FindHandler(current.Get(), PointerEventKind::Down));
    if (PointerHandler* h = HandlerOf(downRef.Get())) h->OnPointerDown(d);
    Component* click = FindHandler(current.Get(), PointerEventKind::Click);
    // The component that took Down keeps the press even if a Click handler sits above it in the
    // hierarchy; the Click handler gets the press only when downRef is empty.
    p.press = downRef ? downRef : Ref<Component>(click);
    Component* drag = FindHandler(current.Get(), PointerEventKind::Drag);
    p.drag = Ref<Component>(drag);
    d = MakeData(p, Vector2(0.0f), current.Get());
    if (PointerHandler* h = HandlerOf(drag)) h->OnInitializePotentialDrag(d);
}

void EventSystem::Move(PointerState& p, Vector2 position) {
    const Vector2 delta = position - p.position;
    p.position = position;
    if (!p.down || HandlerOf(p.drag.Get()) == nullptr) return;
    const Ref<GameObject> current(HitObject(position));
    // Distance counts from the press, not from the last move: pressed at (100, 100), a move to
    // (106, 100) is 6 and waits, then (106, 108) is 10 and begins the drag at the default
    // threshold, with a delta of only (0, 8). OnDrag follows in the same call.
    if (!p.dragging && glm::length(position - p.pressPosition) >= dragThresholdPixels) {
        p.dragging = true;
        PointerEventData d = MakeData(p, delta, current.Get());
        if (PointerHandler* h = HandlerOf(p.drag.Get())) h->OnBeginDrag(d);
        // A drag taken by another handler ends the press: the pressed button lets go, no click.
        Component* press = p.press.Get();
        // One component holding both press and drag keeps its press, so it can still be clicked at
        // the end of the drag.
        if (press != nullptr && press != p.drag.Get()) {
            d = MakeData(p, delta, current.Get());
            if (Handles(press, PointerEventKind::Up)) HandlerOf(press)->OnPointerUp(d);
            p.press.Reset();
            p.eligibleForClick = false;
        }
    }
    if (p.dragging && delta != Vector2(0.0f)) {
        PointerEventData d = MakeData(p, delta, current.Get());
        if (PointerHandler* h = HandlerOf(p.drag.Get())) h->OnDrag(d);
    }
}

void EventSystem::Release(PointerState& p, Vector2 position, bool cancelled) {
    if (!p.down) {
        p.position = position;
        return;
    }
    const Vector2 delta = position - p.position;
    p.position = position;
    // A cancel has no current object and gives no click, yet Up and EndDrag still go out so that
    // handlers can finish.
    const Ref<GameObject> current(cancelled ? nullptr : HitObject(position));
    const Ref<Component> press = p.press;
    const Ref<Component> drag = p.drag;
    const bool wasDragging = p.dragging;
    const bool eligible = p.eligibleForClick && !cancelled;
    // The pointer is free before any handler runs, so a handler may press again.
    PointerEventData d = MakeData(p, delta, current.Get());
    p.down = false;
    p.pressedOnUi = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.press.Reset();
    p.drag.Reset();
    p.pressObject.Reset();

    if (Handles(press.Get(), PointerEventKind::Up)) HandlerOf(press.Get())->OnPointerUp(d);
    // OnPointerUp may have destroyed the target, hence another life test; it also rules out a null
    // press matching a null search result. A click needs the search from the release point to end
    // at the very component that held the press.
    if (eligible && IsLive(press.Get()) && FindHandler(current.Get(), PointerEventKind::Click) == press.Get()) {
        d.currentObject = current.Get();
        HandlerOf(press.Get())->OnPointerClick(d);
        clickDispatched = clickDispatched || d.used;
    }
    if (wasDragging) {
        d.currentObject = current.Get();
        if (PointerHandler* h = HandlerOf(drag.Get())) h->OnEndDrag(d);
    }
}

bool EventSystem::Click(Vector2 screenPoint) {
    clickDispatched = false;
    ProcessPointer({CodePointerId, PointerPhase::Down, screenPoint});
    ProcessPointer({CodePointerId, PointerPhase::Up, screenPoint});
    return clickDispatched;
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) { return UiSystem::Of(runtime).Raycast(screenPoint) != nullptr; }

bool EventSystem::IsPointerPressedOnUi(int pointerId) const {
    for (const PointerState& p : pointers) {
        if (p.pointerId == pointerId) return p.down && p.pressedOnUi;
    }
    return false;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Stored before the tints are refreshed, so Selected() already gives the new object while
    // RefreshTint runs on the old and new buttons.
    selected = Ref<GameObject>(object);
    if (old != nullptr) {
        if (Button* b = old->GetComponent<Button>()) b->RefreshTint();
    }
    if (object != nullptr) {
        if (Button* b = object->GetComponent<Button>()) b->RefreshTint();
    }
}

bool EventSystem::SubmitSelected() {
    GameObject* object = selected.Get();
    Button* b = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return b != nullptr && b->Submit();
}

void EventSystem::Reset() {
    // clear() keeps the reserved capacity, so references to states stay stable for pointers added
    // afterwards too.
    pointers.clear();
    selected.Reset();
}

}  // namespace Engine
