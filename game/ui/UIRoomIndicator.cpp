/*
 * Switches the room-complete mark, whose own active flag is the only record of "reached"; without
 * a mark, IsReached stays false.
 */
#include "game/ui/UIRoomIndicator.h"

#include "engine/core/GameObject.h"

namespace Kelvarin {

void UIRoomIndicator::Init() {
    if (roomCompleteIndicator != nullptr) roomCompleteIndicator->SetActive(false);
}

void UIRoomIndicator::SetAsReached() {
    if (roomCompleteIndicator != nullptr) roomCompleteIndicator->SetActive(true);
}

bool UIRoomIndicator::IsReached() const {
    return roomCompleteIndicator != nullptr && roomCompleteIndicator->ActiveSelf();
}

}  // namespace Kelvarin
