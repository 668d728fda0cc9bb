/*
 * Ties the label type names used in templates to component classes and, where a label has fields,
 * to a function that copies them in.
 */
#include "game/localization/LangComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/ComponentRegistry.h"
#include "game/localization/ForPlatform.h"
#include "game/localization/Lang.h"
#include "game/localization/TowLang.h"

namespace Game::Language {

void LangComponentTypes::Register(Engine::ComponentRegistry& registry) {
    registry.Register<Lang>("Lang", [](Lang& label, Engine::ComponentFields& fields) {
        label.Key = fields.Required<std::string>("key");
    });
    registry.Register<TowLang>("TowLang", [](TowLang& label, Engine::ComponentFields& fields) {
        // Only the key is required; the texts around it default to empty.
        label.Key = fields.Required<std::string>("key");
        label.Pre = fields.Optional<std::string>("pre", "");
        label.Shuffle = fields.Optional<std::string>("shuffle", "");
    });
    // Takes no fields, since its key is fixed in the code.
    registry.Register<ForPlatform>("ForPlatform");
}

}  // namespace Game::Language
