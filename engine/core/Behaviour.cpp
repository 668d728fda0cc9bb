/*
 * Joins a behaviour to its runtime before OnEnable and removes it after OnDisable.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

void Behaviour::EngineOnLive() { GetRuntime().RegisterLive(*this); }
void Behaviour::EngineOnUnlive() { GetRuntime().UnregisterLive(*this); }

}  // namespace Engine
