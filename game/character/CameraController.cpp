/*
 * Builds the virtual cameras from the settings, selects one by priority, and moves an internal
 * point that the rigs follow in place of the character. In LateUpdate that point moves first and
 * the brain is ticked after it, so the rigs read this frame's position. The brain stays off from
 * Awake until SetMainTarget gives it something to follow. State reached through Instance() belongs
 * to one controller at a time, and a second one takes it over.
 */
#include "game/character/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/character/CameraBrain.h"
#include "game/character/CameraNoise.h"
#include "game/character/CameraRig.h"

#include <utility>

namespace Kelvarin::Strandfire {
namespace {

// An enemy closer than this to the character gives no direction to shift towards.
constexpr float MinEnemyDistance = 0.00001f;

// The enum value is the slot in the link table, so each CameraType value must stay below the
// table's size.
[[nodiscard]] size_t LinkIndex(CameraType type) { return static_cast<size_t>(type); }

// Logs and returns null, which lets the callers below do nothing instead of failing when there is
// no controller.
[[nodiscard]] CameraController* RequireInstance(const char* operation) {
    CameraController* controller = CameraController::Instance();
    if (controller == nullptr) Engine::Log::ErrorF("[Camera Controller]: {} without a camera controller", operation);
    return controller;
}

}  // namespace

CameraController::CameraController(CameraSettings cameraSettings) : settings(std::move(cameraSettings)) {}

CameraController::~CameraController() = default;

void CameraController::Reset() {
    cameraController.Reset();
    // -1 means that no camera of the type exists; Awake and CameraOf both test for a negative
    // index.
    virtualCamerasLink.fill(-1);
    mainCamera.Reset();
    mainTarget.Reset();
    internalTarget.Reset();
    activeVirtualCamera = -1;
    cameraShiftEnabled = true;
    enemyDirection = Engine::Vector3(0.0f);
    targetEnemy.Reset();
}

void CameraController::Awake() {
    if (cameraController && cameraController.Get() != this) {
        Engine::Log::Error("[Camera Controller]: a second camera controller replaces the first");
    }
    // Must come before the rigs are built: links left by an earlier controller would make this
    // one's cameras look like duplicates and leave them out.
    Reset();
    cameraController = Engine::Ref<CameraController>(this);

    Engine::GameObject& self = GetGameObject();
    Engine::Camera* camera = self.GetComponent<Engine::Camera>();
    if (camera == nullptr) {
        Engine::Log::ErrorF("[Camera Controller]: \"{}\" has no camera; one is added", self.Name());
        camera = &self.AddComponent<Engine::Camera>();
    }
    mainCamera = Engine::Ref<Engine::Camera>(camera);

    CameraBrain* brain = self.GetComponent<CameraBrain>();
    if (brain == nullptr) brain = &self.AddComponent<CameraBrain>();
    brain->DefaultBlend = settings.Blend;
    brain->ManualUpdate = true;  // after the internal target has moved, in this LateUpdate
    cameraBrain = Engine::Ref<CameraBrain>(brain);

    Engine::Runtime& runtime = GetRuntime();
    virtualCameras.clear();
    virtualCameras.reserve(settings.VirtualCameras.size());
    for (const VirtualCameraSettings& rigSettings : settings.VirtualCameras) {
        if (virtualCamerasLink[LinkIndex(rigSettings.Type)] >= 0) {
            Engine::Log::ErrorF("[Camera Controller]: a second virtual camera of type {} ({}) is left out",
                                static_cast<int>(rigSettings.Type), rigSettings.Name);
            continue;
        }
        Engine::GameObject& rigObject = runtime.CreateObject(rigSettings.Name);
        rigObject.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
        CameraRig& rig = rigObject.AddComponent<CameraRig>(rigSettings);
        rigObject.AddComponent<CameraNoise>(rigSettings.Noise);
        brain->Register(rig);
        // Read before the append, so it is the index the new case is about to get. It counts the
        // cameras kept, not the settings: if the second of three entries is a duplicate, the third
        // gets index 1.
        virtualCamerasLink[LinkIndex(rigSettings.Type)] = static_cast<int>(virtualCameras.size());
        virtualCameras.emplace_back(rigSettings.Type, rig);
    }
    // Shakes keep pointers to their case: the list does not change from here on.
    for (VirtualCameraCase& cameraCase : virtualCameras) cameraCase.Initialise(*this);

    // A disabled brain ignores Tick, so the camera keeps its placed pose until a main target is
    // set. The first camera can be chosen already, because that just sets priorities, but it needs
    // the filled list and links above.
    brain->SetEnabled(false);
    EnableCameraNow(settings.FirstCamera);

    Engine::GameObject& target = runtime.CreateObject(InternalTargetName);
    target.GetTransform().SetPosition(GetTransform().Position());
    internalTarget = Engine::Ref<Engine::Transform>(&target.GetTransform());
    // The point stands in as its own target for now; UpdateInternalTarget recognises this and
    // leaves it still.
    mainTarget = internalTarget;
}

void CameraController::OnDestroy() {
    // A controller that has been replaced must not wipe the state of its successor when it is
    // destroyed.
    if (cameraController.Get() == this) Reset();
}

CameraController* CameraController::Instance() { return cameraController.Get(); }
Engine::Camera* CameraController::MainCamera() { return mainCamera.Get(); }
Engine::Transform* CameraController::MainTarget() { return mainTarget.Get(); }
Engine::Transform* CameraController::InternalTarget() { return internalTarget.Get(); }

VirtualCameraCase* CameraController::ActiveVirtualCamera() {
    CameraController* controller = Instance();
    if (controller == nullptr || activeVirtualCamera < 0) return nullptr;
    // The index refers to the current controller's list. The pointer stays good because that list
    // does not change after Awake.
    return &controller->virtualCameras[static_cast<size_t>(activeVirtualCamera)];
}

VirtualCameraCase* CameraController::CameraOf(CameraType type) {
    const int index = virtualCamerasLink[LinkIndex(type)];
    if (index < 0) {
        Engine::Log::ErrorF("[Camera Controller]: no virtual camera of type {}", static_cast<int>(type));
        return nullptr;
    }
    return &virtualCameras[static_cast<size_t>(index)];
}

VirtualCameraCase* CameraController::GetCamera(CameraType type) {
    CameraController* controller = RequireInstance("GetCamera");
    return controller != nullptr ? controller->CameraOf(type) : nullptr;
}

void CameraController::EnableCamera(CameraType type) {
    if (CameraController* controller = RequireInstance("EnableCamera")) controller->EnableCameraNow(type);
}

void CameraController::EnableCameraNow(CameraType type) {
    const VirtualCameraCase* active = ActiveVirtualCamera();
    // Asking for the active camera again changes nothing.
    if (active != nullptr && active->GetCameraType() == type) return;
    VirtualCameraCase* next = CameraOf(type);
    // For a type without a camera, CameraOf has logged the error and the present camera stays
    // active.
    if (next == nullptr) return;
    // Lowering the whole list before raising one leaves a single rig at the active priority,
    // whichever was active before. The brain notices the change on its next tick and starts the
    // blend there.
    for (VirtualCameraCase& cameraCase : virtualCameras) {
        if (CameraRig* rig = cameraCase.VirtualCamera()) rig->SetPriority(UNACTIVE_CAMERA_PRIORITY);
    }
    if (CameraRig* rig = next->VirtualCamera()) rig->SetPriority(ACTIVE_CAMERA_PRIORITY);
    activeVirtualCamera = virtualCamerasLink[LinkIndex(type)];
}

void CameraController::SetMainTarget(Engine::Transform& target) {
    if (CameraController* controller = RequireInstance("SetMainTarget")) controller->SetMainTargetNow(target);
}

void CameraController::SetMainTargetNow(Engine::Transform& target) {
    mainTarget = Engine::Ref<Engine::Transform>(&target);
    Engine::Transform* internal = internalTarget.Get();
    // The point jumps straight to the target, without look-ahead or enemy shift, so that the rigs
    // start from the character itself.
    if (internal != nullptr) internal->SetPosition(target.Position());
    CameraBrain* brain = cameraBrain.Get();
    // Switched off first so that enabling it below is a real change and runs its OnEnable, which
    // requests the cut and invalidates the rigs' previous states.
    if (brain != nullptr) brain->SetEnabled(false);
    for (VirtualCameraCase& cameraCase : virtualCameras) {
        if (CameraRig* rig = cameraCase.VirtualCamera()) {
            rig->SetFollow(internal);
            rig->SetLookAt(internal);
        }
    }
    GetTransform().SetPosition(target.Position());
    // Enabling again cuts to the live rig on the next update instead of sweeping across the level.
    if (brain != nullptr) brain->SetEnabled(true);
}

// Null clears the enemy. The shift is not dropped at once: UpdateInternalTarget eases it back to
// zero.
void CameraController::SetEnemyTarget(Engine::Transform* enemy) {
    targetEnemy = enemy != nullptr ? Engine::Ref<Engine::Transform>(enemy) : Engine::Ref<Engine::Transform>();
}

void CameraController::SetCameraShiftState(bool enabled) { cameraShiftEnabled = enabled; }

void CameraController::LateUpdate() {
    const float deltaSeconds = GetRuntime().GetTime().deltaTime;
    UpdateInternalTarget(deltaSeconds);
    if (CameraBrain* brain = cameraBrain.Get()) brain->Tick(deltaSeconds);
}

void CameraController::UpdateInternalTarget(float deltaSeconds) {
    Engine::Transform* internal = internalTarget.Get();
    const Engine::Transform* followed = mainTarget.Get();
    // Until the character is set (or after it is gone) the point stays where it is: following
    // itself with a look-ahead would walk it away along its own forward.
    if (internal == nullptr || followed == nullptr || followed == internal) return;

    const Engine::Vector3 targetPosition = followed->Position();
    // With the shift off the point sits exactly on the character. The two eased offsets are not
    // updated meanwhile, so they resume from their old values when it is switched on again.
    if (!cameraShiftEnabled) {
        internal->SetPosition(targetPosition);
        return;
    }

    const Engine::Vector3 facing = followed->Forward();
    const Engine::Vector3 forwardGoal{facing.x * settings.ForwardX, 0.0f, facing.z * settings.ForwardZ};
    // Moves a share of the remaining way each frame. With a goal of 2, a frame of 0.02 s and a
    // multiplier of 5 the share is 0.1, so the offset goes from 0 to 0.2 and then to 0.38. The
    // clamp makes a long frame land on the goal instead of passing it.
    forward += (forwardGoal - forward) * Engine::Math::Clamp01(deltaSeconds * settings.ForwardLerpMultiplier);

    Engine::Vector3 shiftGoal(0.0f);
    if (const Engine::Transform* enemy = targetEnemy.Get()) {
        const Engine::Vector3 towards = enemy->Position() - targetPosition;
        const float distance = Engine::Math::Magnitude(towards);
        // Reduced to unit length, so a far enemy shifts the view no more than a near one. An enemy
        // at (3, 0, 4) from the character gives (0.6, 0, 0.8), and shift factors of 2 turn that
        // into (1.2, 0, 1.6). The distance test avoids dividing by zero.
        const Engine::Vector3 d = distance > MinEnemyDistance ? towards / distance : Engine::Vector3(0.0f);
        shiftGoal = {d.x * settings.EnemyShiftX, d.y, d.z * settings.EnemyShiftZ};
    }
    enemyDirection +=
        (shiftGoal - enemyDirection) * Engine::Math::Clamp01(deltaSeconds * settings.EnemyShiftLerpMultiplier);

    // The two offsets are eased separately and added here, so turning the character and changing
    // the enemy can each have their own speed.
    internal->SetPosition(targetPosition + forward + enemyDirection);
}

}  // namespace Kelvarin::Strandfire
