#pragma once
// The language's part of the start-up wiring: the interface reads in the direction of the
// language shown and the fonts draw it, and when the player picks another language every
// localized label of every page (shown or not) and every text a page writes itself is written
// again at once. GameBootstrap calls it while it wires the pages.
#include "engine/core/Event.h"

#include <vector>

namespace Engine {
class Runtime;
}

namespace Kelvarin {

// The subscriptions made here are added to `subscriptions`, which the caller keeps for the game.
void WireLanguage(Engine::Runtime& runtime, std::vector<Engine::Subscription>& subscriptions);

// Every Lang, TowLang and ForPlatform label of the runtime's scenes, inactive ones included,
// shows its text again, then every page writes its own texts again.
void RefreshLocalizedTexts(Engine::Runtime& runtime);

}  // namespace Kelvarin
