#pragma once
// The main menu's part of the start-up wiring: the experience bar and the flying coins meet the
// experience controller and the wallet, the dotted background meets the level flow and the HUD,
// and the player's stored settings (sound, music, vibration) reach the audio system and the
// vibration module before anything plays. GameBootstrap calls it while it wires the pages.
#include "engine/core/Event.h"

#include <vector>

namespace Engine {
class Runtime;
}

namespace Kelvarin {

class PrefsSettings;

// `settings` is the store the settings panel writes (it must hold Vibration, Volume and Music);
// the subscriptions made here are added to `subscriptions`, which the caller keeps for the game.
void WireMainMenu(Engine::Runtime& runtime, PrefsSettings& settings, std::vector<Engine::Subscription>& subscriptions);

}  // namespace Kelvarin
