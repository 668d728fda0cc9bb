#pragma once
// An animator controller: the parameters, layers, states and transitions that an Animator plays,
// as loaded (and checked) by the AnimatorControllerLibrary. Immutable once loaded and shared by
// every animator that uses it; names are resolved to indices at load, so playback never looks up
// a string.
#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The stable hash animators use for parameter and state names (32-bit FNV-1a). Equal names give
// equal hashes on every platform and run, so game code may keep them in constants.
[[nodiscard]] constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

[[nodiscard]] std::string_view ToString(AnimatorParameterType type);
[[nodiscard]] std::string_view ToString(AnimatorConditionMode mode);

struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

struct AnimatorCondition {
    int Parameter = 0;  // index into AnimatorController::Parameters
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;  // for the number modes
};

struct AnimatorTransition {
    int To = 0;  // state index in the same layer
    std::vector<AnimatorCondition> Conditions;  // all must hold
    bool HasExitTime = false;
    float ExitTime = 0.0f;         // normalised time of the source state
    float DurationSeconds = 0.0f;  // cross-fade; 0 switches at once
    bool CanTransitionToSelf = true;  // Any State transitions only: may restart the current state
};

struct AnimatorState {
    std::string Name;
    int Hash = 0;          // of Name
    int FullPathHash = 0;  // of "<layer name>.<state name>"
    std::shared_ptr<const AnimationClip> Clip;  // null: an empty state (1 s, not looping, no events)
    float Speed = 1.0f;
    int SpeedParameter = -1;  // float parameter multiplying Speed; -1 for none
    std::vector<AnimatorTransition> Transitions;  // in file order; the first that holds is taken
};

struct AnimatorLayer {
    std::string Name;
    float DefaultWeight = 1.0f;
    int DefaultState = 0;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> AnyStateTransitions;  // checked before the current state's own
};

struct AnimatorController {
    std::string Name;
    std::string SourceFile;  // for messages
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayer> Layers;

    // -1 when not found.
    [[nodiscard]] int FindParameter(int hash) const;
    [[nodiscard]] int FindLayer(std::string_view name) const;
    // A state of `layer` by its name hash or its full-path hash.
    [[nodiscard]] int FindState(int layer, int stateHash) const;
};

}  // namespace Engine
