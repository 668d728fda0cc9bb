#include "game/character/PedestalBehavior.h"

#include "engine/core/GameObject.h"
#include "game/character/CharacterBehaviour.h"

namespace Kelvarin::Strandfire {

void PedestalBehavior::PlaceCharacter(Engine::GameObject& playerObject) {
    const Engine::Transform* spot = playerPosition.Get();
    if (spot == nullptr) spot = &GetTransform();
    const Engine::Vector3 position = spot->Position();
    // Through the character so its look point and agent move with it.
    if (auto* character = playerObject.GetComponent<CharacterBehaviour>()) {
        character->SetPosition(position);
    } else {
        playerObject.GetTransform().SetPositionAndRotation(position, Engine::Math::Identity());
    }
}

}  // namespace Kelvarin::Strandfire
