/*
 * Keeps the enabled animators of one runtime in a list and updates them in that order. Each
 * animator stores its own slot index, so Remove needs no search and only blanks the slot. Closing
 * the gaps waits until no update is running, because it would shift animators under the loop's
 * index.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace Engine {

AnimatorSystem& AnimatorSystem::For(Runtime& runtime) {
    if (AnimatorSystem* existing = runtime.GetSystem<AnimatorSystem>()) return *existing;
    return static_cast<AnimatorSystem&>(runtime.AdoptSystem(std::make_unique<AnimatorSystem>(runtime), SystemOrder));
}

AnimatorSystem* AnimatorSystem::Find(const Runtime& runtime) { return runtime.GetSystem<AnimatorSystem>(); }

void AnimatorSystem::Add(Animator& animator) {
    // An index of -1 means not listed, so adding twice has no effect.
    if (animator.systemIndex >= 0) return;
    animator.systemIndex = static_cast<int>(animators.size());
    animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.systemIndex < 0) return;
    animators[static_cast<size_t>(animator.systemIndex)] = nullptr;
    animator.systemIndex = -1;
    hasHoles = true;
    if (iterating == 0) Compact();
}

void AnimatorSystem::Compact() {
    if (!hasHoles) return;
    // Erasing keeps the order, and the indices are then rewritten: [A, null, C] becomes [A, C] and
    // C moves from 2 to 1.
    std::erase(animators, nullptr);
    for (size_t i = 0; i < animators.size(); ++i) animators[i]->systemIndex = static_cast<int>(i);
    hasHoles = false;
}

void AnimatorSystem::OnAfterUpdate(float dt) {
    const float unscaled = runtime.GetTime().unscaledDeltaTime;
    // A counter, so a nested call cannot compact the list under an outer loop.
    ++iterating;
    // Index loop over the count at the start: event callbacks may enable more animators (they
    // join next frame) or disable and destroy others (their slots turn null).
    const size_t count = animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators[i];
        if (a == nullptr || a->IsDestroyPending() || a->GetGameObject().IsDestroyPending()) continue;
        a->Update(a->GetUpdateMode() == Animator::UpdateMode::UnscaledTime ? unscaled : dt);
    }
    --iterating;
    if (iterating == 0) Compact();
}

int AnimatorSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(animators.begin(), animators.end(), [](const Animator* a) { return a != nullptr; }));
}

bool AnimatorSystem::FirstReport(const std::string& key) { return reported.insert(key).second; }

}  // namespace Engine
