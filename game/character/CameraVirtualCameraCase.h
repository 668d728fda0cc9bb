#pragma once
// One virtual camera of the CameraController: its type, the rig, the rig's noise channel and the
// shake running on it. Owned by the controller; the rig and the noise are scene objects.
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"
#include "game/character/CameraType.h"

namespace Kelvarin::Strandfire {

class CameraNoise;
class CameraRig;

class VirtualCameraCase final {
public:
    VirtualCameraCase(CameraType type, CameraRig& rig);

    // Looks the noise channel up on the rig. Shake tweens stop when `owner` goes (the controller
    // that holds this case), so they never reach a case that is gone.
    void Initialise(const Engine::Object& owner);

    // Screen shake: the noise gain rises from 0 to 2 x `gain` over `fadeInTime`, holds for
    // `duration` seconds and falls back to 0 over `fadeOutTime`, all in game time. A new shake
    // cuts the running one in any phase and starts again from 0.
    void Shake(float fadeInTime, float fadeOutTime, float duration, float gain);
    // Cuts a running shake and puts the noise at rest.
    void StopShake();
    [[nodiscard]] bool IsShaking() const { return shakeTweenCase.IsActive(); }

    [[nodiscard]] CameraType GetCameraType() const { return cameraType; }
    [[nodiscard]] CameraRig* VirtualCamera() const { return virtualCamera.Get(); }
    [[nodiscard]] CameraNoise* Noise() const { return noise.Get(); }

private:
    void FadeOut(float fadeOutTime, float peak);

    CameraType cameraType;
    Engine::Ref<CameraRig> virtualCamera;
    Engine::Ref<CameraNoise> noise;
    Engine::TweenCase shakeTweenCase;
    const Engine::Object* tweenOwner = nullptr;
};

}  // namespace Kelvarin::Strandfire
