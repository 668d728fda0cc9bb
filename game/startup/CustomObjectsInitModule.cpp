/*
 * Walks the template names in order and instantiates each under the initialiser's transform. A bad
 * slot does not stop the ones after it.
 */
#include "game/startup/CustomObjectsInitModule.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "game/startup/Initialiser.h"

namespace Kelvarin {

void CustomObjectsInitModule::CreateComponent(Initialiser& initialiser) {
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    for (size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].empty()) {
            Engine::Log::ErrorF("[Initialiser]: {} module has an empty object slot at {}", ModuleName(), i);
            continue;
        }
        // Checked inside the loop, so without content each named template gets its own log line.
        if (content == nullptr) {
            Engine::Log::ErrorF("[Initialiser]: no content is loaded; cannot create '{}'", templates[i]);
            continue;
        }
        content->Templates().Instantiate(templates[i], &initialiser.GetTransform());
    }
}

}  // namespace Kelvarin
