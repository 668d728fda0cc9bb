/*
 * Registers the level's component types with a component registry, pairing each type name used in
 * templates with a reader that fills the new component's designer fields. The three pickup kinds
 * share one field reader, while the gate, idle animation and tutorial label have their own. Each
 * name is looked up before it is registered, so a repeated call on the same registry adds nothing
 * and an entry already there keeps its reader.
 */
#include "game/level/LevelComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/DropIdleAnimation.h"
#include "game/level/GateExitPointBehaviour.h"
#include "game/level/HealDropBehaviour.h"
#include "game/level/ItemDropBehaviour.h"
#include "game/level/TutorialLabelBehaviour.h"
#include "game/level/WeaponCardDropBehaviour.h"

namespace Kelvarin::LevelSystem {
namespace {

// Takes the base class, so derived pickups can be passed straight in and read the same fields.
void ReadItemDrop(ItemDropBehaviour& item, Engine::ComponentFields& f) {
    f.OptionalRef("animator", item.animator);
    f.OptionalRef("triggerRef", item.triggerRef);
    item.useAutoPickup = f.Optional<bool>("useAutoPickup", item.useAutoPickup);
}

// For pickup kinds with no fields of their own; T must derive from ItemDropBehaviour, or the call
// to ReadItemDrop won't compile.
template <typename T>
void RegisterItemDrop(Engine::ComponentRegistry& registry, const char* name) {
    if (registry.Has(name)) return;
    registry.Register<T>(name, [](T& item, Engine::ComponentFields& f) { ReadItemDrop(item, f); });
}

}  // namespace

void RegisterLevelComponentTypes(Engine::ComponentRegistry& registry) {
    if (!registry.Has("GateExitPointBehaviour")) {
        registry.Register<GateExitPointBehaviour>(
            "GateExitPointBehaviour", [](GateExitPointBehaviour& gate, Engine::ComponentFields& f) {
                f.OptionalRef("gates", gate.gates);
                // The member's current value is the fallback: a template without "size" keeps 4.5,
                // one with 6 gets 6.
                gate.size = f.Optional<float>("size", gate.size, {0.0f, 100.0f});
                // No range is passed here, as offsets may be negative: the default lowers the
                // doors by 2.6.
                gate.openOffset = f.Optional<Engine::Vector3>("openOffset", gate.openOffset);
                gate.openSeconds = f.Optional<float>("openSeconds", gate.openSeconds, {0.0f, 10.0f});
                gate.ringColor = f.Optional<Engine::Color>("ringColor", gate.ringColor);
            });
    }
    RegisterItemDrop<ItemDropBehaviour>(registry, "ItemDropBehaviour");
    RegisterItemDrop<HealDropBehaviour>(registry, "HealDropBehaviour");
    // Registered by hand rather than through RegisterItemDrop because the card reads one more
    // reference after the shared fields.
    if (!registry.Has("WeaponCardDropBehaviour")) {
        registry.Register<WeaponCardDropBehaviour>(
            "WeaponCardDropBehaviour", [](WeaponCardDropBehaviour& card, Engine::ComponentFields& f) {
                ReadItemDrop(card, f);
                f.OptionalRef("background", card.background);
            });
    }
    if (!registry.Has("DropIdleAnimation")) {
        registry.Register<DropIdleAnimation>("DropIdleAnimation", [](DropIdleAnimation& a, Engine::ComponentFields& f) {
            // The range is signed, so a negative speed spins the other way; the default 120 makes
            // a full turn in 3 seconds.
            a.spinDegreesPerSecond = f.Optional<float>("spinDegreesPerSecond", a.spinDegreesPerSecond, {-3600.0f, 3600.0f});
            a.bobHeight = f.Optional<float>("bobHeight", a.bobHeight, {0.0f, 10.0f});
            a.bobCyclesPerSecond = f.Optional<float>("bobCyclesPerSecond", a.bobCyclesPerSecond, {0.0f, 20.0f});
        });
    }
    if (!registry.Has("TutorialLabelBehaviour")) {
        registry.Register<TutorialLabelBehaviour>("TutorialLabelBehaviour", [](TutorialLabelBehaviour& l, Engine::ComponentFields& f) {
            // The lower bound is 1, not 0 as for the widths and bob values below.
            l.fontSize = f.Optional<float>("fontSize", l.fontSize, {1.0f, 400.0f});
            l.color = f.Optional<Engine::Color>("color", l.color);
            l.outlineColor = f.Optional<Engine::Color>("outlineColor", l.outlineColor);
            l.outlineWidth = f.Optional<float>("outlineWidth", l.outlineWidth, {0.0f, 50.0f});
            l.bobHeight = f.Optional<float>("bobHeight", l.bobHeight, {0.0f, 10.0f});
            l.bobCyclesPerSecond = f.Optional<float>("bobCyclesPerSecond", l.bobCyclesPerSecond, {0.0f, 20.0f});
        });
    }
}

}  // namespace Kelvarin::LevelSystem
