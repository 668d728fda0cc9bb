#pragma once
// Runs every tween of one runtime. Advanced once per frame, after LateUpdate.
#include "engine/time/Time.h"

namespace Engine {

class TweenManager final {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Advance(TimeStep step);
    void Clear();
};

}  // namespace Engine
