#include "game/startup/GameAutoplay.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/character/AutopilotControl.h"
#include "game/character/Control.h"
#include "game/level/ActiveRoom.h"
#include "game/level/Drop.h"
#include "game/level/ExitPointBehaviour.h"
#include "game/level/ILevelEnemy.h"
#include "game/startup/GameController.h"
#include "game/ui/UIMainMenu.h"

namespace Kelvarin {

void GameAutoplay::CreatePilot() {
    using LevelSystem::ActiveRoom;
    Engine::GameObject& object = runtime.CreateObject("[AUTOPILOT]");
    auto& control = object.AddComponent<Strandfire::AutopilotControl>();
    control.SetSeed(runtime.Rng().NextU64());

    Strandfire::AutopilotLinks links;
    links.Enemies = [](std::vector<Engine::Vector3>& out) {
        for (const LevelSystem::ILevelEnemy* enemy : ActiveRoom::GetAliveEnemies()) {
            if (const auto* component = dynamic_cast<const Engine::Component*>(enemy)) {
                out.push_back(component->GetTransform().Position());
            }
        }
    };
    links.Pickups = [](std::vector<Engine::Vector3>& out) { LevelSystem::Drop::GetActivePickupPositions(out); };
    links.OpenExit = []() -> std::optional<Engine::Vector3> {
        const LevelSystem::ExitPointBehaviour* exit = ActiveRoom::GetExitPointBehaviour();
        if (exit == nullptr || !exit->IsExitActivated()) return std::nullopt;
        return exit->GetTransform().Position();
    };
    control.SetLinks(std::move(links));
    pilot = Engine::Ref<Strandfire::AutopilotControl>(&control);
    TakeControl();
}

void GameAutoplay::TakeControl() {
    if (Strandfire::AutopilotControl* control = pilot.Get()) Strandfire::Control::SetCurrentControl(control);
}

void GameAutoplay::OnMainMenuShown(UIMainMenu& menu) {
    Engine::Ref<UIMainMenu> ref(&menu);
    // After the menu's own first-start check, which starts a new player by itself.
    runtime.Timers().After(UIMainMenu::FirstStartDelaySeconds + 0.5f, Engine::TimeBase::Game, [ref] {
        if (UIMainMenu* m = ref.Get(); m != nullptr && m->IsPageDisplayed() && !GameController::IsGameActive()) {
            m->PlayButton();
        }
    });
}

}  // namespace Kelvarin
