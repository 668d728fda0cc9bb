/*
 * Runs a controller's layered state machine on one game object, from parameters and playback time
 * to transforms and events. An update moves the playing states of each layer forward, gathers the
 * clip events passed on the way, picks transitions, blends a pose over the rest values and finally
 * hands out the events. Layers and parameters live in vectors parallel to those of the controller,
 * so an index found there is valid here until the controller changes. Changing the controller or
 * the overrides only marks the bindings as dirty, and the next update rebuilds them before posing.
 * Events come last because receivers may restart states, change the controller or destroy the
 * animator.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// A state without a clip runs like a one-second clip that holds its end.
constexpr float EmptyStateLength = 1.0f;
// A frame that spans more loops of a clip than this (a tiny looping clip after a long hitch)
// fires the events of the last loops only, instead of flooding the receivers.
constexpr double MaxLoopsPerUpdate = 16.0;

// ClipOf returns a reference, so "no clip" needs an object that outlives the call.
const std::shared_ptr<const AnimationClip> NoClip;

bool ExitTimeReached(float exitTime, double previous, double current, bool loop) {
    // A looping state reaches an exit time below 1 once per loop; otherwise it stays reached.
    if (loop && exitTime < 1.0f) return std::floor(current - exitTime) > std::floor(previous - exitTime);
    return current >= exitTime;
}

// Turns normalized time into seconds within the clip. For a two-second clip, 2.25 becomes 0.5 when
// it loops and stays at 2 when it does not.
double ClipTime(const AnimationClip* clip, double normalized) {
    if (clip == nullptr) return 0.0;
    if (clip->Loop) return (normalized - std::floor(normalized)) * clip->Length;
    return std::min(normalized, 1.0) * clip->Length;
}

bool HasCurves(const AnimationClip* clip) { return clip != nullptr && !clip->Curves.empty(); }

}  // namespace

// DispatchEvents keeps its own share of the life flag, so it can still read false there after this
// object is gone.
Animator::~Animator() {
    *life = false;
    // The pointer stays set after OnDisable, so a disabled animator comes through here with a
    // second Remove.
    if (system != nullptr) system->Remove(*this);
}

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    // A controller given directly before Awake wins over the stored name.
    if (!controller) ResolveControllerName();
}

void Animator::OnEnable() {
    system = &AnimatorSystem::For(GetRuntime());
    system->Add(*this);
}

void Animator::OnDisable() {
    if (system != nullptr) system->Remove(*this);
}

// ---------------------------------------------------------------- controller

void Animator::SetControllerName(std::string name) {
    // Before Awake the name is only stored, and Awake looks it up. Afterwards a new name takes
    // effect at once and restarts the layers and parameters.
    controllerName = std::move(name);
    if (HasAwoken()) ResolveControllerName();
}

// An empty name clears the controller silently. An unknown name is reported and also clears it,
// since the null result is passed on to SetController, so the old controller does not keep
// running.
void Animator::ResolveControllerName() {
    if (controllerName.empty()) {
        SetController(nullptr);
        return;
    }
    const AnimatorControllerLibrary* library = AnimatorControllerLibrary::TryCurrent();
    std::shared_ptr<const AnimatorController> found = library != nullptr ? library->Find(controllerName) : nullptr;
    if (!found) {
        ReportOnce("controller\n" + controllerName,
                   fmt::format("[Animator]: {}: no animator controller named '{}'{}", ObjectLabel(), controllerName,
                               library != nullptr ? "" : " (no animator library is loaded)"));
    }
    SetController(std::move(found));
}

// The pose is put back here and not left to Bind, because Update returns early without a
// controller: after setting null, nothing else would undo the last animated pose.
void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    RestorePose();
    controller = std::move(newController);
    ResetToDefaults();
    bindingsDirty = true;
}

// Rebuilds the runtime values in the controller's own order, which is what lets parameter and
// layer indices be shared between the two. Any running fade and any set trigger are lost.
void Animator::ResetToDefaults() {
    parameters.clear();
    layers.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->Parameters) {
        parameters.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    }
    for (const AnimatorLayer& l : controller->Layers) {
        LayerRuntime lr;
        lr.Current.State = l.DefaultState;
        lr.Weight = l.DefaultWeight;
        // The counter is never reset here, so events still pending from before the reset cannot
        // match the new layers and are skipped by DispatchEvents.
        lr.Generation = ++generationCounter;
        layers.push_back(lr);
    }
}

// Starts the same controller afresh and has the child paths looked up again, which is needed when
// children were added or replaced after the last Bind. Overrides are kept.
void Animator::Rebind() {
    RestorePose();
    ResetToDefaults();
    bindingsDirty = true;
}

// ---------------------------------------------------------------- messages

std::string Animator::ObjectLabel() const { return "object '" + GetGameObject().Name() + "'"; }

// The key, not the message, decides what counts as a repeat. Its parts are joined by line breaks
// so that neighbouring names do not run together.
void Animator::ReportOnce(const std::string& key, std::string_view message) const {
    if (AnimatorSystem::For(GetRuntime()).FirstReport(key)) Log::Error(message);
}

bool Animator::ValidLayer(int layer, std::string_view operation) const {
    if (!controller) {
        // ParameterIndex uses the same key, so a missing controller shares one report per object
        // name whichever call meets it first.
        ReportOnce("no controller\n" + GetGameObject().Name(),
                   fmt::format("[Animator]: {}: {} ignored, the animator has no controller", ObjectLabel(), operation));
        return false;
    }
    if (layer >= 0 && layer < static_cast<int>(layers.size())) return true;
    ReportOnce(fmt::format("layer\n{}\n{}", controller->Name, layer),
               fmt::format("[Animator]: {}: {}: controller '{}' has no layer {}", ObjectLabel(), operation, controller->Name, layer));
    return false;
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterIndex(int hash, std::string_view nameForLog, AnimatorParameterType wanted, bool orTrigger) const {
    // Callers that pass only a hash have no text to show, so the label falls back to the number,
    // such as '#123'.
    const std::string label = nameForLog.empty() ? fmt::format("#{}", hash) : std::string(nameForLog);
    if (!controller) {
        ReportOnce("no controller\n" + GetGameObject().Name(),
                   fmt::format("[Animator]: {}: parameter '{}' ignored, the animator has no controller", ObjectLabel(), label));
        return -1;
    }
    const int index = controller->FindParameter(hash);
    if (index < 0) {
        ReportOnce(controller->Name + "\nparameter\n" + label,
                   fmt::format("[Animator]: parameter '{}' does not exist in controller '{}' ({})", label, controller->Name,
                               ObjectLabel()));
        return -1;
    }
    const AnimatorParameter& p = controller->Parameters[static_cast<size_t>(index)];
    // A wrong type is refused, not converted: the value slot has separate float, int and bool
    // fields, and writing the wrong one would go unnoticed by the conditions. The orTrigger flag
    // lets GetBool read a trigger too, as triggers are kept in the bool field.
    if (p.Type != wanted && !(orTrigger && p.Type == AnimatorParameterType::Trigger)) {
        ReportOnce(fmt::format("{}\ntype\n{}\n{}", controller->Name, p.Name, ToString(wanted)),
                   fmt::format("[Animator]: parameter '{}' of controller '{}' is a {}, not a {} ({})", p.Name, controller->Name,
                               ToString(p.Type), ToString(wanted), ObjectLabel()));
        return -1;
    }
    return index;
}

void Animator::SetBool(int hash, bool value) {
    if (const int i = ParameterIndex(hash, {}, AnimatorParameterType::Bool); i >= 0) parameters[static_cast<size_t>(i)].Bool = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Bool); i >= 0) {
        parameters[static_cast<size_t>(i)].Bool = value;
    }
}
void Animator::SetFloat(int hash, float value) {
    if (const int i = ParameterIndex(hash, {}, AnimatorParameterType::Float); i >= 0) parameters[static_cast<size_t>(i)].Float = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Float); i >= 0) {
        parameters[static_cast<size_t>(i)].Float = value;
    }
}
void Animator::SetInteger(int hash, int value) {
    if (const int i = ParameterIndex(hash, {}, AnimatorParameterType::Int); i >= 0) parameters[static_cast<size_t>(i)].Int = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Int); i >= 0) {
        parameters[static_cast<size_t>(i)].Int = value;
    }
}
// The trigger stays set until a transition that has it among its conditions is taken, or until
// ResetTrigger. Setting it twice before that counts once.
void Animator::SetTrigger(int hash) {
    if (const int i = ParameterIndex(hash, {}, AnimatorParameterType::Trigger); i >= 0) parameters[static_cast<size_t>(i)].Bool = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0) {
        parameters[static_cast<size_t>(i)].Bool = true;
    }
}
void Animator::ResetTrigger(int hash) {
    if (const int i = ParameterIndex(hash, {}, AnimatorParameterType::Trigger); i >= 0) parameters[static_cast<size_t>(i)].Bool = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Trigger); i >= 0) {
        parameters[static_cast<size_t>(i)].Bool = false;
    }
}
// A parameter that is missing or of another type reads as false, after the report from
// ParameterIndex. The float and int getters give 0 in the same way.
bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash, {}, AnimatorParameterType::Bool, true);
    return i >= 0 && parameters[static_cast<size_t>(i)].Bool;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Bool, true);
    return i >= 0 && parameters[static_cast<size_t>(i)].Bool;
}
float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash, {}, AnimatorParameterType::Float);
    return i >= 0 ? parameters[static_cast<size_t>(i)].Float : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Float);
    return i >= 0 ? parameters[static_cast<size_t>(i)].Float : 0.0f;
}
int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash, {}, AnimatorParameterType::Int);
    return i >= 0 ? parameters[static_cast<size_t>(i)].Int : 0;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), name, AnimatorParameterType::Int);
    return i >= 0 ? parameters[static_cast<size_t>(i)].Int : 0;
}
// Tests for a parameter of whatever type without reporting anything, so it suits optional
// parameters.
bool Animator::HasParameter(int hash) const { return controller && controller->FindParameter(hash) >= 0; }

// ---------------------------------------------------------------- states

bool Animator::ResolveState(int hash, std::string_view nameForLog, int& layer, int& state) const {
    // Takes the layer as input and output: -1 searches the layers from 0 upwards and is replaced
    // by the first one that has the state. PlayAt indexes with the result, so it may run only
    // after this returned true.
    const std::string label = nameForLog.empty() ? fmt::format("#{}", hash) : std::string(nameForLog);
    if (layer == -1) {
        if (!ValidLayer(0, "Play '" + label + "'")) return false;
        for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
            state = controller->FindState(l, hash);
            if (state >= 0) {
                layer = l;
                return true;
            }
        }
    } else {
        if (!ValidLayer(layer, "Play '" + label + "'")) return false;
        state = controller->FindState(layer, hash);
        if (state >= 0) return true;
    }
    ReportOnce(fmt::format("{}\nstate\n{}\n{}", controller->Name, label, layer),
               fmt::format("[Animator]: state '{}' does not exist in {} of controller '{}' ({})", label,
                           layer == -1 ? std::string("any layer") : fmt::format("layer {}", layer), controller->Name,
                           ObjectLabel()));
    return false;
}

void Animator::PlayAt(int layer, int state, float normalizedTime, float fadeSeconds) {
    LayerRuntime& lr = layers[static_cast<size_t>(layer)];
    // Events still pending for this layer belong to the playback being replaced. A new number
    // makes DispatchEvents drop them, even when the call below leaves the state running as it is.
    lr.Generation = ++generationCounter;
    // Negative infinity means "no start time given": a state that already plays goes on from where
    // it is, and another one starts at 0. The negated comparison on the next line also turns NaN
    // and negative times into 0.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0.0f;
    const double start = keep || !(normalizedTime > 0.0f) ? 0.0 : static_cast<double>(normalizedTime);
    // The current state stays as the one faded from and goes on playing. A fade already under way
    // loses its target at once, and its progress is not carried over.
    if (fadeSeconds > 0.0f && lr.Current.State >= 0) {
        lr.Next = {state, start};
        lr.FadeDuration = fadeSeconds;
        lr.FadeElapsed = 0.0f;
        return;
    }
    // Asking for the state that already plays cancels a running fade but does not rewind the
    // state.
    if (keep && lr.Current.State == state) {
        lr.Next = {};
        return;
    }
    // The requested state is the one being faded in, so it takes over with the time it has
    // reached, without the rest of the fade.
    if (keep && lr.Next.State == state) {
        lr.Current = lr.Next;
        lr.Next = {};
        return;
    }
    lr.Current = {state, start};
    lr.Next = {};
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state = -1;
    if (ResolveState(stateHash, {}, layer, state)) PlayAt(layer, state, normalizedTime, 0.0f);
}
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int state = -1;
    if (ResolveState(StringToHash(stateName), stateName, layer, state)) PlayAt(layer, state, normalizedTime, 0.0f);
}
void Animator::CrossFade(int stateHash, float durationSeconds, int layer, float normalizedTime) {
    int state = -1;
    if (ResolveState(stateHash, {}, layer, state)) PlayAt(layer, state, normalizedTime, durationSeconds);
}
void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
    int state = -1;
    if (ResolveState(StringToHash(stateName), stateName, layer, state)) PlayAt(layer, state, normalizedTime, durationSeconds);
}

// During a fade this is still the state being left; GetNextStateName gives the one coming in. The
// view points into the controller's data, so it must not be kept after the controller is released.
std::string_view Animator::GetCurrentStateName(int layer) const {
    if (!ValidLayer(layer, "GetCurrentStateName")) return {};
    const int s = layers[static_cast<size_t>(layer)].Current.State;
    return controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(s)].Name;
}
int Animator::GetCurrentStateHash(int layer) const {
    if (!ValidLayer(layer, "GetCurrentStateHash")) return 0;
    const int s = layers[static_cast<size_t>(layer)].Current.State;
    return controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(s)].Hash;
}
bool Animator::IsInState(std::string_view stateName, int layer) const {
    return ValidLayer(layer, "IsInState") && GetCurrentStateName(layer) == stateName;
}
bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer, "IsInTransition") && layers[static_cast<size_t>(layer)].Next.State >= 0;
}
std::string_view Animator::GetNextStateName(int layer) const {
    if (!ValidLayer(layer, "GetNextStateName")) return {};
    const int s = layers[static_cast<size_t>(layer)].Next.State;
    if (s < 0) return {};
    return controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(s)].Name;
}
// The whole part counts finished clip lengths: 2.25 is a quarter into the third loop. The value
// grows past 1 for clips that do not loop as well.
float Animator::GetNormalizedTime(int layer) const {
    if (!ValidLayer(layer, "GetNormalizedTime")) return 0.0f;
    return static_cast<float>(layers[static_cast<size_t>(layer)].Current.Normalized);
}
// The length in seconds of the clip really played, with overrides applied. State and animator
// speed are not included.
float Animator::GetCurrentClipLength(int layer) const {
    if (!ValidLayer(layer, "GetCurrentClipLength")) return 0.0f;
    return LengthOf(layer, layers[static_cast<size_t>(layer)].Current.State);
}

// Gives -1 for an unknown layer or a missing controller without reporting it.
int Animator::GetLayerIndex(std::string_view layerName) const { return controller ? controller->FindLayer(layerName) : -1; }
std::string_view Animator::GetLayerName(int layer) const {
    if (!ValidLayer(layer, "GetLayerName")) return {};
    return controller->Layers[static_cast<size_t>(layer)].Name;
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer, "SetLayerWeight")) layers[static_cast<size_t>(layer)].Weight = Math::Clamp01(weight);
}
float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer, "GetLayerWeight") ? layers[static_cast<size_t>(layer)].Weight : 0.0f;
}

// ---------------------------------------------------------------- override clips

void Animator::SetOverrideClip(std::string_view originalClipName, std::string_view replacementClipName) {
    // An empty replacement name removes the override. An unknown one is reported and leaves the
    // present override in place.
    if (replacementClipName.empty()) {
        SetOverrideClip(originalClipName, std::shared_ptr<const AnimationClip>());
        return;
    }
    const AnimatorControllerLibrary* library = AnimatorControllerLibrary::TryCurrent();
    std::shared_ptr<const AnimationClip> replacement = library != nullptr ? library->FindClip(replacementClipName) : nullptr;
    if (!replacement) {
        ReportOnce("clip\n" + std::string(replacementClipName),
                   fmt::format("[Animator]: {}: no clip named '{}' to play instead of '{}'", ObjectLabel(), replacementClipName,
                               originalClipName));
        return;
    }
    SetOverrideClip(originalClipName, std::move(replacement));
}

void Animator::SetOverrideClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> replacement) {
    // The original is the clip object the controller's states hold: look there first, then in
    // the library (an animator given overrides before its controller is resolved).
    const AnimationClip* original = nullptr;
    if (controller) {
        for (const AnimatorLayer& l : controller->Layers) {
            for (const AnimatorState& s : l.States) {
                if (s.Clip && s.Clip->Name == originalClipName) original = s.Clip.get();
            }
        }
    }
    if (original == nullptr) {
        if (const AnimatorControllerLibrary* library = AnimatorControllerLibrary::TryCurrent()) {
            original = library->FindClip(originalClipName).get();
        }
    }
    if (original == nullptr) {
        ReportOnce("clip\n" + std::string(originalClipName),
                   fmt::format("[Animator]: {}: no clip named '{}' to override", ObjectLabel(), originalClipName));
        return;
    }
    // Removing first keeps at most one entry per original, so ClipOf may stop at its first match.
    // A null replacement ends here, which restores the original clip.
    std::erase_if(overrides, [original](const Override& o) { return o.Original == original; });
    if (replacement) overrides.push_back({original, std::move(replacement)});
    // The replacement may have curves on other parts. A state that is playing keeps its normalized
    // time, so it goes on at the same fraction of the new clip.
    bindingsDirty = true;
}

void Animator::ClearOverrideClips() {
    overrides.clear();
    bindingsDirty = true;
}

// Overrides are matched by the clip's address and not by its name. The reference points into the
// overrides or the controller, so it holds only until one of them changes; whoever needs the clip
// longer must copy the pointer.
const std::shared_ptr<const AnimationClip>& Animator::ClipOf(int layer, int state) const {
    if (state < 0) return NoClip;
    const auto& clip = controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(state)].Clip;
    for (const Override& o : overrides) {
        if (o.Original == clip.get()) return o.Replacement;
    }
    return clip;
}

float Animator::LengthOf(int layer, int state) const {
    const auto& clip = ClipOf(layer, state);
    return clip ? clip->Length : EmptyStateLength;
}

// The parameter multiplies the state's own speed, so speed 2 with a parameter of 0.5 plays at
// normal rate. A negative or NaN product becomes 0, which freezes the state instead of playing it
// backwards.
float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = controller->Layers[static_cast<size_t>(layer)].States[static_cast<size_t>(state)];
    float v = s.Speed;
    if (s.SpeedParameter >= 0) v *= parameters[static_cast<size_t>(s.SpeedParameter)].Float;
    return v > 0.0f ? v : 0.0f;
}

// ---------------------------------------------------------------- update

void Animator::Update(float deltaSeconds) {
    // A receiver that calls Update while events are being handed out would clear the pending list
    // under the running loop, so such a call does nothing.
    if (dispatching || !controller || !IsActiveAndEnabled()) return;
    const float step = (deltaSeconds > 0.0f ? deltaSeconds : 0.0f) * speed;
    pending.clear();
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        LayerRuntime& lr = layers[static_cast<size_t>(l)];
        // Taken before Advance, because the exit time of a looping state is a crossing between the
        // old and the new time.
        const double previous = lr.Current.Normalized;
        Advance(l, lr.Current, step);
        // While a fade runs, both states advance and raise their events, and no transition is
        // looked for. The fade uses the animator's speed but not the speeds of the states.
        if (lr.Next.State >= 0) {
            Advance(l, lr.Next, step);
            lr.FadeElapsed += step;
            if (lr.FadeElapsed >= lr.FadeDuration) {
                // The new state keeps the time it played during the fade, so its motion does not
                // jump. Transitions out of it are first tested in the next update.
                lr.Current = lr.Next;
                lr.Next = {};
            }
        } else if (const AnimatorTransition* t = FindTransition(l, previous, lr.Current.Normalized)) {
            // At most one transition starts per layer and update. Its target begins at time 0 and
            // first advances in the next update.
            StartTransition(l, *t);
        }
    }
    // Rebuilding here, once per update at most, lets several override changes in a row cost a
    // single Bind. ApplyPose needs the slots and buffers to fit the current clips.
    if (bindingsDirty) Bind();
    ApplyPose();
    DispatchEvents();
}

// Time is kept in clip lengths: 0.1 seconds at speed 1 in a two-second clip adds 0.05. Events are
// gathered before transitions are chosen, so the last stretch of a state that is left in this
// update still counts.
void Animator::Advance(int layer, Playing& playing, float dt) {
    const std::shared_ptr<const AnimationClip>& clip = ClipOf(layer, playing.State);
    const double length = clip ? clip->Length : EmptyStateLength;
    const double before = playing.Normalized;
    playing.Normalized += static_cast<double>(dt) * StateSpeed(layer, playing.State) / length;
    if (clip && !clip->Events.empty()) CollectEvents(layer, clip, before, playing.Normalized);
}

void Animator::CollectEvents(int layer, const std::shared_ptr<const AnimationClip>& clip, double from, double to) {
    // Events fire when playback passes their time: those in [from, to) of the clip's own time,
    // loop by loop for looping clips; an event at the very end fires as the end is reached.
    if (!(to > from)) return;
    const double length = clip->Length;
    const std::uint32_t generation = layers[static_cast<size_t>(layer)].Generation;
    // The bounds are in seconds. The end flag is needed because the range excludes its upper
    // bound, so an event placed exactly at the clip's length would never be in it. The pending
    // entry shares ownership of the clip, which keeps the event pointer valid if the clip is
    // replaced before dispatch.
    auto add = [&](double a, double b, bool reachesEnd) {
        for (const AnimationClipEvent& e : clip->Events) {
            const double t = e.Time;
            if (t >= a && (t < b || (reachesEnd && t >= length))) pending.push_back({layer, generation, clip, &e});
        }
    };
    if (!clip->Loop) {
        // Once playback is past 1, both bounds equal the length and the flag is false, so a clip
        // holding its end does not raise its last event again.
        add(std::min(from, 1.0) * length, std::min(to, 1.0) * length, from < 1.0 && to >= 1.0);
        return;
    }
    if (!std::isfinite(to)) return;
    const double lastLoop = std::floor(to);
    // Going from 0 to 100.5 loops starts at loop 84 instead of 0.
    const double firstLoop = std::max(std::floor(from), lastLoop - MaxLoopsPerUpdate);
    // Counted in integers: past 2^53 loops adding one to a double changes nothing, and a state
    // played at an absurd speed must not stall the frame.
    const int loops = static_cast<int>(std::min(lastLoop - firstLoop, MaxLoopsPerUpdate));
    // From 0.9 to 1.2 in a two-second clip there are two passes: loop 0 covers 1.8 to 2 with the
    // end included, and loop 1 covers 0 to 0.4. If the step stops exactly at 1, the second pass is
    // empty and an event at 0 waits for the next update, so it fires once.
    for (int i = 0; i <= loops; ++i) {
        const double loop = firstLoop + i;
        const double a = std::max(from - loop, 0.0) * length;
        const double b = std::min(to - loop, 1.0) * length;
        add(a, b, i < loops);
    }
}

// The conditions are joined by "and". An empty list holds, so a transition with only an exit time
// is taken as soon as that is reached.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.Conditions) {
        const ParameterValue& v = parameters[static_cast<size_t>(c.Parameter)];
        const bool isInt = controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Int;
        // Thresholds are floats, so ints are converted for the comparison; Equals and NotEqual
        // compare exactly, with no tolerance.
        const float number = isInt ? static_cast<float>(v.Int) : v.Float;
        bool holds = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If: holds = v.Bool; break;
            case AnimatorConditionMode::IfNot: holds = !v.Bool; break;
            case AnimatorConditionMode::Greater: holds = number > c.Threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.Threshold; break;
            case AnimatorConditionMode::Equals: holds = number == c.Threshold; break;
            case AnimatorConditionMode::NotEqual: holds = number != c.Threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

const AnimatorTransition* Animator::FindTransition(int layer, double previous, double current) const {
    const LayerRuntime& lr = layers[static_cast<size_t>(layer)];
    const AnimatorLayer& data = controller->Layers[static_cast<size_t>(layer)];
    const auto& clip = ClipOf(layer, lr.Current.State);
    const bool loop = clip && clip->Loop;
    // Transitions from any state come before the state's own, and the first one that passes in
    // list order wins.
    for (const AnimatorTransition& t : data.AnyStateTransitions) {
        // Without this check, a condition that stays true would restart the same state in every
        // update that tests it.
        if (!t.CanTransitionToSelf && t.To == lr.Current.State) continue;
        if (t.HasExitTime && !ExitTimeReached(t.ExitTime, previous, current, loop)) continue;
        if (ConditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : data.States[static_cast<size_t>(lr.Current.State)].Transitions) {
        if (t.HasExitTime && !ExitTimeReached(t.ExitTime, previous, current, loop)) continue;
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// Only the triggers of the chosen transition are used up; others stay set. As layers are handled
// in order, a lower layer can take a trigger before a higher one tests it. The layer's generation
// is left alone, so events already gathered from the state being left are still delivered.
void Animator::StartTransition(int layer, const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.Conditions) {
        if (controller->Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger) {
            parameters[static_cast<size_t>(c.Parameter)].Bool = false;
        }
    }
    LayerRuntime& lr = layers[static_cast<size_t>(layer)];
    if (t.DurationSeconds > 0.0f) {
        lr.Next = {t.To, 0.0};
        lr.FadeDuration = t.DurationSeconds;
        lr.FadeElapsed = 0.0f;
    } else {
        lr.Current = {t.To, 0.0};
        lr.Next = {};
    }
}

// ---------------------------------------------------------------- events

void Animator::DispatchEvents() {
    if (pending.empty()) return;
    // Receivers may destroy this animator (outside a frame that frees it at once): hold our own
    // life flag and touch no member once it reads false.
    const std::shared_ptr<bool> alive = life;
    // Stays set while foreign code runs, which makes nested Update calls return at once.
    dispatching = true;
    for (size_t i = 0; i < pending.size(); ++i) {
        // Tested again for each event, since the previous receiver may have disabled or destroyed
        // something. The events left over are dropped by the clear below.
        if (!IsActiveAndEnabled() || IsDestroyPending() || GetGameObject().IsDestroyPending()) break;
        const PendingEvent p = pending[i];  // a copy holds the clip while its texts are in use
        // Skips events whose layer was restarted by Play, CrossFade or a new controller since they
        // were gathered, and those of layers that no longer exist.
        if (layers.size() <= static_cast<size_t>(p.Layer) || layers[static_cast<size_t>(p.Layer)].Generation != p.Generation) {
            continue;
        }
        const AnimationEvent e{p.Event->FunctionName, p.Event->FloatParameter, p.Event->IntParameter, p.Event->StringParameter};
        GameObject& go = GetGameObject();
        // Index loop: a receiver may add components to the object.
        for (size_t c = 0; c < go.Components().size(); ++c) {
            Component* component = go.Components()[c].get();
            if (component->IsDestroyPending()) continue;
            // A component that implements the receiver interface gets the event there only; the
            // dispatch for behaviours is the fallback, so none receives it twice in this loop.
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component)) {
                receiver->OnAnimationEvent(e);
            } else if (Behaviour* behaviour = component->AsBehaviour()) {
                BehaviourDispatch::AnimationEventRaised(*behaviour, e);
            }
            // The animator may have been freed inside the call, and even clearing the pending list
            // would then touch dead memory.
            if (!*alive) return;
            if (go.IsDestroyPending()) break;
        }
        if (go.IsDestroyPending()) break;
        AnimationEventFired.Raise(e);
        if (!*alive) return;
    }
    pending.clear();
    dispatching = false;
}

// ---------------------------------------------------------------- pose

void Animator::RestorePose() {
    // Writes back the values read by Bind. Targets that no longer exist are passed over.
    for (const Binding& b : bindings) {
        Transform* t = b.Target.Get();
        if (t == nullptr) continue;
        switch (b.Property) {
            case AnimatedProperty::LocalPosition: t->SetLocalPosition(b.RestVector); break;
            case AnimatedProperty::LocalScale: t->SetLocalScale(b.RestVector); break;
            case AnimatedProperty::LocalEulerAngles: t->SetLocalRotation(b.RestRotation); break;
        }
    }
}

void Animator::Bind() {
    // Must come before the rest values are read below: otherwise the animated pose of the moment
    // would be taken as the rest pose and drift further with each rebuild.
    RestorePose();
    bindings.clear();
    clipBindings.clear();
    bindingsDirty = false;
    if (!controller) return;
    // Clips share one slot per path and property, so when two clips move the position of the same
    // door, fades and layers blend them in the same place. A clip used by several states is added
    // once.
    auto addClip = [this](const AnimationClip* clip) {
        if (!HasCurves(clip) || BindingsOf(clip) != nullptr) return;
        ClipBindings cb{clip, {}};
        for (const AnimationCurve& curve : clip->Curves) {
            int index = -1;
            for (size_t i = 0; i < bindings.size(); ++i) {
                if (bindings[i].Path == curve.Path && bindings[i].Property == curve.Property) index = static_cast<int>(i);
            }
            if (index < 0) {
                Transform* target = curve.Path.empty() ? &GetTransform() : GetTransform().Find(curve.Path);
                if (target == nullptr) {
                    ReportOnce(fmt::format("path\n{}\n{}\n{}", GetGameObject().Name(), clip->Name, curve.Path),
                               fmt::format("[Animator]: {}: clip '{}' animates '{}', which is not below the object", ObjectLabel(),
                                           clip->Name, curve.Path));
                } else {
                    // Both kinds of rest value are filled, but only the one that fits the property
                    // is used later.
                    Binding b{curve.Path, curve.Property, Ref<Transform>(target), {}, target->LocalRotation()};
                    b.RestVector = curve.Property == AnimatedProperty::LocalScale ? target->LocalScale() : target->LocalPosition();
                    index = static_cast<int>(bindings.size());
                    bindings.push_back(std::move(b));
                }
            }
            // Pushed for a missing target too, as -1, because SampleLayerClip finds a curve's slot
            // by the curve's own position in the clip.
            cb.CurveBinding.push_back(index);
        }
        clipBindings.push_back(std::move(cb));
    };
    for (int l = 0; l < static_cast<int>(controller->Layers.size()); ++l) {
        const auto& states = controller->Layers[static_cast<size_t>(l)].States;
        for (int s = 0; s < static_cast<int>(states.size()); ++s) {
            addClip(states[static_cast<size_t>(s)].Clip.get());
            addClip(ClipOf(l, s).get());
        }
    }
    for (const Override& o : overrides) addClip(o.Replacement.get());
    // The pose and scratch buffers have one entry per binding and are sized only here, so playing
    // does not allocate for them.
    const size_t n = bindings.size();
    poseVector.resize(n);
    poseRotation.resize(n);
    scratchVectorA.resize(n);
    scratchVectorB.resize(n);
    scratchRotationA.resize(n);
    scratchRotationB.resize(n);
    scratchHasA.resize(n);
    scratchHasB.resize(n);
}

const Animator::ClipBindings* Animator::BindingsOf(const AnimationClip* clip) const {
    for (const ClipBindings& cb : clipBindings) {
        if (cb.Clip == clip) return &cb;
    }
    return nullptr;
}

// Only entries marked in "has" are written; the others hold leftovers of earlier samples and must
// not be read. The marks are cleared before the early returns, so a null clip correctly yields
// "nothing animated".
void Animator::SampleLayerClip(const AnimationClip* clip, double normalized, std::vector<char>& has, std::vector<Vector3>& vec,
                               std::vector<Quaternion>& rot) const {
    std::fill(has.begin(), has.end(), char{0});
    if (!HasCurves(clip)) return;
    const ClipBindings* cb = BindingsOf(clip);
    if (cb == nullptr) return;
    const float time = static_cast<float>(ClipTime(clip, normalized));
    for (size_t c = 0; c < clip->Curves.size(); ++c) {
        const int b = cb->CurveBinding[c];
        if (b < 0) continue;
        const AnimationCurve& curve = clip->Curves[c];
        const Vector3 value = curve.Sample(time);
        if (curve.Property == AnimatedProperty::LocalEulerAngles) {
            rot[static_cast<size_t>(b)] = Math::Euler(value);
        } else {
            vec[static_cast<size_t>(b)] = value;
        }
        has[static_cast<size_t>(b)] = 1;
    }
}

void Animator::ApplyPose() {
    if (bindings.empty()) return;
    const size_t n = bindings.size();
    // Starting from rest in each update keeps blends from piling up, and gives the lowest layer
    // something to blend over when its weight is below 1.
    for (size_t i = 0; i < n; ++i) {
        poseVector[i] = bindings[i].RestVector;
        poseRotation[i] = bindings[i].RestRotation;
    }
    // Layers in order, each blended over what lies below by its weight; within a layer the state
    // faded into is blended over the one faded from. A part that a clip does not animate counts as
    // at rest for that clip.
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        const LayerRuntime& lr = layers[static_cast<size_t>(l)];
        // A layer of weight 0 changes nothing in the pose, yet Update still advances it and
        // gathers its events.
        if (lr.Weight <= 0.0f) continue;
        const AnimationClip* a = ClipOf(l, lr.Current.State).get();
        const AnimationClip* b = lr.Next.State >= 0 ? ClipOf(l, lr.Next.State).get() : nullptr;
        if (!HasCurves(a) && !HasCurves(b)) continue;
        SampleLayerClip(a, lr.Current.Normalized, scratchHasA, scratchVectorA, scratchRotationA);
        SampleLayerClip(b, lr.Next.Normalized, scratchHasB, scratchVectorB, scratchRotationB);
        // As an example with rest 0, the old clip at 4 and the new one at 8: 0.1 seconds into a
        // fade of 0.4 gives 0.25 and a layer value of 5, which a layer weight of 0.5 over the rest
        // value turns into 2.5.
        const float fade = b != nullptr && lr.FadeDuration > 0.0f ? Math::Clamp01(lr.FadeElapsed / lr.FadeDuration) : 0.0f;
        for (size_t i = 0; i < n; ++i) {
            // A part that neither clip moves keeps what the lower layers gave it, instead of being
            // pulled back to rest by this layer.
            if (!scratchHasA[i] && !scratchHasB[i]) continue;
            Vector3 v = scratchHasA[i] ? scratchVectorA[i] : bindings[i].RestVector;
            Quaternion q = scratchHasA[i] ? scratchRotationA[i] : bindings[i].RestRotation;
            if (b != nullptr) {
                v = Math::LerpUnclamped(v, scratchHasB[i] ? scratchVectorB[i] : bindings[i].RestVector, fade);
                q = Math::Slerp(q, scratchHasB[i] ? scratchRotationB[i] : bindings[i].RestRotation, fade);
            }
            poseVector[i] = Math::LerpUnclamped(poseVector[i], v, lr.Weight);
            poseRotation[i] = Math::Slerp(poseRotation[i], q, lr.Weight);
        }
    }
    // Transforms are written once, after all layers are blended, and only where the value differs,
    // so a pose that stands still causes no setter calls.
    for (size_t i = 0; i < n; ++i) {
        Transform* t = bindings[i].Target.Get();
        if (t == nullptr) continue;
        switch (bindings[i].Property) {
            case AnimatedProperty::LocalPosition:
                if (t->LocalPosition() != poseVector[i]) t->SetLocalPosition(poseVector[i]);
                break;
            case AnimatedProperty::LocalScale:
                if (t->LocalScale() != poseVector[i]) t->SetLocalScale(poseVector[i]);
                break;
            case AnimatedProperty::LocalEulerAngles:
                if (t->LocalRotation() != poseRotation[i]) t->SetLocalRotation(poseRotation[i]);
                break;
        }
    }
}

}  // namespace Engine
