/*
 * Hands out guide lines from a pool and re-aims them in each LateUpdate until they are marked as
 * reached. Initialise must come first, as RegisterLineArrow takes its objects from the pool. The
 * caller ends a line through the shared case's DisableArrow, and the next LateUpdate drops it from
 * the list.
 */
#include "game/level/NavigationArrowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/level/LineNavigationArrowCase.h"

#include <algorithm>

namespace Kelvarin::LevelSystem {

NavigationArrowController::NavigationArrowController() = default;
NavigationArrowController::~NavigationArrowController() = default;

void NavigationArrowController::Initialise(Engine::ObjectPool::Factory lineFactory) {
    lines.clear();
    pool = std::make_unique<Engine::ObjectPool>("TutorialLines", std::move(lineFactory), 0, true, &GetTransform());
}

std::shared_ptr<LineNavigationArrowCase> NavigationArrowController::RegisterLineArrow(Engine::Transform& parent,
                                                                                     Engine::Vector3 targetPosition) {
    if (!pool) {
        Engine::Log::Error("[Tutorial]: The guide lines are not initialised");
        return nullptr;
    }
    Engine::GameObject* object = pool->GetPooledObject();
    if (object == nullptr) return nullptr;
    auto line = std::make_shared<LineNavigationArrowCase>(*object, parent, targetPosition);
    lines.push_back(line);
    return line;
}

void NavigationArrowController::LateUpdate() {
    for (const auto& line : lines) line->UpdateArrow();
    // Removed after the loop, since erasing inside it would invalidate the iteration; a caller's
    // own pointer keeps its case alive beyond this.
    std::erase_if(lines, [](const auto& line) { return line->IsTargetReached(); });
}

void NavigationArrowController::OnDestroy() { lines.clear(); }

}  // namespace Kelvarin::LevelSystem
