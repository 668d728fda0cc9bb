#pragma once
// The menu pedestal shown under the character between levels. The pedestal template's behaviour
// implements it; the level controller places the pedestal and asks it to take the character.
namespace Engine {
class GameObject;
}

namespace Kelvarin::LevelSystem {

class ILevelPedestal {
public:
    virtual ~ILevelPedestal() = default;
    // Stands the player's object on the pedestal.
    virtual void PlaceCharacter(Engine::GameObject& playerObject) = 0;
};

}  // namespace Kelvarin::LevelSystem
