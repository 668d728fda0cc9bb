/*
 * Fills the camera settings from JSON and supplies the built-in set-up. Load asks the content
 * library for a CameraSettings, and the ReadJson overloads cover the outer object, the blend, the
 * cameras and their noise. Optional fields fall back to the struct defaults, while the camera list
 * and each camera's type must be present. If loading fails, the errors are logged and a
 * default-built CameraSettings is returned whole.
 */
#include "game/character/CameraSettings.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"

#include <limits>

namespace Kelvarin::Strandfire {
namespace {

constexpr Engine::Range<float> NonNegative{0.0f, std::numeric_limits<float>::max()};
// Both ends stay clear of 0 and 180 degrees, where a perspective projection breaks down.
constexpr Engine::Range<float> FieldOfViewRange{1.0f, 179.0f};

}  // namespace

// The menu view drops 5 units over 10, from height 6.5 to 1.5, so it looks down at about 27
// degrees. The gameplay view keeps the struct's defaults: 24 up and 14 back, about 60 degrees
// down.
std::vector<VirtualCameraSettings> CameraSettings::DefaultVirtualCameras() {
    VirtualCameraSettings menu;
    menu.Type = CameraType::Menu;
    menu.Name = "[Menu Virtual Camera]";
    menu.FollowOffset = {0.0f, 6.5f, -10.0f};
    menu.LookAtOffset = {0.0f, 1.5f, 0.0f};
    menu.FieldOfView = 40.0f;
    VirtualCameraSettings gameplay;
    gameplay.Type = CameraType::Main;
    gameplay.Name = "[Gameplay Virtual Camera]";
    return {menu, gameplay};
}

void ReadJson(const Engine::JsonReader& reader, CameraNoiseProfile& out) {
    const CameraNoiseProfile defaults;
    out.PositionAmplitude = reader.Optional("positionAmplitude", defaults.PositionAmplitude);
    out.RotationAmplitude = reader.Optional("rotationAmplitude", defaults.RotationAmplitude);
    out.FrequencyHz = reader.Optional("frequency", defaults.FrequencyHz, NonNegative);
}

void ReadJson(const Engine::JsonReader& reader, CameraBlendSettings& out) {
    const CameraBlendSettings defaults;
    out.Seconds = reader.Optional("seconds", defaults.Seconds, NonNegative);
    // The default goes in first, so an absent or unknown name still leaves a valid ease.
    out.Ease = defaults.Ease;
    if (reader.Has("ease")) {
        const std::string name = reader.Required<std::string>("ease");
        if (const auto ease = Engine::Ease::TryFromName(name)) {
            out.Ease = *ease;
        } else {
            reader.FailAt("ease", "the name of an ease (\"SineInOut\")");
        }
    }
}

// Missing fields take the gameplay view's values whatever the type: a Menu entry without
// fieldOfView gets 50, not the 40 of DefaultVirtualCameras.
void ReadJson(const Engine::JsonReader& reader, VirtualCameraSettings& out) {
    const VirtualCameraSettings defaults;
    out.Type = reader.Required<CameraType>("cameraType");
    out.Name = reader.Optional<std::string>("name", "[Virtual Camera]");
    out.FollowOffset = reader.Optional("followOffset", defaults.FollowOffset);
    out.LookAtOffset = reader.Optional("lookAtOffset", defaults.LookAtOffset);
    out.FieldOfView = reader.Optional("fieldOfView", defaults.FieldOfView, FieldOfViewRange);
    out.DampingSeconds = reader.Optional("damping", defaults.DampingSeconds, NonNegative);
    out.Noise = reader.Optional("noise", defaults.Noise);
}

void ReadJson(const Engine::JsonReader& reader, CameraSettings& out) {
    const CameraSettings defaults;
    out.FirstCamera = reader.Optional("firstCamera", defaults.FirstCamera);
    // Of the shift values only the lerp multipliers have a lower bound; the offsets may be
    // negative.
    out.ForwardX = reader.Optional("forwardX", defaults.ForwardX);
    out.ForwardZ = reader.Optional("forwardZ", defaults.ForwardZ);
    out.ForwardLerpMultiplier = reader.Optional("forwardLerpMultiplier", defaults.ForwardLerpMultiplier, NonNegative);
    out.EnemyShiftX = reader.Optional("enemyShiftX", defaults.EnemyShiftX);
    out.EnemyShiftZ = reader.Optional("enemyShiftZ", defaults.EnemyShiftZ);
    out.EnemyShiftLerpMultiplier =
        reader.Optional("enemyShiftLerpMultiplier", defaults.EnemyShiftLerpMultiplier, NonNegative);
    out.Blend = reader.Optional("blend", defaults.Blend);
    out.VirtualCameras = reader.Required<std::vector<VirtualCameraSettings>>("virtualCameras");
    // A missing key is left to Required above, so this reports only a list that is there but
    // empty.
    if (reader.Has("virtualCameras") && out.VirtualCameras.empty()) {
        reader.FailAt("virtualCameras", "at least one virtual camera", "an empty array");
    }
}

CameraSettings CameraSettings::Load(const Engine::ContentLibrary& content, std::string_view relativePath) {
    auto loaded = content.LoadAs<CameraSettings>(relativePath);
    if (loaded) return std::move(loaded).Value();
    for (const Engine::ContentError& error : loaded.Errors()) {
        Engine::Log::ErrorF("[Camera Controller]: {} - the default camera set-up is used", error.Message());
    }
    return CameraSettings{};
}

}  // namespace Kelvarin::Strandfire
