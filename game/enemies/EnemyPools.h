#pragma once
// The pools of enemy projectiles: one per bullet template (named after it, three objects to
// begin with, growing on demand) and the grenaders' shared two-template pool. Objects are built
// from the object templates of the current content library; a missing template is logged once and
// gives no pool (the shot is skipped).
#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace Engine {
class ObjectPool;
class Runtime;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class EnemyBulletBehavior;

class EnemyPools final {
public:
    static constexpr int BulletPoolInitialSize = 3;
    static constexpr std::string_view GrenadePoolName = "Enemy Grenades Pool";
    static constexpr int GrenadeTemplateWeight = 50;

    EnemyPools() = delete;

    // The pool of `templateName`, made on first use; null (logged once) when there is no such
    // template or no content library.
    [[nodiscard]] static Engine::ObjectPool* BulletPool(Engine::Runtime& runtime, const std::string& templateName);
    // The shared grenade pool: index 0 the regular grenade, index 1 the elite one.
    [[nodiscard]] static Engine::ObjectPool* GrenadePool(Engine::Runtime& runtime, const std::string& grenadeTemplate,
                                                         const std::string& eliteGrenadeTemplate);
    // A bullet from `pool` placed at the shoot point's position and rotation (not yet
    // initialised); null when the pool gives nothing.
    [[nodiscard]] static EnemyBulletBehavior* TakeBullet(Engine::ObjectPool& pool, const Engine::Transform& shootPoint);

private:
    [[nodiscard]] static bool TemplateExists(const std::string& templateName);
};

}  // namespace Kelvarin::Strandfire
