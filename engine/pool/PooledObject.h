#pragma once
// PooledObject: the component an ObjectPool puts on every object it owns. It tells the pool when
// the object is deactivated (which returns it) and when it is destroyed, so the pool never scans
// its objects to find a free one.
#include "engine/core/Component.h"

#include <cstdint>

namespace Engine {

class ObjectPool;

class PooledObject final : public Component {
public:
    PooledObject() = default;
    ~PooledObject() override;

    // The pool the object belongs to; null once that pool was destroyed or cleared.
    [[nodiscard]] ObjectPool* Pool() const { return pool; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ObjectPool;
    ObjectPool* pool = nullptr;
    std::uint32_t entry = 0;
};

}  // namespace Engine
