#pragma once
// One room of the level on the HUD's strip: the room-complete mark is off until the player reaches the room.
// Indicators are pooled by the HUD; the mark is a child object, reached by plain pointer (a pooled object's
// identity is renewed on every hand-out).
#include "engine/core/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Kelvarin {

class UIRoomIndicator final : public Engine::Behaviour {
public:
    void Configure(Engine::GameObject* completeIndicator) { roomCompleteIndicator = completeIndicator; }
    void Init();
    void SetAsReached();
    [[nodiscard]] bool IsReached() const;
    [[nodiscard]] Engine::GameObject* RoomCompleteIndicator() const { return roomCompleteIndicator; }

private:
    Engine::GameObject* roomCompleteIndicator = nullptr;  // a child of this object
};

}  // namespace Kelvarin
