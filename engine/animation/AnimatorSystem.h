#pragma once
// AnimatorSystem: advances every enabled animator of one runtime after Update (the frame's
// "animators" step, where clip events fire), in the order the animators became enabled. Made on
// first use (For) and owned by the runtime. It also remembers which misuse messages were logged,
// so each is logged once per runtime.
#include "engine/core/Runtime.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Engine {

class Animator;

class AnimatorSystem final : public FrameSystem {
public:
    static constexpr int SystemOrder = 200;

    explicit AnimatorSystem(Runtime& owner) : runtime(owner) {}
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    [[nodiscard]] static AnimatorSystem& For(Runtime& runtime);
    [[nodiscard]] static AnimatorSystem* Find(const Runtime& runtime);

    void OnAfterUpdate(float dt) override;

    [[nodiscard]] int ActiveCount() const;
    // True the first time `key` is asked for in this runtime.
    [[nodiscard]] bool FirstReport(const std::string& key);

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    Runtime& runtime;
    std::vector<Animator*> animators;  // null slots compacted when no update runs
    bool hasHoles = false;
    int iterating = 0;
    std::unordered_set<std::string> reported;
};

}  // namespace Engine
