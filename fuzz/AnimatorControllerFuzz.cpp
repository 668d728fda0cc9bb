// Feeds arbitrary bytes to the animator controller reader as one file, then plays every
// controller it accepted for a few steps so a bad state graph shows up as a crash or a hang.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::AnimatorControllerLibrary library;
    (void)library.LoadJson(std::string_view(reinterpret_cast<const char*>(data), size), "Animators/Fuzz.json");
    const std::vector<std::string> names = library.ControllerNames();
    if (names.empty()) return 0;
    Engine::Runtime runtime;
    for (const std::string& name : names) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        Engine::Animator& animator = go.AddComponent<Engine::Animator>();
        animator.SetController(library.Find(name));
        animator.SetTrigger("Attack");
        animator.SetBool("Run", true);
        animator.SetFloat("Speed", 1.0f);
    }
    // Long and zero steps: transitions at once, clips wrapping many times in one step.
    runtime.RunFrames(3);
    runtime.RunFrames(1, 10.0f);
    runtime.RunFrames(1, 0.0f);
    return 0;
}
