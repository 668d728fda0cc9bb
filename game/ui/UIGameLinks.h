#pragma once
// Where the HUD hands over to the parts of the game it shows but does not own: the character's numbers, the
// joystick, the buff table and the endless clock, item drops, music, camera, the main menu and the level
// controller's load and unload, ads, the power overlay and the tutorial canvas. The start-up wiring fills every
// entry; one left empty is reported by its check (GameBootstrap) and logs an error when called.
#include "game/buffs/PlayerBuffer.h"

#include "game/core/Link.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

struct UIGameLinks {
    // --- wallet: short number text ("1.5K"); empty: the whole number as it is.
    Link<std::string(int)> FormatNumber{"UIGameLinks", "FormatNumber"};

    // --- character
    // Empty: the health text is left as the layout has it.
    Link<float()> GetMaxHealth{"UIGameLinks", "GetMaxHealth"};
    // First value of the gun's damage; none (or empty) leaves the damage text as it is.
    Link<std::optional<float>()> GetFirstGunDamage{"UIGameLinks", "GetFirstGunDamage"};
    // Empty: alive, so an endless exit keeps the run.
    Link<bool()> IsCharacterDead{"UIGameLinks", "IsCharacterDead"};
    // The character's end-of-invincibility notification, raised on exit.
    Link<void()> CloseWudi{"UIGameLinks", "CloseWudi"};
    // The joystick takes the HUD's "Joystick" rectangle as its touch area; `canvas` is the UI root canvas.
    Link<void(Engine::RectTransform& area, Engine::Canvas* canvas)> InitialiseJoystick{"UIGameLinks", "InitialiseJoystick"};

    // --- game controller; empty: GameController's own state and OnLevelExit.
    Link<bool()> IsGameActive{"UIGameLinks", "IsGameActive"};
    Link<void()> OnLevelExit{"UIGameLinks", "OnLevelExit"};

    // --- level controller and level items
    Link<void()> UnloadLevel{"UIGameLinks", "UnloadLevel"};
    // The current level built again behind the menu.
    Link<void()> LoadCurrentLevel{"UIGameLinks", "LoadCurrentLevel"};
    // Every item drop still lying in the scene is switched off.
    Link<void()> DisableItemDrops{"UIGameLinks", "DisableItemDrops"};

    // --- buffs: the active buffs written into an interrupted endless run (empty: none).
    Link<std::vector<Buffer::PlayerBuffer>()> GetActiveBuffers{"UIGameLinks", "GetActiveBuffers"};

    // --- music and camera
    Link<void(float fadeOutSeconds, float fadeInSeconds)> CrossFadeToMenuMusic{"UIGameLinks", "CrossFadeToMenuMusic"};
    Link<void(bool enabled)> SetCameraEnemyShift{"UIGameLinks", "SetCameraEnemyShift"};
    Link<void()> ActivateMenuCamera{"UIGameLinks", "ActivateMenuCamera"};

    // --- pages
    Link<void()> ShowMainMenu{"UIGameLinks", "ShowMainMenu"};
    // The power overlay of the upgrade pages, hidden on show and hide.
    Link<void()> HidePowerOverlay{"UIGameLinks", "HidePowerOverlay"};
    // The main menu's dotted background canvas, hidden when the HUD shows.
    Link<void()> HideMenuBackground{"UIGameLinks", "HideMenuBackground"};
    // The tutorial canvas is reset (highlight released, hand hidden, canvas off) when it is active.
    Link<void()> ResetTutorialCanvas{"UIGameLinks", "ResetTutorialCanvas"};

    // --- ads
    Link<void()> HideBanner{"UIGameLinks", "HideBanner"};
};

}  // namespace Kelvarin
