#pragma once
// What the character asks of the gun in its hands. Concrete guns (minigun, shotgun, Tesla, lava
// launcher) derive from it; until one is equipped the character simply does not fire.
#include "engine/core/Behaviour.h"

namespace Kelvarin::Strandfire {

class CharacterBehaviour;

class BaseGunBehavior : public Engine::Behaviour {
public:
    // The character took the gun.
    virtual void Initialise(CharacterBehaviour& character) = 0;
    // Every physics step while the character has a target: the gun runs its own aim test and
    // fires when it passes.
    virtual void GunUpdate() = 0;
    // Every frame: hand targets of the model's rig.
    virtual void UpdateHandRig() {}
    // Room (re)start: bullets back to their pool.
    virtual void Reload() {}
    // A level is about to be played: damage recalculated for it.
    virtual void OnLevelLoaded() {}
    // The gun is about to be destroyed (a gun swap).
    virtual void OnGunUnloaded() {}
};

}  // namespace Kelvarin::Strandfire
