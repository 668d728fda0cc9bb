/*
 * Sets up a dropped weapon card and plays its landing effect. The base class is initialised first,
 * then the card type is stored and passed to the look source, whose rarity colour tints the
 * background.
 */
#include "game/level/WeaponCardDropBehaviour.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Kelvarin::LevelSystem {

void WeaponCardDropBehaviour::Initialise(const DropData& data, float availableDelay, float autoDelay, bool ignore) {
    ItemDropBehaviour::Initialise(data, availableDelay, autoDelay, ignore);
    weaponType = data.cardType;
    // Without a look source the previous look and tint stay as they were.
    if (!lookSource) return;
    look = lookSource(weaponType);
    if (background != nullptr) background->SetColor("_Color", look.rarityColor);
}

void WeaponCardDropBehaviour::OnLanded() { Engine::Particles::Play(LandParticle, GetTransform().Position()); }

}  // namespace Kelvarin::LevelSystem
