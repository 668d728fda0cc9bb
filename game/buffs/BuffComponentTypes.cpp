/*
 * Ties the chest behaviours to their template names and fills their public fields from template
 * data. The readers are layered: ReadChest handles what all chests share, ReadZoneChest adds the
 * fill circle and opening time, and the rewarded chest adds its ad holder to the shared part.
 */
#include "game/buffs/BuffComponentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Transform.h"
#include "game/buffs/CollapsedChestBehavior.h"
#include "game/buffs/InGameChestBehavior.h"
#include "game/buffs/RewardedChestBehavior.h"

namespace Kelvarin::Buffer {
namespace {

void ReadChest(AbstractChestBehavior& chest, Engine::ComponentFields& f) {
    f.OptionalRef("animatorRef", chest.animatorRef);
    f.OptionalRef("particle", chest.particle);
}

void ReadZoneChest(ZoneChestBehavior& chest, Engine::ComponentFields& f) {
    ReadChest(chest, f);
    f.OptionalRef("fillCircleHolder", chest.fillCircleHolder);
    // The member's current value is passed as the fallback, so the defaults stay in the chest
    // classes and a template names only what differs. The braces give the accepted range, here 0
    // to 60.
    chest.openDuration = f.Optional<float>("openDuration", chest.openDuration, {0.0f, 60.0f});
    chest.circleSize = f.Optional<float>("circleSize", chest.circleSize, {0.0f, 1000.0f});
    chest.circleColor = f.Optional<Engine::Color>("circleColor", chest.circleColor);
    chest.circleBackColor = f.Optional<Engine::Color>("circleBackColor", chest.circleBackColor);
}

template <typename T>
void RegisterZoneChest(Engine::ComponentRegistry& registry, const char* name) {
    // Skipping a known name is what makes a second registration call harmless. T must derive from
    // ZoneChestBehavior for the reader to accept it.
    if (registry.Has(name)) return;
    registry.Register<T>(name, [](T& chest, Engine::ComponentFields& f) { ReadZoneChest(chest, f); });
}

}  // namespace

void RegisterBuffComponentTypes(Engine::ComponentRegistry& registry) {
    RegisterZoneChest<InGameChestBehavior>(registry, "InGameChestBehavior");
    RegisterZoneChest<CollapsedChestBehavior>(registry, "CollapsedChestBehavior");
    if (!registry.Has("RewardedChestBehavior")) {
        registry.Register<RewardedChestBehavior>("RewardedChestBehavior",
                                                 [](RewardedChestBehavior& chest, Engine::ComponentFields& f) {
                                                     ReadChest(chest, f);
                                                     f.OptionalRef("adHolder", chest.adHolder);
                                                 });
    }
}

}  // namespace Kelvarin::Buffer
