/*
 * Keeps the named pools of one runtime: it creates them, looks them up and tears them down. Lookup
 * is a linear scan by name through Find, which stays silent so that HasPool and AddPool can probe;
 * the callers log where a miss is an error. Pools sit behind unique_ptr, so a reference handed out
 * survives growth of the list and ends only with its own pool.
 */
#include "engine/pool/PoolManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

PoolManager::~PoolManager() = default;

PoolManager& PoolManager::Of(Runtime& runtime) {
    if (auto* manager = runtime.GetSystem<PoolManager>()) return *manager;
    // Pools have no frame work; the order only places them among the systems.
    return static_cast<PoolManager&>(runtime.AdoptSystem(std::make_unique<PoolManager>(), 0));
}

ObjectPool* PoolManager::Find(std::string_view name) const {
    for (const auto& pool : pools) {
        if (pool->Name() == name) return pool.get();
    }
    return nullptr;
}

ObjectPool& PoolManager::AddPool(ObjectPool::Settings settings) {
    // On a name clash the new settings, factories included, are dropped and the existing pool
    // keeps its own.
    if (ObjectPool* existing = Find(settings.name)) {
        Log::ErrorF("[Pool Manager]: pool '{}' already exists", settings.name);
        return *existing;
    }
    pools.push_back(std::make_unique<ObjectPool>(std::move(settings)));
    return *pools.back();
}

ObjectPool* PoolManager::GetPoolByName(std::string_view name) const {
    ObjectPool* pool = Find(name);
    if (pool == nullptr) Log::ErrorF("[Pool Manager]: no pool named '{}'", name);
    return pool;
}

bool PoolManager::HasPool(std::string_view name) const { return Find(name) != nullptr; }

void PoolManager::DestroyPool(std::string_view name) {
    if (ObjectPool* pool = Find(name)) {
        DestroyPool(*pool);
    } else {
        Log::ErrorF("[Pool Manager]: cannot destroy unknown pool '{}'", name);
    }
}

void PoolManager::DestroyPool(ObjectPool& pool) {
    const auto it = std::find_if(pools.begin(), pools.end(), [&](const auto& p) { return p.get() == &pool; });
    if (it == pools.end()) {
        Log::ErrorF("[Pool Manager]: pool '{}' is not registered", pool.Name());
        return;
    }
    // Out of the list before clearing: hooks of the destroyed objects may look pools up.
    std::unique_ptr<ObjectPool> owned = std::move(*it);
    pools.erase(it);
    // The pool object itself dies when `owned` leaves scope, so the caller's reference dangles
    // after this call.
    owned->Clear();
}

}  // namespace Engine
