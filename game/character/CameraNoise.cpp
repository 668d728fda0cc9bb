#include "game/character/CameraNoise.h"

#include <cmath>
#include <cstdint>

namespace Kelvarin::Strandfire {
namespace {

// A lattice gradient in -1..1 from an integer hash of the cell and the channel.
float Gradient(std::int32_t cell, int channel) {
    std::uint32_t h = static_cast<std::uint32_t>(cell) * 0x9E3779B1u ^ static_cast<std::uint32_t>(channel) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Channels 0..2 move the position, 3..5 turn the camera.
constexpr int PositionChannel = 0;
constexpr int RotationChannel = 3;
// Keeps the channels' zeros (at integer noise times) from lining up.
constexpr float ChannelPhase = 0.371f;

}  // namespace

float CameraNoise::Perlin(float x, int channel) {
    const float cellFloor = std::floor(x);
    const auto cell = static_cast<std::int32_t>(cellFloor);
    const float f = x - cellFloor;
    const float a = Gradient(cell, channel) * f;
    const float b = Gradient(cell + 1, channel) * (f - 1.0f);
    // 1D gradient noise peaks at 0.5 in magnitude; scale it to about -1..1.
    return 2.0f * (a + (b - a) * Fade(f));
}

void CameraNoise::Advance(float deltaSeconds) { noiseTime += deltaSeconds * Profile.FrequencyHz * FrequencyGain; }

Engine::Vector3 CameraNoise::PositionOffset() const {
    if (AmplitudeGain == 0.0f) return Engine::Vector3(0.0f);
    Engine::Vector3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const float phase = ChannelPhase * static_cast<float>(PositionChannel + axis + 1);
        offset[axis] = Profile.PositionAmplitude[axis] * Perlin(noiseTime + phase, PositionChannel + axis);
    }
    return offset * AmplitudeGain;
}

Engine::Vector3 CameraNoise::RotationOffsetDegrees() const {
    if (AmplitudeGain == 0.0f) return Engine::Vector3(0.0f);
    Engine::Vector3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const float phase = ChannelPhase * static_cast<float>(RotationChannel + axis + 1);
        offset[axis] = Profile.RotationAmplitude[axis] * Perlin(noiseTime + phase, RotationChannel + axis);
    }
    return offset * AmplitudeGain;
}

}  // namespace Kelvarin::Strandfire
