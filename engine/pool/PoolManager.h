#pragma once
// PoolManager: the runtime's registry of named object pools. Created on first use and owned by
// the runtime (as a frame system), so a fresh runtime starts with no pools.
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class PoolManager final : public FrameSystem {
public:
    PoolManager() = default;
    ~PoolManager() override;
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The manager of `runtime`, made on the first call.
    [[nodiscard]] static PoolManager& Of(Runtime& runtime);
    [[nodiscard]] static PoolManager& Current() { return Of(Runtime::Current()); }

    // Creates and registers a pool. A name already taken logs an error and gives the existing
    // pool (callers that share a pool by name ask HasPool first).
    ObjectPool& AddPool(ObjectPool::Settings settings);
    // The pool of that name; logs an error and gives null when there is none.
    [[nodiscard]] ObjectPool* GetPoolByName(std::string_view name) const;
    [[nodiscard]] bool HasPool(std::string_view name) const;
    // Clears the pool (destroying its objects) and forgets it. Unknown names log an error.
    void DestroyPool(std::string_view name);
    void DestroyPool(ObjectPool& pool);
    [[nodiscard]] size_t PoolCount() const { return pools.size(); }

private:
    [[nodiscard]] ObjectPool* Find(std::string_view name) const;
    std::vector<std::unique_ptr<ObjectPool>> pools;
};

}  // namespace Engine
