/*
 * Registers the two animation component types for object templates. Each registration is a
 * function that reads a template's fields through ComponentFields and writes them into the
 * component, with defaults for the optional ones. Controller and clip names are checked against
 * the current library if there is one; without it, a wrong name shows up only when the animator
 * looks it up.
 */
#include "engine/animation/AnimationComponentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/content/ComponentFields.h"

#include <array>
#include <map>

namespace Engine {

template <>
struct EnumNames<Animator::UpdateMode> {
    // These are the spellings a template can give for updateMode; a new mode needs its own entry
    // and a larger array size.
    static constexpr std::array<EnumEntry<Animator::UpdateMode>, 2> Entries{
        {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}}};
};

void RegisterAnimationComponentTypes(ComponentRegistry& registry) {
    // A second call does nothing. Animator is registered last, so its presence means both types
    // are there.
    if (registry.Has("Animator")) return;
    registry.Register<TwoBoneIKConstraint>("TwoBoneIKConstraint", [](TwoBoneIKConstraint& c, ComponentFields& f) {
        f.RequiredRef("root", c.Root);
        f.RequiredRef("mid", c.Mid);
        f.RequiredRef("tip", c.Tip);
        f.RequiredRef("target", c.Target);
        f.OptionalRef("hint", c.Hint);
        c.Weight = f.Optional<float>("weight", 1.0f, {0.0f, 1.0f});
        c.TargetPositionWeight = f.Optional<float>("targetPositionWeight", 1.0f, {0.0f, 1.0f});
        c.TargetRotationWeight = f.Optional<float>("targetRotationWeight", 1.0f, {0.0f, 1.0f});
    });
    registry.Register<Animator>("Animator", [](Animator& a, ComponentFields& f) {
        const AnimatorControllerLibrary* library = AnimatorControllerLibrary::TryCurrent();
        const auto name = f.Required<std::string>("controller");
        if (library != nullptr && f.Has("controller") && !library->Find(name)) {
            f.FailAt("controller", "name of a loaded animator controller");
        }
        a.SetControllerName(name);
        a.SetSpeed(f.Optional<float>("speed", 1.0f, {0.0f, 100.0f}));
        a.SetUpdateMode(f.Optional<Animator::UpdateMode>("updateMode", Animator::UpdateMode::Normal));
        const auto overrides = f.Optional<std::map<std::string, std::string>>("overrideClips", {});
        for (const auto& [original, replacement] : overrides) {
            // A bad pair is reported and skipped, while the other overrides are still set.
            if (library != nullptr && (!library->FindClip(original) || !library->FindClip(replacement))) {
                f.Child("overrideClips").FailAt(original, "names of two loaded clips (original: replacement)");
                continue;
            }
            a.SetOverrideClip(original, replacement);
        }
    });
}

}  // namespace Engine
