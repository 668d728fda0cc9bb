#pragma once
// Animator: plays an AnimatorController on its object. Each layer is in one state (or fading from
// one state into the next); transitions fire on parameters and exit times; clip events are sent to
// the object's components (IAnimationEventReceiver.h); clip curves set the local position,
// rotation and scale of the object's parts.
//
// Advanced by the AnimatorSystem after Update, by the frame's game time × `Speed` (real time with
// UpdateMode::UnscaledTime), so animators stop at time scale 0. A disabled animator, or one whose
// object is inactive, neither advances nor fires events; it resumes where it was when enabled again
// (Rebind() starts it over).
//
// One update, layer by layer: the state (and the one faded into) advance and collect the events
// they pass; a running cross-fade completes, or else at most one transition is taken (Any State
// transitions first, then the state's own in file order; the triggers its conditions use are
// consumed; no transition starts during a cross-fade). Then the pose is written and the collected
// events are delivered: layer by layer, the state faded from before the one faded into, each in
// clip time order.
// A trigger that no transition uses stays set until one does or ResetTrigger clears it.
//
// Bad use from game code (an unknown parameter or state, a parameter of another type) is logged
// once per name and controller and otherwise ignored; getters then return false / 0.
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimatorSystem;

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    // Play's default time: keep the time when the state already plays, otherwise start from 0.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    ~Animator() override;

    [[nodiscard]] static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // --- controller
    // By name from the current AnimatorControllerLibrary, resolved at Awake (at once when awake).
    // An unknown name is logged; the animator then plays nothing.
    void SetControllerName(std::string name);
    [[nodiscard]] const std::string& ControllerName() const { return controllerName; }
    // Replaces the controller (null: none); parameters and states start over, override clips stay.
    void SetController(std::shared_ptr<const AnimatorController> newController);
    [[nodiscard]] const AnimatorController* Controller() const { return controller.get(); }

    // --- parameters
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    // GetBool also reads a trigger (set and not yet consumed).
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool GetBool(int hash) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] float GetFloat(int hash) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] int GetInteger(int hash) const;
    [[nodiscard]] bool HasParameter(int hash) const;

    // --- states
    // Switches `layer` (-1: the first layer that has the state) to the state at once, ending any
    // cross-fade. `normalizedTime` 0 starts it from its beginning (events at time 0 fire in the
    // next update); KeepTime keeps the time of a state that already plays. State hashes are of
    // the name ("Idle") or of the full path ("Base Layer.Idle").
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    // Fades from the current state into this one over `durationSeconds` (0: Play); the new state
    // starts at `normalizedTime`, from 0 by default.
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1, float normalizedTime = KeepTime);
    void CrossFade(int stateHash, float durationSeconds, int layer = -1, float normalizedTime = KeepTime);

    // The state a layer is in; during a cross-fade, the one it fades from. "" / 0 without controller.
    [[nodiscard]] std::string_view GetCurrentStateName(int layer = 0) const;
    [[nodiscard]] int GetCurrentStateHash(int layer = 0) const;
    [[nodiscard]] bool IsInState(std::string_view stateName, int layer = 0) const;
    [[nodiscard]] bool IsInTransition(int layer = 0) const;
    // The state being faded into; "" when not fading.
    [[nodiscard]] std::string_view GetNextStateName(int layer = 0) const;
    // Time in the current state in clip lengths: 0.5 halfway through the first play; looping
    // states go on counting (2.25 in the third loop), others also pass 1 while holding the end.
    [[nodiscard]] float GetNormalizedTime(int layer = 0) const;
    // Length in seconds of the clip the current state plays (override clips included).
    [[nodiscard]] float GetCurrentClipLength(int layer = 0) const;

    [[nodiscard]] int LayerCount() const { return static_cast<int>(layers.size()); }
    // -1 when unknown.
    [[nodiscard]] int GetLayerIndex(std::string_view layerName) const;
    [[nodiscard]] std::string_view GetLayerName(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1
    [[nodiscard]] float GetLayerWeight(int layer) const;

    // --- playback
    // Multiplies every state's speed; negative values count as 0.
    void SetSpeed(float value) { speed = value > 0.0f ? value : 0.0f; }
    [[nodiscard]] float Speed() const { return speed; }
    void SetUpdateMode(UpdateMode mode) { updateMode = mode; }
    [[nodiscard]] UpdateMode GetUpdateMode() const { return updateMode; }

    // States that play `originalClipName` play `replacementClipName` instead (from the current
    // library), with its own length, events and curves; a playing state keeps its normalised time.
    // An empty replacement removes the override. Unknown clips are logged and ignored.
    void SetOverrideClip(std::string_view originalClipName, std::string_view replacementClipName);
    void SetOverrideClip(std::string_view originalClipName, std::shared_ptr<const AnimationClip> replacement);
    void ClearOverrideClips();

    // Back to the controller's defaults: parameters, default states from time 0, layer weights;
    // the animated parts are put back to their rest pose and looked up again (a model swapped in
    // under the object is picked up). Override clips and speed stay.
    void Rebind();

    // Advances by `deltaSeconds` (before Speed). The AnimatorSystem calls it once per frame for
    // every enabled animator; tests may call it directly. Does nothing while disabled or when
    // called from inside one of its own event callbacks.
    void Update(float deltaSeconds);

    // Raised for every clip event, after the object's components got it.
    Event<const AnimationEvent&> AnimationEventFired;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct ParameterValue {
        float Float = 0.0f;
        int Int = 0;
        bool Bool = false;
    };
    struct Playing {
        int State = -1;
        double Normalized = 0.0;  // unwrapped: counts loops
    };
    struct LayerRuntime {
        Playing Current;
        Playing Next;  // State -1: not fading
        float FadeDuration = 0.0f;
        float FadeElapsed = 0.0f;
        float Weight = 1.0f;
        std::uint32_t Generation = 0;  // grows on Play, CrossFade and Rebind: stale events are dropped
    };
    struct PendingEvent {
        int Layer;
        std::uint32_t Generation;
        std::shared_ptr<const AnimationClip> Clip;  // keeps the event's texts alive during the call
        const AnimationClipEvent* Event;
    };
    struct Binding {
        std::string Path;
        AnimatedProperty Property;
        Ref<Transform> Target;
        Vector3 RestVector{0.0f};
        Quaternion RestRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ClipBindings {
        const AnimationClip* Clip;
        std::vector<int> CurveBinding;  // per curve: index into bindings, -1 when its part is missing
    };
    struct Override {
        const AnimationClip* Original;
        std::shared_ptr<const AnimationClip> Replacement;
    };

    void ResolveControllerName();
    void ResetToDefaults();
    [[nodiscard]] const std::shared_ptr<const AnimationClip>& ClipOf(int layer, int state) const;
    [[nodiscard]] float LengthOf(int layer, int state) const;
    [[nodiscard]] float StateSpeed(int layer, int state) const;
    void Advance(int layer, Playing& playing, float dt);
    void CollectEvents(int layer, const std::shared_ptr<const AnimationClip>& clip, double from, double to);
    [[nodiscard]] const AnimatorTransition* FindTransition(int layer, double previous, double current) const;
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
    void StartTransition(int layer, const AnimatorTransition& t);
    void PlayAt(int layer, int state, float normalizedTime, float fadeSeconds);
    [[nodiscard]] bool ResolveState(int hash, std::string_view nameForLog, int& layer, int& state) const;
    [[nodiscard]] int ParameterIndex(int hash, std::string_view nameForLog, AnimatorParameterType wanted, bool orTrigger = false) const;
    [[nodiscard]] bool ValidLayer(int layer, std::string_view operation) const;
    void ReportOnce(const std::string& key, std::string_view message) const;
    [[nodiscard]] std::string ObjectLabel() const;

    void RestorePose();
    void Bind();
    [[nodiscard]] const ClipBindings* BindingsOf(const AnimationClip* clip) const;
    void ApplyPose();
    void SampleLayerClip(const AnimationClip* clip, double normalized, std::vector<char>& has, std::vector<Vector3>& vec,
                         std::vector<Quaternion>& rot) const;
    void DispatchEvents();

    std::string controllerName;
    std::shared_ptr<const AnimatorController> controller;
    std::vector<ParameterValue> parameters;
    std::vector<LayerRuntime> layers;
    std::vector<Override> overrides;
    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;

    std::vector<PendingEvent> pending;
    bool dispatching = false;
    std::uint32_t generationCounter = 0;
    std::shared_ptr<bool> life = std::make_shared<bool>(true);  // false once destroyed (see DispatchEvents)
    AnimatorSystem* system = nullptr;

    std::vector<Binding> bindings;
    std::vector<ClipBindings> clipBindings;
    bool bindingsDirty = true;
    // Pose scratch, sized to the bindings and reused every frame.
    std::vector<Vector3> poseVector;
    std::vector<Quaternion> poseRotation;
    std::vector<char> poseTouched;
    std::vector<Vector3> scratchVectorA, scratchVectorB;
    std::vector<Quaternion> scratchRotationA, scratchRotationB;
    std::vector<char> scratchHasA, scratchHasB;

    int systemIndex = -1;  // slot in the AnimatorSystem's list
};

}  // namespace Engine
