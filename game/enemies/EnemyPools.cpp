/*
 * Builds and hands out the pools that enemy projectiles come from. The pools live in the runtime's
 * PoolManager under a name, so the functions here look there first and build only on a miss. A
 * template is checked before its pool is made, and the pool then calls the factory from
 * MakeFactory when it needs another object. The one state kept here is the set of names already
 * reported, which keeps repeated shots from flooding the log.
 */
#include "game/enemies/EnemyPools.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolManager.h"
#include "game/enemies/EnemyBulletBehavior.h"

#include <set>

namespace Kelvarin::Strandfire {

namespace {

// Lives as long as the process, so a name is reported once per run and not once per level.
std::set<std::string>& Reported() {
    static std::set<std::string> names;
    return names;
}

// The factory outlives this call, so it holds its own copy of the name. The runtime is held by
// reference and must outlive the pool.
Engine::ObjectPool::Factory MakeFactory(Engine::Runtime& runtime, const std::string& templateName) {
    return [&runtime, templateName]() -> Engine::GameObject& {
        Engine::GameObject* made = Engine::ContentLibrary::Current().Templates().Instantiate(runtime, templateName, nullptr, nullptr);
        // The template was checked when the pool was made; a failure here is logged by the library.
        if (made == nullptr) made = &runtime.CreateObject(templateName);
        return *made;
    };
}

}  // namespace

bool EnemyPools::TemplateExists(const std::string& templateName) {
    const Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content != nullptr && content->Templates().Has(templateName)) return true;
    // insert().second is true only when the name was not in the set yet, which makes this the
    // first report.
    if (Reported().insert(templateName).second) {
        Engine::Log::ErrorF("[Enemies]: no object template \"{0}\" for enemy projectiles", templateName);
    }
    return false;
}

Engine::ObjectPool* EnemyPools::BulletPool(Engine::Runtime& runtime, const std::string& templateName) {
    Engine::PoolManager& pools = Engine::PoolManager::Of(runtime);
    if (pools.HasPool(templateName)) return pools.GetPoolByName(templateName);
    // An empty name gives no pool and no log line, unlike a name that is set but unknown.
    if (templateName.empty() || !TemplateExists(templateName)) return nullptr;
    Engine::ObjectPool::Settings settings;
    settings.name = templateName;
    settings.templates.push_back({MakeFactory(runtime, templateName), 1});
    settings.initialSize = BulletPoolInitialSize;
    return &pools.AddPool(std::move(settings));
}

Engine::ObjectPool* EnemyPools::GrenadePool(Engine::Runtime& runtime, const std::string& grenadeTemplate,
                                            const std::string& eliteGrenadeTemplate) {
    Engine::PoolManager& pools = Engine::PoolManager::Of(runtime);
    if (pools.HasPool(GrenadePoolName)) return pools.GetPoolByName(GrenadePoolName);
    if (!TemplateExists(grenadeTemplate)) return nullptr;
    // Without an elite template the regular one fills index 1 too, so both indexes stay valid for
    // callers that pick by elite flag.
    const std::string& elite = TemplateExists(eliteGrenadeTemplate) ? eliteGrenadeTemplate : grenadeTemplate;
    Engine::ObjectPool::Settings settings;
    settings.name = std::string(GrenadePoolName);
    settings.templates.push_back({MakeFactory(runtime, grenadeTemplate), GrenadeTemplateWeight});
    settings.templates.push_back({MakeFactory(runtime, elite), GrenadeTemplateWeight});
    return &pools.AddPool(std::move(settings));
}

EnemyBulletBehavior* EnemyPools::TakeBullet(Engine::ObjectPool& pool, const Engine::Transform& shootPoint) {
    Engine::GameObject* object = pool.GetPooledObject();
    if (object == nullptr) return nullptr;
    auto* bullet = object->GetComponent<EnemyBulletBehavior>();
    if (bullet == nullptr) {
        if (Reported().insert(pool.Name()).second) {
            Engine::Log::ErrorF("[Enemies]: the template \"{0}\" has no EnemyBulletBehavior", pool.Name());
        }
        return nullptr;
    }
    object->GetTransform().SetPositionAndRotation(shootPoint.Position(), shootPoint.Rotation());
    return bullet;
}

}  // namespace Kelvarin::Strandfire
