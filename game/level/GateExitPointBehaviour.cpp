/*
 * Plays the opening of a gate on top of the base class's exit logic. Awake records where the doors
 * rest, Initialise returns them there, and OnExitActivated starts the door slide, the floor ring
 * and the sounds. The doors are optional: without them the ring and sounds still play.
 */
#include "game/level/GateExitPointBehaviour.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Ease.h"

namespace Kelvarin::LevelSystem {

void GateExitPointBehaviour::Awake() {
    ExitPointBehaviour::Awake();
    // Recorded before any opening moves the doors. Both closing and opening work from this
    // position, so repeated openings do not drift.
    if (gates != nullptr) closedLocalPosition = gates->LocalPosition();
}

void GateExitPointBehaviour::Initialise() {
    // Killed before the doors are put back, otherwise a running slide would move them away again.
    doorTween.Kill();
    state = IdleState;
    if (gates != nullptr) gates->SetLocalPosition(closedLocalPosition);
}

void GateExitPointBehaviour::OnExitActivated() {
    ExitPointBehaviour::OnExitActivated();
    state = OpenState;
    Engine::Runtime& runtime = GetRuntime();
    if (gates != nullptr) {
        doorTween.Kill();
        doorTween = runtime.Tweens()
                        .LocalPosition(*gates, closedLocalPosition + openOffset, openSeconds)
                        .SetEase(Engine::Ease::Type::QuadOut);
    }
    SpreadRing();
    Engine::AudioSystem::Get(runtime).Play("complete", 1.0f);
    runtime.Timers().After(
        DoorSoundDelaySeconds, Engine::TimeBase::Game,
        [&runtime] { Engine::AudioSystem::Get(runtime).Play("door", 1.0f); }, this);
}

void GateExitPointBehaviour::Unload() { doorTween.Kill(); }

void GateExitPointBehaviour::SpreadRing() {
    // A child of the gate, so it goes with the room; the ring mesh has a diameter of one.
    Engine::GameObject& ring = Engine::GameObject::Create("Exit Ring", &GetTransform());
    Engine::Vector3 position = GetTransform().Position();
    position.y = RingHeight;
    ring.GetTransform().SetPosition(position);
    // Starts at zero width and, with size 4.5, grows linearly to a local diameter of 4.5 in 2 s.
    ring.GetTransform().SetLocalScale(Engine::Vector3(0.0f, 1.0f, 0.0f));
    auto& renderer = ring.AddComponent<Engine::MeshRenderer>("ring", ringColor);
    renderer.SharedMaterial.Unlit = true;
    Engine::Runtime& runtime = GetRuntime();
    runtime.Tweens()
        .Scale(ring.GetTransform(), Engine::Vector3(size, 1.0f, size), RingSeconds)
        .SetEase(Engine::Ease::Type::Linear)
        .OnComplete([&runtime, ringRef = Engine::Ref<Engine::GameObject>(ring)] {
            // The ring may already be gone with its room when the tween completes, so it is looked
            // up through the reference first.
            if (Engine::GameObject* done = ringRef.Get()) runtime.Destroy(*done);
        });
}

}  // namespace Kelvarin::LevelSystem
