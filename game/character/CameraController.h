#pragma once
// The gameplay camera. Lives on the object of the engine's main camera and drives it through two
// virtual cameras (menu and gameplay) that follow one invisible point, the internal camera
// target. Every frame, after the character has moved, that point is put on the main target
// (the character), pushed ahead along its facing and, while it has a target enemy, towards the
// enemy, both eased in at their lerp multipliers in game time. A time scale of 0 freezes the
// offsets, the blends and the shakes.
//
// Class-wide, like the other controllers: one instance per game scene; the static calls log and
// do nothing while there is none. Added to an object that has an Engine::Camera; it adds the
// CameraBrain if the object has none and creates the virtual cameras and the internal target
// from its settings.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/character/CameraSettings.h"
#include "game/character/CameraType.h"
#include "game/character/CameraVirtualCameraCase.h"

#include <array>
#include <vector>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class CameraBrain;

class CameraController final : public Engine::Behaviour {
public:
    static constexpr int ACTIVE_CAMERA_PRIORITY = 100;
    static constexpr int UNACTIVE_CAMERA_PRIORITY = 0;
    static constexpr const char* InternalTargetName = "[Internal Camera Target]";

    explicit CameraController(CameraSettings cameraSettings = {});
    ~CameraController() override;

    // --- the level flow, the character and the bosses
    // Makes the virtual camera of `type` the live one (the brain blends to it). No change when it
    // already is.
    static void EnableCamera(CameraType type);
    // Follow `target` (the character): the internal target and the main camera jump to it
    // without a blend.
    static void SetMainTarget(Engine::Transform& target);
    // The enemy to shift towards; null clears it and the shift eases back to zero.
    static void SetEnemyTarget(Engine::Transform* enemy);
    // Off: the internal target sits on the main target and the offsets hold their values.
    static void SetCameraShiftState(bool enabled);
    // The case of `type`; null (and an error) when the set-up has no such camera.
    [[nodiscard]] static VirtualCameraCase* GetCamera(CameraType type);

    // --- class-wide reads
    [[nodiscard]] static CameraController* Instance();
    // The engine camera this controller drives (health bars and world-space widgets project with it).
    [[nodiscard]] static Engine::Camera* MainCamera();
    [[nodiscard]] static Engine::Transform* MainTarget();
    [[nodiscard]] static Engine::Transform* InternalTarget();
    [[nodiscard]] static VirtualCameraCase* ActiveVirtualCamera();
    [[nodiscard]] static bool IsCameraShiftEnabled() { return cameraShiftEnabled; }
    // The current enemy shift (world units).
    [[nodiscard]] static Engine::Vector3 EnemyDirection() { return enemyDirection; }
    // Forgets the class-wide state (a new game scene, tests).
    static void Reset();

    // --- this instance
    [[nodiscard]] const CameraSettings& Settings() const { return settings; }
    // The current look-ahead offset (world units).
    [[nodiscard]] Engine::Vector3 Forward() const { return forward; }
    [[nodiscard]] CameraBrain* Brain() const { return cameraBrain.Get(); }
    [[nodiscard]] const std::vector<VirtualCameraCase>& VirtualCameras() const { return virtualCameras; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void EnableCameraNow(CameraType type);
    void SetMainTargetNow(Engine::Transform& target);
    void UpdateInternalTarget(float deltaSeconds);
    [[nodiscard]] VirtualCameraCase* CameraOf(CameraType type);

    CameraSettings settings;
    Engine::Ref<CameraBrain> cameraBrain;
    std::vector<VirtualCameraCase> virtualCameras;  // fixed once Awake has built it (shakes hold pointers)
    Engine::Vector3 forward{0.0f};

    // Class-wide: the instance and what the rest of the game reads through it.
    static inline Engine::Ref<CameraController> cameraController;
    static inline std::array<int, 2> virtualCamerasLink{-1, -1};  // CameraType -> index into virtualCameras
    static inline Engine::Ref<Engine::Camera> mainCamera;
    static inline Engine::Ref<Engine::Transform> mainTarget;
    static inline Engine::Ref<Engine::Transform> internalTarget;
    static inline int activeVirtualCamera = -1;  // index into virtualCameras
    static inline bool cameraShiftEnabled = true;
    static inline Engine::Vector3 enemyDirection{0.0f};
    static inline Engine::Ref<Engine::Transform> targetEnemy;
};

}  // namespace Kelvarin::Strandfire
