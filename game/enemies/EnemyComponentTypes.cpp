/*
 * Tells a component registry how to build the enemies' parts from object templates: behaviours,
 * state machines, animation relay, weapon rig, bullet and grenade. Each type is registered under a
 * text name with a reader that copies template keys into a component's public fields. Enemy
 * behaviours share one reader for their common fields and then read their own; the machines share
 * a template that reads only a start state. Readers mostly pass a field's present value as the
 * fallback, so a key left out of a template keeps the default set in the class. Tuning such as
 * health or bullet speed is not read here, since it belongs to the enemies database rows.
 */
#include "game/enemies/EnemyComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Ease.h"
#include "game/enemies/CowboyEnemyBehavior.h"
#include "game/enemies/CowboyStateMachine.h"
#include "game/enemies/DemoEnemyBehavior.h"
#include "game/enemies/DemoStateMachine.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/enemies/GrenadeBehavior.h"
#include "game/enemies/GrenaderEnemyBehavior.h"
#include "game/enemies/GrenaderStateMachine.h"
#include "game/enemies/MeleeEnemyBehaviour.h"
#include "game/enemies/MeleeStateMachine.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "game/enemies/RifleEnemyBehavior.h"
#include "game/enemies/RifleStateMachine.h"
#include "game/enemies/ShotgunerEnemyBehavior.h"
#include "game/enemies/ShotgunnerStateMachine.h"
#include "game/enemies/SniperEnemyBehavior.h"
#include "game/enemies/SniperStateMachine.h"
#include "game/enemies/WeaponRigBehavior.h"

#include <functional>
#include <string>

namespace Engine {
// Ties the enum's members to the text that templates use. It has to stand before the reader that
// asks for this enum, because a specialisation must be declared before its first use.
template <>
struct EnumNames<Kelvarin::Strandfire::RigType> {
    using E = Kelvarin::Strandfire::RigType;
    // The array size is part of the type, so a new rig type needs both another entry and a larger
    // count.
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"OneHanded", E::OneHanded}, {"TwoHanded", E::TwoHanded}}};
};
template <>
struct EnumNames<Kelvarin::Strandfire::HandType> {
    using E = Kelvarin::Strandfire::HandType;
    // These spellings are the words a template writes for primaryHandType, so renaming one breaks
    // existing data even though the code still compiles.
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Left", E::Left}, {"Right", E::Right}}};
};
}  // namespace Engine

namespace Kelvarin::Strandfire {

namespace {

using Engine::ComponentFields;

// Callers spell out T, since it can't be deduced from a lambda; with T fixed, the lambda converts
// to the std::function parameter.
template <typename T>
void Add(Engine::ComponentRegistry& registry, std::string name, std::function<void(T&, ComponentFields&)> read) {
    // A name that is already known keeps its first reader, which makes repeated registration
    // harmless. The name is moved only after the check has used it.
    if (!registry.Has(name)) registry.Register<T>(std::move(name), std::move(read));
}

// The fields every enemy behaviour has.
void ReadEnemy(BaseEnemyBehavior& e, ComponentFields& f) {
    // The current offset doubles as the fallback, so a template without this key leaves the class
    // default in place.
    e.healthBarOffset = f.Optional<Engine::Vector3>("healthBarOffset", e.healthBarOffset);
    f.OptionalRef("rightHandBone", e.rightHandBone);
    f.OptionalRef("leftHandBone", e.leftHandBone);
    // The key is "model" while the member is modelTransform; templates depend on the key, so the
    // member can be renamed freely but the key can't.
    f.OptionalRef("model", e.modelTransform);
    f.OptionalRef("baseHitCollider", e.baseHitCollider);
    f.RefList("weapons", e.weapons);
    f.RefList("meshRenderers", e.meshRenderers);
    // The elite look is nested in eliteCase but flat in the data, with keys that start with
    // "elite". The range keeps the scale above zero, and a value such as 1.2 lies well inside it.
    e.eliteCase.modelScale = f.Optional<float>("eliteScale", e.eliteCase.modelScale, {0.1f, 10.0f});
    e.eliteCase.bodyColor = f.Optional<Engine::Color>("eliteColor", e.eliteCase.bodyColor);
    f.RefList("eliteTinted", e.eliteCase.tintedParts);
    f.RefList("eliteParts", e.eliteCase.eliteParts);
    f.RefList("eliteMarkers", e.eliteCase.markers);
}

// Serves every machine because the state enum is taken from the type of the machine's own
// startState, so no machine has to name its enum here.
template <typename M>
void AddMachine(Engine::ComponentRegistry& registry, std::string name) {
    Add<M>(registry, std::move(name), [](M& m, ComponentFields& f) {
        using State = decltype(m.startState);
        // The data holds the state as a plain number, so reordering a machine's enum changes what
        // existing templates start in. A missing key gives 0, not the value the member already
        // had, unlike the fallbacks of the other readers.
        m.startState = static_cast<State>(f.Optional<int>("startState", 0, {0, 16}));
    });
}

}  // namespace

void RegisterEnemyComponentTypes(Engine::ComponentRegistry& registry) {
    // The shared fields are read first and then the type's own; the same pattern holds for each
    // enemy behaviour below.
    Add<RangeEnemyBehaviour>(registry, "RangeEnemyBehaviour", [](RangeEnemyBehaviour& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("shootPointTransform", e.shootPointTransform);
        e.gunFireParticle = f.Optional<std::string>("gunFireParticle", e.gunFireParticle);
    });
    Add<MeleeEnemyBehaviour>(registry, "MeleeEnemyBehaviour", [](MeleeEnemyBehaviour& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("hitParticlePosition", e.hitParticlePosition);
    });
    Add<DemoEnemyBehavior>(registry, "DemoEnemyBehavior", [](DemoEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("explosionCircle", e.explosionCircle);
        f.OptionalRef("bombBone", e.bombBone);
        f.OptionalRef("bombObj", e.bombObj);
        f.OptionalRef("fuseObj", e.fuseObj);
        f.OptionalRef("weaponRigBehavior", e.weaponRigBehavior);
    });
    Add<SniperEnemyBehavior>(registry, "SniperEnemyBehavior", [](SniperEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("weaponExit", e.weaponExit);
        f.OptionalRef("laserTransform", e.laserTransform);
        f.OptionalRef("laserRenderer", e.laserRenderer);
        e.alertColor = f.Optional<Engine::Color>("alertColor", e.alertColor);
        e.redColor = f.Optional<Engine::Color>("redColor", e.redColor);
        e.gunFireParticle = f.Optional<std::string>("gunFireParticle", e.gunFireParticle);
    });
    Add<RifleEnemyBehavior>(registry, "RifleEnemyBehavior", [](RifleEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("shootingPoint", e.shootingPoint);
        f.OptionalRef("aimLine", e.aimLine);
        // Zero is an accepted duration, whereas the length on the next line has a lower bound
        // above zero.
        e.aimLineDuration = f.Optional<float>("aimLineDuration", e.aimLineDuration, {0.0f, 5.0f});
        e.aimLineLength = f.Optional<float>("aimLineLength", e.aimLineLength, {0.5f, 200.0f});
        e.gunFireParticle = f.Optional<std::string>("gunFireParticle", e.gunFireParticle);
    });
    // Each hand has its own shoot point and its own particle, so one side can be set without
    // touching the other.
    Add<CowboyEnemyBehavior>(registry, "CowboyEnemyBehavior", [](CowboyEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("leftShootPoint", e.leftShootPoint);
        f.OptionalRef("rightShootPoint", e.rightShootPoint);
        e.leftGunFireParticle = f.Optional<std::string>("leftGunFireParticle", e.leftGunFireParticle);
        e.rightGunFireParticle = f.Optional<std::string>("rightGunFireParticle", e.rightGunFireParticle);
    });
    Add<GrenaderEnemyBehavior>(registry, "GrenaderEnemyBehavior", [](GrenaderEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("grenadeStartPosition", e.grenadeStartPosition);
        f.OptionalRef("grenadeObject", e.grenadeObject);
    });
    Add<ShotgunerEnemyBehavior>(registry, "ShotgunerEnemyBehavior", [](ShotgunerEnemyBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("shootPoint", e.shootPoint);
        e.shootParticle = f.Optional<std::string>("shootParticle", e.shootParticle);
        e.reloadParticle = f.Optional<std::string>("reloadParticle", e.reloadParticle);
    });

    // The registered names drop the Enemy namespace, and templates must use the short form.
    AddMachine<Enemy::RangeStateMachine>(registry, "RangeStateMachine");
    AddMachine<Enemy::MeleeStateMachine>(registry, "MeleeStateMachine");
    AddMachine<Enemy::DemoStateMachine>(registry, "DemoStateMachine");
    AddMachine<Enemy::SniperStateMachine>(registry, "SniperStateMachine");
    AddMachine<Enemy::RifleStateMachine>(registry, "RifleStateMachine");
    AddMachine<Enemy::CowboyStateMachine>(registry, "CowboyStateMachine");
    AddMachine<Enemy::GrenaderStateMachine>(registry, "GrenaderStateMachine");
    AddMachine<Enemy::ShotgunnerStateMachine>(registry, "ShotgunnerStateMachine");

    // Only the ragdoll size is data; the link back to the enemy is set by the enemy itself when it
    // is created.
    Add<EnemyAnimationCallback>(registry, "EnemyAnimationCallback", [](EnemyAnimationCallback& c, ComponentFields& f) {
        c.ragdollSizeMultiplier = f.Optional<float>("ragdollSizeMultiplier", c.ragdollSizeMultiplier, {0.01f, 100.0f});
    });
    Add<WeaponRigBehavior>(registry, "WeaponRigBehavior", [](WeaponRigBehavior& w, ComponentFields& f) {
        // Read as text and matched through the EnumNames entries at the top, so "OneHanded"
        // becomes RigType::OneHanded.
        w.rigType = f.Optional<RigType>("rigType", w.rigType);
        w.primaryHandType = f.Optional<HandType>("primaryHandType", w.primaryHandType);
        f.OptionalRef("primaryHandAnchor", w.primaryHandAnchor);
        f.OptionalRef("offHandAnchor", w.offHandAnchor);
        w.stickToPrimaryHand = f.Optional<bool>("stickToPrimaryHand", w.stickToPrimaryHand);
        w.enableRigWeaponInEditor = f.Optional<bool>("enableRigWeaponInEditor", w.enableRigWeaponInEditor);
    });
    // The trail is the only template field, because damage, speed and travel distance are handed
    // over through Initialise.
    Add<EnemyBulletBehavior>(registry, "EnemyBulletBehavior",
                             [](EnemyBulletBehavior& b, ComponentFields& f) { f.OptionalRef("trailRenderer", b.trailRenderer); });
    Add<GrenadeBehavior>(registry, "GrenadeBehavior", [](GrenadeBehavior& g, ComponentFields& f) {
        // The bounds keep the launch angle in degrees strictly between flat (0) and straight up
        // (90).
        g.angle = f.Optional<float>("angle", g.angle, {1.0f, 89.0f});
        g.gravity = f.Optional<float>("gravity", g.gravity, {0.1f, 10000.0f});
        g.explosionRadius = f.Optional<float>("explosionRadius", g.explosionRadius, {0.1f, 100.0f});
        f.OptionalRef("sphereRenderer", g.sphereRenderer);
        g.startColor = f.Optional<Engine::Color>("startColor", g.startColor);
        g.endColor = f.Optional<Engine::Color>("endColor", g.endColor);
        g.angularVelocityMin = f.Optional<Engine::Vector3>("angularVelocityMin", g.angularVelocityMin);
        g.angularVelocityMax = f.Optional<Engine::Vector3>("angularVelocityMax", g.angularVelocityMax);
        // The easing travels as a name. The fallback is the current easing's own name, so a
        // missing key resolves back to the same value.
        const std::string easing = f.Optional<std::string>("easing", std::string(Engine::Ease::Name(g.easing)));
        if (const auto type = Engine::Ease::TryFromName(easing)) {
            g.easing = *type;
        } else {
            // An unknown name leaves g.easing unchanged and is reported against the key, with the
            // found text in quotes: "QuadOot" would be shown beside the expected example
            // "QuadOut".
            f.FailAt("easing", "an ease name (\"QuadOut\")", "\"" + easing + "\"");
        }
    });
}

}  // namespace Kelvarin::Strandfire
