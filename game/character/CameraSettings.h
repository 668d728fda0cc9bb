#pragma once
// Designer tuning of the gameplay camera (data/Settings/Camera.json): the look-ahead and the
// enemy shift of the internal camera target, the blend between virtual cameras and the set-up of
// each virtual camera with its noise channel. The defaults here are the shipped file's values, so
// a missing file still frames the level.
#include "engine/content/JsonReader.h"
#include "engine/math/Math.h"
#include "engine/time/Ease.h"
#include "game/character/CameraType.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ContentLibrary;
}

namespace Kelvarin::Strandfire {

// The Perlin noise profile of one virtual camera. At amplitude gain 1 the camera wanders by up to
// these amounts; a shake raises the gain for a moment.
struct CameraNoiseProfile {
    Engine::Vector3 PositionAmplitude{0.15f, 0.15f, 0.0f};  // world units, camera space
    Engine::Vector3 RotationAmplitude{0.8f, 0.8f, 0.4f};    // degrees: pitch, yaw, roll
    float FrequencyHz = 2.5f;                               // noise cycles per second at frequency gain 1
};

// How the brain moves from one virtual camera to the next.
struct CameraBlendSettings {
    float Seconds = 1.0f;  // 0 cuts
    Engine::Ease::Type Ease = Engine::Ease::Type::SineInOut;
};

// One virtual camera: it sits at its follow target plus `FollowOffset` (world axes) and looks at
// its look-at target plus `LookAtOffset`.
struct VirtualCameraSettings {
    CameraType Type = CameraType::Main;
    std::string Name;  // the scene object's name
    Engine::Vector3 FollowOffset{0.0f, 24.0f, -14.0f};
    Engine::Vector3 LookAtOffset{0.0f, 0.0f, 0.0f};
    float FieldOfView = 50.0f;     // vertical, degrees
    float DampingSeconds = 0.0f;   // 0: glued to the follow target
    CameraNoiseProfile Noise;
};

struct CameraSettings {
    CameraType FirstCamera = CameraType::Menu;
    float ForwardX = 1.2f;
    float ForwardZ = 2.0f;
    float ForwardLerpMultiplier = 2.5f;
    float EnemyShiftX = 1.0f;
    float EnemyShiftZ = 1.6f;
    float EnemyShiftLerpMultiplier = 1.5f;
    CameraBlendSettings Blend;
    std::vector<VirtualCameraSettings> VirtualCameras = DefaultVirtualCameras();

    // A close view of the character on its pedestal and the tilted top-down gameplay view that
    // shows a 14-wide corridor on a portrait screen.
    [[nodiscard]] static std::vector<VirtualCameraSettings> DefaultVirtualCameras();
    // Reads `relativePath` of the content; every problem is logged and the defaults are used.
    [[nodiscard]] static CameraSettings Load(const Engine::ContentLibrary& content,
                                             std::string_view relativePath = "Settings/Camera.json");
};

void ReadJson(const Engine::JsonReader& reader, CameraNoiseProfile& out);
void ReadJson(const Engine::JsonReader& reader, CameraBlendSettings& out);
void ReadJson(const Engine::JsonReader& reader, VirtualCameraSettings& out);
void ReadJson(const Engine::JsonReader& reader, CameraSettings& out);

}  // namespace Kelvarin::Strandfire
