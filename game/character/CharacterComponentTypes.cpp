/*
 * Teaches a component registry how to fill the player-side components from JSON object templates:
 * the character and its parts, the guns, the bullets and the joystick. Each type name is paired
 * with a reader that receives the component and its fields. The readers hand the member's current
 * value in as the fallback, so a key left out of a template keeps the default set in the class.
 * Small helpers read the nested shapes such as movement blocks, value pairs and layer lists. The
 * gun and bullet readers run a shared reader first and then add the keys of their own type.
 */
#include "game/character/CharacterComponentTypes.h"

#include "engine/animation/AnimationComponentTypes.h"
#include "engine/content/ComponentFields.h"
#include "engine/physics/LayerTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/character/AimRingBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/EnemyDetector.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/character/Joystick.h"
#include "game/character/LavaGunProBehavior.h"
#include "game/character/LavaProBulletBehavior.h"
#include "game/character/MiniGunBehavior.h"
#include "game/character/MinigunProBulletBehavior.h"
#include "game/character/ShotgunBehavior.h"
#include "game/character/ShotgunBulletBehavior.h"
#include "game/character/TeslaBulletBehavior.h"
#include "game/character/TeslaGunBehavior.h"
#include "game/character/PedestalBehavior.h"
#include "game/character/RagdollBehavior.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvarin::Strandfire {

namespace {

using Engine::ComponentFields;

// T is named at each call, not deduced, which is what lets a plain lambda convert to the
// std::function parameter. The first registration of a name wins: a later one under the same name
// is dropped along with its reader.
template <typename T>
void Add(Engine::ComponentRegistry& registry, std::string name, std::function<void(T&, ComponentFields&)> read) {
    // The name must be tested before it is moved from, because it is no longer usable for a lookup
    // afterwards.
    if (!registry.Has(name)) registry.Register<T>(std::move(name), std::move(read));
}

// Merges a movement block over `fallback` key by key. A block holding only "moveSpeed": 6 yields a
// speed of 6 with the fallback's rotation speed, acceleration and animation multiplier; with no
// block at all the fallback comes back unchanged.
MovementSettings ReadMovement(const Engine::JsonReader& r, MovementSettings fallback) {
    if (!r.IsPresent()) return fallback;
    MovementSettings m = fallback;
    m.RotationSpeed = r.Optional<float>("rotationSpeed", m.RotationSpeed, {0.0f, 1000.0f});
    m.MoveSpeed = r.Optional<float>("moveSpeed", m.MoveSpeed, {0.0f, 100.0f});
    m.Acceleration = r.Optional<float>("acceleration", m.Acceleration, {0.0f, 1000.0f});
    const Engine::JsonReader multiplier = r.Child("animationMultiplier");
    // The multiplier may be left out as a whole, but once it is present both ends are required, so
    // a pair is never half template and half default.
    if (multiplier.IsPresent()) {
        m.AnimationMultiplier.firstValue = multiplier.Required<float>("firstValue");
        m.AnimationMultiplier.secondValue = multiplier.Required<float>("secondValue");
    }
    return m;
}

// A layer mask written as layer names: ["Enemy", "Obstacle"]. An unknown name is an error.
Engine::LayerMask ReadLayerMask(ComponentFields& f, std::string_view key, Engine::LayerMask fallback) {
    // A missing key keeps the fallback, while an empty list is a real value: it gives mask 0,
    // which selects no layer.
    if (!f.Has(key)) return fallback;
    int mask = 0;
    for (const Engine::JsonReader& element : f.Array(key)) {
        const std::string name = element.As<std::string>();
        // Names are resolved against the table active when the template is read, not when the
        // types are registered, so the layer table has to be in place before any template with
        // layer names is loaded.
        const int index = Engine::LayerTable::Active().IndexOf(name);
        // A negative index must not reach the shift below, where it would be undefined behaviour;
        // the entry is reported and skipped.
        if (index < 0) {
            element.Fail("a layer name from the layer table", "\"" + name + "\"");
            continue;
        }
        // One bit per layer: indexes 3 and 8 give 8 + 256 = 264. A name listed twice sets the same
        // bit again and changes nothing.
        mask |= 1 << index;
    }
    return mask;
}

// All or nothing: without the object the fallback pair is used whole, and with it both values are
// required.
DuoInt ReadDuoInt(ComponentFields& f, std::string_view key, DuoInt fallback) {
    const Engine::JsonReader range = f.Child(key);
    if (!range.IsPresent()) return fallback;
    return {range.Required<int>("firstValue"), range.Required<int>("secondValue")};
}

// The float twin of ReadDuoInt, under the same all-or-nothing rule.
DuoFloat ReadDuoFloat(ComponentFields& f, std::string_view key, DuoFloat fallback) {
    const Engine::JsonReader range = f.Child(key);
    if (!range.IsPresent()) return fallback;
    DuoFloat value;
    value.firstValue = range.Required<float>("firstValue");
    value.secondValue = range.Required<float>("secondValue");
    return value;
}

// The fields every gun has.
void ReadGun(BaseGunBehavior& g, ComponentFields& f) {
    // Takes the gun by its base class, so a single reader serves each gun type; the type's own
    // reader calls this first and then reads its extra keys.
    g.characterShootAnimation = f.Optional<std::string>("characterShootAnimation", g.characterShootAnimation);
    f.OptionalRef("leftHandHolder", g.leftHandHolder);
    f.OptionalRef("rightHandHolder", g.rightHandHolder);
    f.OptionalRef("shootPoint", g.shootPoint);
    g.upgradeParticleOffset = f.Optional<Engine::Vector3>("upgradeParticleOffset", g.upgradeParticleOffset);
    g.upgradeParticleSize = f.Optional<float>("upgradeParticleSize", g.upgradeParticleSize, {0.0f, 100.0f});
    // The list replaces the default mask and does not add to it: a template naming just "Enemy"
    // drops any other layer the class had set.
    g.targetLayers = ReadLayerMask(f, "targetLayers", g.targetLayers);
    g.shootParticle = f.Optional<std::string>("shootParticle", g.shootParticle);
}

// Shared by the lava gun and its pro type, which take the same keys and differ only in the class
// created.
void ReadLavaGun(LavaGunBehavior& g, ComponentFields& f) {
    ReadGun(g, f);
    f.OptionalRef("graphicsTransform", g.graphicsTransform);
    g.explosionRadius = f.Optional<float>("explosionRadius", g.explosionRadius, {0.0f, 100.0f});
    g.bulletHeight = ReadDuoFloat(f, "bulletHeight", g.bulletHeight);
}

// The layer mask is the one key common to the bullets; a bullet type with more keys reads them
// after this call.
void ReadBullet(PlayerBulletBehavior& b, ComponentFields& f) { b.hitLayers = ReadLayerMask(f, "hitLayers", b.hitLayers); }

}  // namespace

// Nothing is read from a template here: the readers are only stored for later. They capture
// nothing, so they stay valid after this function returns.
void RegisterCharacterComponentTypes(Engine::ComponentRegistry& registry) {
    // The character models carry an animator and the arm rigs.
    Engine::RegisterAnimationComponentTypes(registry);
    // Health is not a template key, since SetStats supplies it, and the gun likewise arrives
    // through SetGun.
    Add<CharacterBehaviour>(registry, "CharacterBehaviour", [](CharacterBehaviour& c, ComponentFields& f) {
        c.healthBarOffset = f.Optional<Engine::Vector3>("healthBarOffset", c.healthBarOffset);
        c.defaultRange = f.Optional<float>("defaultRange", c.defaultRange, {1.0f, 100.0f});
        // The particle is held as a wrapper around a name, so the current name is taken out as the
        // fallback and wrapped again.
        c.healingParticle = NamedParticle(f.Optional<std::string>("healingParticle", c.healingParticle.Name()));
        c.targetRingActiveColor = f.Optional<Engine::Color>("targetRingActiveColor", c.targetRingActiveColor);
        c.targetRingDisabledColor = f.Optional<Engine::Color>("targetRingDisabledColor", c.targetRingDisabledColor);
        c.targetRingSpecialColor = f.Optional<Engine::Color>("targetRingSpecialColor", c.targetRingSpecialColor);
        // Each block falls back to its own class defaults: an absent aiming block does not copy
        // the free one. Both are assigned in place, so activeMovementSettings, which starts out
        // pointing at movementSettings, sees the values read here.
        c.movementSettings = ReadMovement(f.Child("movementSettings"), c.movementSettings);
        c.movementAimingSettings = ReadMovement(f.Child("movementAimingSettings"), c.movementAimingSettings);
    });
    Add<CharacterGraphics>(registry, "CharacterGraphics", [](CharacterGraphics& g, ComponentFields& f) {
        f.OptionalRef("leftLeg", g.leftLeg);
        f.OptionalRef("rightLeg", g.rightLeg);
        f.OptionalRef("leftArm", g.leftArm);
        f.OptionalRef("rightArm", g.rightArm);
        f.OptionalRef("wudi", g.wudi);
        // A model may omit these holders; CharacterBehaviour describes the model's "GunHolder"
        // child as the holder of last resort.
        f.OptionalRef("minigunHolderTransform", g.minigunHolderTransform);
        f.OptionalRef("shootGunHolderTransform", g.shootGunHolderTransform);
        f.OptionalRef("rocketHolderTransform", g.rocketHolderTransform);
        f.OptionalRef("teslaHolderTransform", g.teslaHolderTransform);
        f.OptionalRef("leftHandController", g.leftHandController);
        f.OptionalRef("rightHandController", g.rightHandController);
        g.leftHandExtraRotation = f.Optional<Engine::Vector3>("leftHandExtraRotation", g.leftHandExtraRotation);
        g.rightHandExtraRotation = f.Optional<Engine::Vector3>("rightHandExtraRotation", g.rightHandExtraRotation);
        g.shotKickDegrees = f.Optional<float>("shotKickDegrees", g.shotKickDegrees, {0.0f, 90.0f});
        g.shotKickRecovery = f.Optional<float>("shotKickRecovery", g.shotKickRecovery, {0.0f, 1000.0f});
        g.strideDegrees = f.Optional<float>("strideDegrees", g.strideDegrees, {0.0f, 90.0f});
        g.armSwingDegrees = f.Optional<float>("armSwingDegrees", g.armSwingDegrees, {0.0f, 90.0f});
        g.strideCyclesPerSecond = f.Optional<float>("strideCyclesPerSecond", g.strideCyclesPerSecond, {0.0f, 20.0f});
        g.bobHeight = f.Optional<float>("bobHeight", g.bobHeight, {0.0f, 1.0f});
    });
    Add<EnemyDetector>(registry, "EnemyDetector", [](EnemyDetector& d, ComponentFields& f) {
        // The lower bound stays above zero, so a zero delay between checks is outside the accepted
        // range.
        d.checkDelay = f.Optional<float>("checkDelay", d.checkDelay, {0.02f, 60.0f});
    });
    Add<HealthbarBehaviour>(registry, "HealthbarBehaviour", [](HealthbarBehaviour& h, ComponentFields& f) {
        h.barSize = f.Optional<Engine::Vector2>("barSize", h.barSize);
        h.textSize = f.Optional<float>("textSize", h.textSize, {1.0f, 200.0f});
        h.backgroundColor = f.Optional<Engine::Color>("backgroundColor", h.backgroundColor);
        h.maskColor = f.Optional<Engine::Color>("maskColor", h.maskColor);
        h.standartHealthbarColor = f.Optional<Engine::Color>("standartHealthbarColor", h.standartHealthbarColor);
        h.specialHealthbarColor = f.Optional<Engine::Color>("specialHealthbarColor", h.specialHealthbarColor);
        h.standartShieldColor = f.Optional<Engine::Color>("standartShieldColor", h.standartShieldColor);
        h.specialShieldColor = f.Optional<Engine::Color>("specialShieldColor", h.specialShieldColor);
    });
    Add<AimRingBehavior>(registry, "AimRingBehavior", [](AimRingBehavior& a, ComponentFields& f) {
        a.width = f.Optional<float>("width", a.width, {0.01f, 10.0f});
        // Three is the fewest corners that can close a ring.
        a.detalisation = f.Optional<int>("detalisation", a.detalisation, {3, 2048});
        // The stripe has to be longer than zero while the gap may be zero. One stripe plus one gap
        // is therefore at least 0.01 + 0 = 0.01, never an empty step.
        a.stripeLength = f.Optional<float>("stripeLength", a.stripeLength, {0.01f, 100.0f});
        a.gapLength = f.Optional<float>("gapLength", a.gapLength, {0.0f, 100.0f});
        // The range is symmetric around zero, so the sign can choose the direction of the spin.
        a.rotationSpeed = f.Optional<float>("rotationSpeed", a.rotationSpeed, {-3600.0f, 3600.0f});
    });
    Add<RagdollBehavior>(registry, "RagdollBehavior", [](RagdollBehavior& r, ComponentFields& f) {
        r.explosionForce = f.Optional<float>("explosionForce", r.explosionForce, {0.0f, 100000.0f});
        r.explosionRadius = f.Optional<float>("explosionRadius", r.explosionRadius, {0.01f, 10000.0f});
        // Unlike the force and radius, the offset has no range, so negative values are accepted
        // too.
        r.explosionForwardOffset = f.Optional<float>("explosionForwardOffset", r.explosionForwardOffset);
    });
    Add<PedestalBehavior>(registry, "PedestalBehavior", [](PedestalBehavior& p, ComponentFields& f) {
        f.OptionalRef("playerPosition", p.playerPosition);
    });
    Add<MiniGunBehavior>(registry, "MiniGunBehavior", [](MiniGunBehavior& g, ComponentFields& f) {
        ReadGun(g, f);
        f.OptionalRef("barrelTransform", g.barrelTransform);
        g.bulletDisableTime = f.Optional<float>("bulletDisableTime", g.bulletDisableTime, {0.0f, 60.0f});
        g.fireRotationSpeed = f.Optional<float>("fireRotationSpeed", g.fireRotationSpeed, {-3600.0f, 3600.0f});
        // A list in the template replaces the default list as a whole; entries are not merged.
        g.bulletStreamAngles = f.Optional<std::vector<float>>("bulletStreamAngles", g.bulletStreamAngles);
        // The pro variant is a flag on the same class here and on the shotgun, whereas the lava
        // gun has a separate pro type.
        g.isPro = f.Optional<bool>("isPro", g.isPro);
    });
    Add<ShotgunBehavior>(registry, "ShotgunBehavior", [](ShotgunBehavior& g, ComponentFields& f) {
        ReadGun(g, f);
        g.bulletDisableTime = f.Optional<float>("bulletDisableTime", g.bulletDisableTime, {0.0f, 60.0f});
        g.isPro = f.Optional<bool>("isPro", g.isPro);
    });
    Add<TeslaGunBehavior>(registry, "TeslaGunBehavior", [](TeslaGunBehavior& g, ComponentFields& f) {
        ReadGun(g, f);
        f.OptionalRef("lightningLoopParticle", g.lightningLoopParticle);
        g.targetsHitGoal = ReadDuoInt(f, "targetsHitGoal", g.targetsHitGoal);
        g.stunDuration = f.Optional<float>("stunDuration", g.stunDuration, {0.0f, 60.0f});
    });
    // ReadLavaGun already has the signature Add expects, so it is passed directly.
    Add<LavaGunBehavior>(registry, "LavaGunBehavior", ReadLavaGun);
    Add<LavaGunProBehavior>(registry, "LavaGunProBehavior", [](LavaGunProBehavior& g, ComponentFields& f) { ReadLavaGun(g, f); });
    Add<MinigunBulletBehavior>(registry, "MinigunBulletBehavior", [](MinigunBulletBehavior& b, ComponentFields& f) { ReadBullet(b, f); });
    Add<MinigunProBulletBehavior>(registry, "MinigunProBulletBehavior",
                                  [](MinigunProBulletBehavior& b, ComponentFields& f) { ReadBullet(b, f); });
    // The only bullet here with a key beyond the layer mask.
    Add<ShotgunBulletBehavior>(registry, "ShotgunBulletBehavior", [](ShotgunBulletBehavior& b, ComponentFields& f) {
        ReadBullet(b, f);
        f.OptionalRef("graphicsTransform", b.graphicsTransform);
    });
    Add<TeslaBulletBehavior>(registry, "TeslaBulletBehavior", [](TeslaBulletBehavior& b, ComponentFields& f) { ReadBullet(b, f); });
    Add<LavaBulletBehavior>(registry, "LavaBulletBehavior", [](LavaBulletBehavior& b, ComponentFields& f) { ReadBullet(b, f); });
    Add<LavaProBulletBehavior>(registry, "LavaProBulletBehavior", [](LavaProBulletBehavior& b, ComponentFields& f) { ReadBullet(b, f); });
    Add<Joystick>(registry, "Joystick", [](Joystick& j, ComponentFields& f) {
        j.deadZone = f.Optional<float>("deadZone", j.deadZone, {0.0f, 1.0f});
        j.handleRange = f.Optional<float>("handleRange", j.handleRange, {0.0f, 10.0f});
        j.idleColor = f.Optional<Engine::Color>("idleColor", j.idleColor);
        j.activeColor = f.Optional<Engine::Color>("activeColor", j.activeColor);
        f.OptionalRef("background", j.background);
        f.OptionalRef("handle", j.handle);
        f.OptionalRef("backgroundGraphic", j.backgroundGraphic);
        f.OptionalRef("handleGraphic", j.handleGraphic);
        f.OptionalRef("tutorialPointer", j.tutorialPointer);
    });
}

}  // namespace Kelvarin::Strandfire
