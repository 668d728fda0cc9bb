#pragma once
// The guide lines of the tutorials: a pool of line objects (one template) and the list of live
// lines, each updated after every frame (LateUpdate) so it follows the character that moved in
// that frame. Lines marked as reached leave the list; their fade-out hands the object back.
//
// A component on the tutorial controller's object; the tutorial controller initialises it.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/pool/ObjectPool.h"

#include <memory>
#include <vector>

namespace Engine {
class Transform;
}

namespace Kelvarin::LevelSystem {

class LineNavigationArrowCase;

class NavigationArrowController final : public Engine::Behaviour {
public:
    NavigationArrowController();
    ~NavigationArrowController() override;
    NavigationArrowController(const NavigationArrowController&) = delete;
    NavigationArrowController& operator=(const NavigationArrowController&) = delete;

    // `lineFactory` builds one line object (a LineRenderer on it); new objects go under this one.
    void Initialise(Engine::ObjectPool::Factory lineFactory);

    // A new line from `parent` towards `targetPosition`, shown and in the list. Null before
    // Initialise. The controller and the caller share the case; the caller lets it go after
    // DisableArrow.
    std::shared_ptr<LineNavigationArrowCase> RegisterLineArrow(Engine::Transform& parent, Engine::Vector3 targetPosition);

    // Live (not reached) lines.
    [[nodiscard]] const std::vector<std::shared_ptr<LineNavigationArrowCase>>& Lines() const { return lines; }
    [[nodiscard]] const Engine::ObjectPool* Pool() const { return pool.get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Engine::ObjectPool> pool;
    std::vector<std::shared_ptr<LineNavigationArrowCase>> lines;
};

}  // namespace Kelvarin::LevelSystem
