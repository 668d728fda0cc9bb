#pragma once
// The Perlin noise channel of one virtual camera: a smooth wander of the camera's position and
// rotation, scaled by `AmplitudeGain`. At rest the gain is 0 and the camera is still; a shake
// tweens the gain up and back down.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/character/CameraSettings.h"

namespace Kelvarin::Strandfire {

class CameraNoise final : public Engine::Component {
public:
    CameraNoise() = default;
    explicit CameraNoise(const CameraNoiseProfile& noiseProfile) : Profile(noiseProfile) {}

    CameraNoiseProfile Profile;
    float AmplitudeGain = 0.0f;
    float FrequencyGain = 1.0f;

    // Moves the noise clock on by `deltaSeconds` (the camera's time base).
    void Advance(float deltaSeconds);
    // The current offsets at the current gain: position in camera space, rotation in degrees
    // (pitch, yaw, roll). Both are zero at gain 0.
    [[nodiscard]] Engine::Vector3 PositionOffset() const;
    [[nodiscard]] Engine::Vector3 RotationOffsetDegrees() const;

    // Smooth gradient noise in about -1..1 with a zero at every integer `x`; `channel` picks an
    // independent stream. Exposed for tests of the noise itself.
    [[nodiscard]] static float Perlin(float x, int channel);

private:
    float noiseTime = 0.0f;
};

}  // namespace Kelvarin::Strandfire
