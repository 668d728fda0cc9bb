#pragma once
// A designer field that names an object template ("ExitGate"). The JSON pointer it was read at is
// kept so the content check can say where a name that no template has was written.
#include "engine/content/JsonReader.h"
#include "engine/pool/ObjectPool.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Kelvarin::LevelSystem {

struct TemplateRef {
    std::string Name;  // "" when the field was not given
    std::string Path;  // JSON pointer of the field in its file

    [[nodiscard]] bool IsSet() const { return !Name.empty(); }

    // Reads member `key` of `reader` (a template name). A missing key is an error when required.
    [[nodiscard]] static TemplateRef Read(const Engine::JsonReader& reader, std::string_view key, bool required);

    // An instance from the current content library; null (logged by the library) when it fails.
    Engine::GameObject* Instantiate(Engine::Transform* parent = nullptr) const;
    // A pool factory that instantiates this template. A template that cannot be built still gives
    // an (empty) object named after it, so a pool never hands out nothing.
    [[nodiscard]] Engine::ObjectPool::Factory MakeFactory() const;
};

}  // namespace Kelvarin::LevelSystem
