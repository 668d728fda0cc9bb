#pragma once
// Pointer events as plain Events, for game code that wants positions (the joystick: down, drag,
// up). It takes only the kinds that have subscribers, so an EventTrigger listening to clicks
// does not steal the drag from a scroll view above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class EventTrigger final : public Behaviour, public PointerHandler {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;
    Event<const PointerEventData&> onBeginDrag;
    Event<const PointerEventData&> onDrag;
    Event<const PointerEventData&> onEndDrag;

    [[nodiscard]] bool HandlesPointerEvent(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& data) override { onPointerDown.Raise(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp.Raise(data); }
    void OnPointerClick(PointerEventData& data) override {
        data.used = true;
        onPointerClick.Raise(data);
    }
    void OnBeginDrag(PointerEventData& data) override { onBeginDrag.Raise(data); }
    void OnDrag(PointerEventData& data) override { onDrag.Raise(data); }
    void OnEndDrag(PointerEventData& data) override { onEndDrag.Raise(data); }

protected:
    void Awake() override;
};

}  // namespace Engine
