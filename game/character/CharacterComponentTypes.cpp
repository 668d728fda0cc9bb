#include "game/character/CharacterComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/character/AimRingBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/EnemyDetector.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/character/Joystick.h"
#include "game/character/PedestalBehavior.h"
#include "game/character/RagdollBehavior.h"

#include <functional>
#include <string>

namespace Kelvarin::Strandfire {

namespace {

using Engine::ComponentFields;

template <typename T>
void Add(Engine::ComponentRegistry& registry, std::string name, std::function<void(T&, ComponentFields&)> read) {
    if (!registry.Has(name)) registry.Register<T>(std::move(name), std::move(read));
}

MovementSettings ReadMovement(const Engine::JsonReader& r, MovementSettings fallback) {
    if (!r.IsPresent()) return fallback;
    MovementSettings m = fallback;
    m.RotationSpeed = r.Optional<float>("rotationSpeed", m.RotationSpeed, {0.0f, 1000.0f});
    m.MoveSpeed = r.Optional<float>("moveSpeed", m.MoveSpeed, {0.0f, 100.0f});
    m.Acceleration = r.Optional<float>("acceleration", m.Acceleration, {0.0f, 1000.0f});
    const Engine::JsonReader multiplier = r.Child("animationMultiplier");
    if (multiplier.IsPresent()) {
        m.AnimationMultiplier.firstValue = multiplier.Required<float>("firstValue");
        m.AnimationMultiplier.secondValue = multiplier.Required<float>("secondValue");
    }
    return m;
}

}  // namespace

void RegisterCharacterComponentTypes(Engine::ComponentRegistry& registry) {
    Add<CharacterBehaviour>(registry, "CharacterBehaviour", [](CharacterBehaviour& c, ComponentFields& f) {
        c.healthBarOffset = f.Optional<Engine::Vector3>("healthBarOffset", c.healthBarOffset);
        c.defaultRange = f.Optional<float>("defaultRange", c.defaultRange, {1.0f, 100.0f});
        c.targetRingActiveColor = f.Optional<Engine::Color>("targetRingActiveColor", c.targetRingActiveColor);
        c.targetRingDisabledColor = f.Optional<Engine::Color>("targetRingDisabledColor", c.targetRingDisabledColor);
        c.targetRingSpecialColor = f.Optional<Engine::Color>("targetRingSpecialColor", c.targetRingSpecialColor);
        c.movementSettings = ReadMovement(f.Child("movementSettings"), c.movementSettings);
        c.movementAimingSettings = ReadMovement(f.Child("movementAimingSettings"), c.movementAimingSettings);
    });
    Add<CharacterGraphics>(registry, "CharacterGraphics", [](CharacterGraphics& g, ComponentFields& f) {
        f.OptionalRef("leftLeg", g.leftLeg);
        f.OptionalRef("rightLeg", g.rightLeg);
        f.OptionalRef("leftArm", g.leftArm);
        f.OptionalRef("rightArm", g.rightArm);
        f.OptionalRef("wudi", g.wudi);
        g.strideDegrees = f.Optional<float>("strideDegrees", g.strideDegrees, {0.0f, 90.0f});
        g.armSwingDegrees = f.Optional<float>("armSwingDegrees", g.armSwingDegrees, {0.0f, 90.0f});
        g.strideCyclesPerSecond = f.Optional<float>("strideCyclesPerSecond", g.strideCyclesPerSecond, {0.0f, 20.0f});
        g.bobHeight = f.Optional<float>("bobHeight", g.bobHeight, {0.0f, 1.0f});
    });
    Add<EnemyDetector>(registry, "EnemyDetector", [](EnemyDetector& d, ComponentFields& f) {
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
        a.detalisation = f.Optional<int>("detalisation", a.detalisation, {3, 2048});
        a.stripeLength = f.Optional<float>("stripeLength", a.stripeLength, {0.01f, 100.0f});
        a.gapLength = f.Optional<float>("gapLength", a.gapLength, {0.0f, 100.0f});
        a.rotationSpeed = f.Optional<float>("rotationSpeed", a.rotationSpeed, {-3600.0f, 3600.0f});
    });
    Add<RagdollBehavior>(registry, "RagdollBehavior", [](RagdollBehavior& r, ComponentFields& f) {
        r.explosionForce = f.Optional<float>("explosionForce", r.explosionForce, {0.0f, 100000.0f});
        r.explosionRadius = f.Optional<float>("explosionRadius", r.explosionRadius, {0.01f, 10000.0f});
        r.explosionForwardOffset = f.Optional<float>("explosionForwardOffset", r.explosionForwardOffset);
    });
    Add<PedestalBehavior>(registry, "PedestalBehavior", [](PedestalBehavior& p, ComponentFields& f) {
        f.OptionalRef("playerPosition", p.playerPosition);
    });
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
