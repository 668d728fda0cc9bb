/*
 * Shakes a camera by animating the amplitude gain of its rig's noise channel. Initialise has to
 * come first, since it finds the channel and sets the tween owner; without a channel, Shake only
 * cuts the running tween. Shake chains fade-in, hold and FadeOut, each started when the one before
 * ends.
 */
#include "game/character/CameraVirtualCameraCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Tween.h"
#include "game/character/CameraNoise.h"
#include "game/character/CameraRig.h"

namespace Kelvarin::Strandfire {

VirtualCameraCase::VirtualCameraCase(CameraType type, CameraRig& rig) : cameraType(type), virtualCamera(rig) {}

void VirtualCameraCase::Initialise(const Engine::Object& owner) {
    tweenOwner = &owner;
    CameraRig* rig = virtualCamera.Get();
    noise = rig != nullptr ? Engine::Ref<CameraNoise>(rig->Noise()) : Engine::Ref<CameraNoise>();
    if (!noise) {
        Engine::Log::ErrorF("[Camera Controller]: virtual camera {} has no noise channel; it cannot shake",
                            static_cast<int>(cameraType));
    }
}

void VirtualCameraCase::Shake(float fadeInTime, float fadeOutTime, float duration, float gain) {
    shakeTweenCase.Kill();
    CameraNoise* channel = noise.Get();
    if (channel == nullptr) return;
    // A gain of 0.5 peaks at 1, the noise profile's full amplitude. With 0.1 s in, 0.5 s held and
    // 0.3 s out, the shake lasts about 0.9 s.
    const float peak = 2.0f * gain;
    Engine::Ref<CameraNoise> target = noise;
    shakeTweenCase =
        Engine::Tween::Float(0.0f, peak, fadeInTime, [target](float value) {
            if (CameraNoise* n = target.Get()) n->AmplitudeGain = value;
        }, tweenOwner).OnComplete([this, duration, fadeOutTime, peak] {
            // Each phase replaces the same handle, so one Kill cuts the shake in any phase. The
            // callbacks hold this, so the case must keep its address meanwhile.
            shakeTweenCase = Engine::Tween::DelayedCall(duration, [this, fadeOutTime, peak] { FadeOut(fadeOutTime, peak); },
                                                        Engine::TimeBase::Game, tweenOwner);
        });
    // The fade-in starts moving on the next tween pass; start from rest now so a cut shake
    // does not hold its old gain for a frame.
    channel->AmplitudeGain = 0.0f;
}

void VirtualCameraCase::FadeOut(float fadeOutTime, float peak) {
    Engine::Ref<CameraNoise> target = noise;
    shakeTweenCase = Engine::Tween::Float(peak, 0.0f, fadeOutTime, [target](float value) {
        if (CameraNoise* n = target.Get()) n->AmplitudeGain = value;
    }, tweenOwner);
}

void VirtualCameraCase::StopShake() {
    // Kill comes first, or the tween could write its gain over the zero.
    shakeTweenCase.Kill();
    if (CameraNoise* n = noise.Get()) n->AmplitudeGain = 0.0f;
}

}  // namespace Kelvarin::Strandfire
