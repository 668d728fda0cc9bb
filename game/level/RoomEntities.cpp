/*
 * Turns the JSON of enemy, item and chest slots into their structs, with ReadRotation shared by
 * all three. A malformed rotation is reported at its own field and replaced by identity, so the
 * rest of the slot is still read.
 */
#include "game/level/RoomEntities.h"

#include <cmath>

namespace Kelvarin::LevelSystem {

Engine::Quaternion ReadRotation(const Engine::JsonReader& reader, std::string_view key) {
    const Engine::JsonReader field = reader.Child(key);
    // The value is taken from the raw JSON below, so the key is marked by hand before any return;
    // otherwise the reader would report it as a key nobody asked for.
    reader.MarkRead(key);
    if (!field.IsPresent()) return Engine::Math::Identity();
    const char* expected = "rotation: quaternion [x, y, z, w] or Euler degrees [x, y, z]";
    const nlohmann::json& json = field.Json();
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
        field.Fail(expected);
        return Engine::Math::Identity();
    }
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < json.size(); ++i) {
        // The type test must come first, as get throws on a value that is not a number.
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>())) {
            field.Fail(expected);
            return Engine::Math::Identity();
        }
        v[i] = json[i].get<float>();
    }
    // The element count decides the meaning: [0, 90, 0] is 90 degrees about y, while four numbers
    // are taken as x, y, z, w.
    if (json.size() == 3) return Engine::Math::Euler(v[0], v[1], v[2]);
    const Engine::Quaternion q(v[3], v[0], v[1], v[2]);  // glm takes w first
    const float length = glm::length(q);
    // Dividing by a length near zero would give NaN or meaningless components.
    if (length < 1e-4f) {
        field.Fail("a quaternion of non-zero length");
        return Engine::Math::Identity();
    }
    // Designers need not normalise: [0, 0, 0, 2] has length 2 and becomes w = 1, the identity.
    return q / length;
}

void ReadJson(const Engine::JsonReader& reader, EnemyEntityData& out) {
    out.EnemyType = reader.Required<Strandfire::EnemyType>("EnemyType");
    out.Position = reader.Required<Engine::Vector3>("Position");
    out.Rotation = ReadRotation(reader, "Rotation");
    out.Scale = reader.Optional<Engine::Vector3>("Scale", Engine::Vector3{1.0f});
    out.IsElite = reader.Optional<bool>("IsElite", false);
    out.PathPoints = reader.Optional<std::vector<Engine::Vector3>>("PathPoints", {});
    out.Usage = reader.Optional<EnemyUsage>("Usage", EnemyUsage::Config);
}

void ReadJson(const Engine::JsonReader& reader, ItemEntityData& out) {
    out.Hash = reader.Required<int>("Hash");
    out.Position = reader.Required<Engine::Vector3>("Position");
    out.Rotation = ReadRotation(reader, "Rotation");
    out.Scale = reader.Optional<Engine::Vector3>("Scale", Engine::Vector3{1.0f});
}

void ReadJson(const Engine::JsonReader& reader, ChestEntityData& out) {
    // Differs from the struct's own default of false: a slot built in code stays ignored until it
    // is set, one read from JSON is in use.
    out.IsInited = reader.Optional<bool>("IsInited", true);
    out.ChestType = reader.Required<LevelChestType>("ChestType");
    out.Position = reader.Required<Engine::Vector3>("Position");
    out.Rotation = ReadRotation(reader, "Rotation");
    out.Scale = reader.Optional<Engine::Vector3>("Scale", Engine::Vector3{1.0f});
}

}  // namespace Kelvarin::LevelSystem
