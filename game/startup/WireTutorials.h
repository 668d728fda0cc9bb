#pragma once
// The tutorials' part of the start-up: the tutorial controller beside the game controller, the
// first-level tutorial's links, the main menu's upgrade tours and the HUD's canvas reset. Called
// by GameBootstrap once the pages' links are set and before the game controller is added (it
// finds the tutorial controller by its slot as it is created).
#include "engine/content/ContentLibrary.h"

namespace Engine {
class GameObject;
}

namespace Kelvarin {

void WireTutorials(Engine::GameObject& controllerObject, const Engine::ContentLibrary& content);

}  // namespace Kelvarin
