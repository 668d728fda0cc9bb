#pragma once
// What the first-level tutorial reaches above the level flow: the tutorial controller (start,
// label, guide line), the loading screen, the HUD's pause button and the enemies' death report. The start-up wiring
// (WireTutorials) fills every entry.
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/core/Link.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
class Transform;
}

namespace Kelvarin {
class ITutorial;
}

namespace Kelvarin::LevelSystem {

class ILevelEnemy;
class LineNavigationArrowCase;
class TutorialLabelBehaviour;

struct TutorialLevelLinks {
    // The tutorial controller's ActivateTutorial: initialises the tutorial when it is not yet.
    Link<void(ITutorial&)> ActivateTutorial{"TutorialLevelLinks", "ActivateTutorial"};
    // A pooled label showing `text` over `target`; null when none could be made.
    Link<TutorialLabelBehaviour*(std::string_view text, Engine::Transform& target, Engine::Vector3 offset)>
        CreateTutorialLabel{"TutorialLevelLinks", "CreateTutorialLabel"};
    // A guide line from `parent` towards `target`; null when none could be made.
    Link<std::shared_ptr<LineNavigationArrowCase>(Engine::Transform& parent, Engine::Vector3 target)> RegisterLineArrow{
        "TutorialLevelLinks", "RegisterLineArrow"};
    // Runs `then` after the current call chain, once no loading screen stands over the game.
    Link<void(std::function<void()> then)> AfterLoadingScreen{"TutorialLevelLinks", "AfterLoadingScreen"};
    // Shows or hides the HUD's pause button.
    Link<void(bool visible)> SetPauseButtonVisible{"TutorialLevelLinks", "SetPauseButtonVisible"};
    // Calls `onDied` with every enemy that dies, for as long as the subscription lives.
    Link<Engine::Subscription(std::function<void(ILevelEnemy&)> onDied)> SubscribeEnemyDied{"TutorialLevelLinks",
                                                                                            "SubscribeEnemyDied"};
};

}  // namespace Kelvarin::LevelSystem
