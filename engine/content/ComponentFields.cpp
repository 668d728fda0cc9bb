/*
 * Checks the shape of a reference field and finds the type name that the Ref templates of the
 * header put in their error texts.
 */
#include "engine/content/ComponentFields.h"

#include "engine/content/ComponentRegistry.h"

namespace Engine {

bool ComponentFields::ReadRefPath(const JsonReader& field, std::string& targetPath) {
    const nlohmann::json& json = field.Json();
    // The size test refuses extra keys beside "ref".
    if (!json.is_object() || json.size() != 1 || !json.contains("ref") || !json["ref"].is_string()) {
        field.Fail("reference {\"ref\": \"path/of/object\"}");
        return false;
    }
    targetPath = json["ref"].get<std::string>();
    return true;
}

std::string ComponentFields::ComponentName(std::type_index type) const {
    const std::string_view name = registry->NameOf(type);
    // An unregistered type falls back to its RTTI name.
    return name.empty() ? std::string(type.name()) : std::string(name);
}

}  // namespace Engine
