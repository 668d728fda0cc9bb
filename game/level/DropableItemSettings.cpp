/*
 * Turns the drop section of the settings into pickup kinds and fall animations. Both lists may be
 * absent, which leaves them empty, but an entry that is present must name its kind or style.
 */
#include "game/level/DropableItemSettings.h"

namespace Kelvarin::LevelSystem {
namespace {

Engine::EaseCurve ReadCurve(const Engine::JsonReader& reader, std::string_view key) {
    std::vector<Engine::CurveKey> points;
    for (const Engine::JsonReader& point : reader.OptionalArray(key)) {
        const std::vector<float> pair = point.As<std::vector<float>>();
        // A point without exactly two numbers is skipped and the others are kept; the message here
        // is only for arrays of the wrong length.
        if (pair.size() != 2) {
            if (point.IsArray()) point.Fail("[time, value]");
            continue;
        }
        points.push_back({pair[0], pair[1], 0.0f, 0.0f});
    }
    // An absent key, or one with no usable point, gives the default curve.
    return points.empty() ? Engine::EaseCurve() : Engine::EaseCurve::Smooth(std::move(points));
}

}  // namespace

void ReadJson(const Engine::JsonReader& reader, CustomDropItemData& out) {
    out.dropableItemType = reader.Required<DropableItemType>("dropableItemType");
    out.Template = TemplateRef::Read(reader, "template", true);
}

void ReadJson(const Engine::JsonReader& reader, DropAnimation& out) {
    out.fallStyle = reader.Required<DropFallingStyle>("fallStyle");
    out.fallAnimationCurve = ReadCurve(reader, "fallAnimationCurve");
    out.fallYAnimationCurve = ReadCurve(reader, "fallYAnimationCurve");
    out.fallTime = reader.Optional<float>("fallTime", 0.5f, {0.0f, 60.0f});
    out.offsetY = reader.Optional<float>("offsetY", 0.0f);
    // Scales both spawn jitter and landing distance: with radius 2 a piece lands 1.8 to 2.4 units
    // away.
    out.radius = reader.Optional<float>("radius", 1.0f, {0.0f, 100.0f});
}

void ReadJson(const Engine::JsonReader& reader, DropableItemSettings& out) {
    out.customDropItems = reader.Optional<std::vector<CustomDropItemData>>("customDropItems", {});
    out.dropAnimations = reader.Optional<std::vector<DropAnimation>>("dropAnimations", {});
}

}  // namespace Kelvarin::LevelSystem
