/*
 * Teaches the component registry how to build the boss components from template data. Each entry
 * pairs a type name with a reader that copies fields into the new component; Add skips names
 * already known, and ReadEnemy covers the fields both bosses share. Most optional fields pass the
 * member's current value as the default, so a missing key keeps what the class itself sets.
 */
#include "game/enemies/BossComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/EaseCurve.h"
#include "game/enemies/BossBombBehaviour.h"
#include "game/enemies/BossBomberBehaviour.h"
#include "game/enemies/BossSniperBehavior.h"
#include "game/enemies/BossSniperBulletBehavior.h"
#include "game/enemies/BossSniperStateMachine.h"
#include "game/enemies/BossStateMachine.h"
#include "game/enemies/WeaponRigBehavior.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire {

namespace {

using Engine::ComponentFields;

// T has to be named at each call, because a lambda's type does not let the compiler deduce it
// through std::function. The name is moved only after Has has read it.
template <typename T>
void Add(Engine::ComponentRegistry& registry, std::string name, std::function<void(T&, ComponentFields&)> read) {
    if (!registry.Has(name)) registry.Register<T>(std::move(name), std::move(read));
}

// The fields every enemy behaviour has (the same keys as the regular enemies').
void ReadEnemy(BaseEnemyBehavior& e, ComponentFields& f) {
    e.healthBarOffset = f.Optional<Engine::Vector3>("healthBarOffset", e.healthBarOffset);
    f.OptionalRef("rightHandBone", e.rightHandBone);
    f.OptionalRef("leftHandBone", e.leftHandBone);
    f.OptionalRef("model", e.modelTransform);
    f.OptionalRef("baseHitCollider", e.baseHitCollider);
    f.RefList("weapons", e.weapons);
    f.RefList("meshRenderers", e.meshRenderers);
}

// Points [time, value] of a designer curve, smoothed; none gives a straight ease.
std::shared_ptr<const Engine::EaseCurve> ReadCurve(ComponentFields& f, std::string_view key) {
    // The points [[0, 0], [0.4, -1.5], [1, 1]] become three keys with zero slopes, which Smooth
    // then takes over. A point without exactly two numbers is reported and left out, and the
    // others still form the curve.
    std::vector<Engine::CurveKey> points;
    for (const Engine::JsonReader& point : f.OptionalArray(key)) {
        const std::vector<float> pair = point.As<std::vector<float>>();
        if (pair.size() != 2) {
            point.Fail("[time, value]");
            continue;
        }
        points.push_back({pair[0], pair[1], 0.0f, 0.0f});
    }
    // Null covers both a missing key and a list in which no point was valid; the bomb then flies
    // without an arc.
    if (points.empty()) return nullptr;
    return std::make_shared<const Engine::EaseCurve>(Engine::EaseCurve::Smooth(std::move(points)));
}

// Works for either boss machine: the state type is taken from the machine's own startState member,
// so the number from the template is cast to the right type.
template <typename M>
void AddMachine(Engine::ComponentRegistry& registry, std::string name) {
    Add<M>(registry, std::move(name), [](M& m, ComponentFields& f) {
        using State = decltype(m.startState);
        m.startState = static_cast<State>(f.Optional<int>("startState", 0, {0, 5}));
    });
}

}  // namespace

void RegisterBossComponentTypes(Engine::ComponentRegistry& registry) {
    Add<BossBomberBehaviour>(registry, "BossBomberBehaviour", [](BossBomberBehaviour& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("graphicsObject", e.graphicsObject);
        f.OptionalRef("weaponHolderTransform", e.weaponHolderTransform);
        f.OptionalRef("weaponTransform", e.weaponTransform);
        f.OptionalRef("shootPointTransform", e.shootPointTransform);
        e.shootParticle = f.Optional<std::string>("shootParticle", e.shootParticle);
        f.OptionalRef("leftFootTransform", e.leftFootTransform);
        f.OptionalRef("rightFootTransform", e.rightFootTransform);
        f.OptionalRef("backTransform", e.backTransform);
        f.OptionalRef("bossCollider", e.bossCollider);
        // Assigned outright rather than defaulted, so a template without the key clears the curve.
        e.yBombMovementCurve = ReadCurve(f, "yBombMovementCurve");
    });
    // The bomb reads nothing from its template; its fuse, damage and radius come from the boss at
    // each throw.
    Add<BossBombBehaviour>(registry, "BossBombBehaviour", [](BossBombBehaviour&, ComponentFields&) {});
    Add<BossSniperBehavior>(registry, "BossSniperBehavior", [](BossSniperBehavior& e, ComponentFields& f) {
        ReadEnemy(e, f);
        f.OptionalRef("shootingPoint", e.shootingPoint);
        e.gunFireParticle = f.Optional<std::string>("gunFireParticle", e.gunFireParticle);
        f.RefList("laserRenderers", e.laserRenderers);
        const auto layers = f.Optional<std::vector<std::string>>("collisionLayers", {});
        for (const std::string& layer : layers) {
            const int index = Engine::LayerMask::NameToLayer(layer);
            // An unknown name gives a negative index, which must not reach the shift below. It is
            // reported and skipped, and the remaining layers still count.
            if (index < 0) {
                f.FailAt("collisionLayers", "layer names", "\"" + layer + "\"");
                continue;
            }
            // Each layer adds one bit to the mask: indices 3 and 8 give 8 | 256 = 264. Bits
            // already set on the component are kept.
            e.collisionLayer |= 1 << index;
        }
        e.yellowLaserColor = f.Optional<Engine::Color>("yellowLaserColor", e.yellowLaserColor);
        e.redLaserColor = f.Optional<Engine::Color>("redLaserColor", e.redLaserColor);
        f.OptionalRef("auraParticle", e.auraParticle);
        e.fallbackPositions = f.Optional<std::vector<Engine::Vector3>>("fallbackPositions", e.fallbackPositions);
    });
    Add<BossSniperBulletBehavior>(registry, "BossSniperBulletBehavior", [](BossSniperBulletBehavior& b, ComponentFields& f) {
        f.OptionalRef("trailRenderer", b.trailRenderer);
    });
    AddMachine<Enemy::BossStateMachine>(registry, "BossStateMachine");
    AddMachine<Enemy::BossSniperStateMachine>(registry, "BossSniperStateMachine");
}

}  // namespace Kelvarin::Strandfire
