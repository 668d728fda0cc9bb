/*
 * Turns enum values into text and finds parameters, layers and states by scanning the controller's
 * lists from the front, so an index returned here stays right only while the order of that list is
 * unchanged.
 */
#include "engine/animation/AnimatorController.h"

namespace Engine {

std::string_view ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

std::string_view ToString(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If: return "If";
        case AnimatorConditionMode::IfNot: return "IfNot";
        case AnimatorConditionMode::Greater: return "Greater";
        case AnimatorConditionMode::Less: return "Less";
        case AnimatorConditionMode::Equals: return "Equals";
        case AnimatorConditionMode::NotEqual: return "NotEqual";
    }
    return "?";
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < Layers.size(); ++i) {
        if (Layers[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, int stateHash) const {
    // Must come before the cast below, where a layer of -1 would become a huge index.
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) return -1;
    const auto& states = Layers[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i) {
        // Both hashes are tested in one pass, so the earliest state matching either wins.
        if (states[i].Hash == stateHash || states[i].FullPathHash == stateHash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Engine
