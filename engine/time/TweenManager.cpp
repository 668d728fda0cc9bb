#include "engine/time/TweenManager.h"

namespace Engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Advance(TimeStep) {}
void TweenManager::Clear() {}

}  // namespace Engine
