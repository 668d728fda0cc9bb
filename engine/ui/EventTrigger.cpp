#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void EventTrigger::Awake() { RectTransform::Ensure(GetGameObject()); }

bool EventTrigger::HandlesPointerEvent(PointerEventKind kind) const {
    switch (kind) {
        case PointerEventKind::Down: return !onPointerDown.Empty();
        case PointerEventKind::Up: return !onPointerUp.Empty();
        case PointerEventKind::Click: return !onPointerClick.Empty();
        // A drag is one gesture: any of its three events claims all of them.
        case PointerEventKind::BeginDrag:
        case PointerEventKind::Drag:
        case PointerEventKind::EndDrag: return !onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty();
    }
    return false;
}

}  // namespace Engine
