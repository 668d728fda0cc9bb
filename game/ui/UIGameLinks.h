#pragma once
// Where the HUD hands over to the parts of the game it shows but does not own: the character's numbers, the
// joystick, the buff table and the endless clock, item drops, music, camera, the main menu and the level
// controller's load and unload, ads, the power overlay and the tutorial canvas. Each entry is set by the part
// named beside it when that part is wired in; an entry left empty is skipped (a query answers the safe value
// given beside it).
#include "game/buffs/PlayerBuffer.h"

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
    std::function<std::string(int)> FormatNumber;

    // --- character
    // Empty: the health text is left as the layout has it.
    std::function<float()> GetMaxHealth;
    // First value of the gun's damage; none (or empty) leaves the damage text as it is.
    std::function<std::optional<float>()> GetFirstGunDamage;
    // Empty: alive, so an endless exit keeps the run.
    std::function<bool()> IsCharacterDead;
    // The character's end-of-invincibility notification, raised on exit.
    std::function<void()> CloseWudi;
    // The joystick takes the HUD's "Joystick" rectangle as its touch area; `canvas` is the UI root canvas.
    std::function<void(Engine::RectTransform& area, Engine::Canvas* canvas)> InitialiseJoystick;

    // --- game controller; empty: GameController's own state and OnLevelExit.
    std::function<bool()> IsGameActive;
    std::function<void()> OnLevelExit;

    // --- level controller and level items
    std::function<void()> UnloadLevel;
    // The current level built again behind the menu.
    std::function<void()> LoadCurrentLevel;
    // Every item drop still lying in the scene is switched off.
    std::function<void()> DisableItemDrops;

    // --- buffs: the active buffs written into an interrupted endless run (empty: none).
    std::function<std::vector<Buffer::PlayerBuffer>()> GetActiveBuffers;

    // --- music and camera
    std::function<void(float fadeOutSeconds, float fadeInSeconds)> CrossFadeToMenuMusic;
    std::function<void(bool enabled)> SetCameraEnemyShift;
    std::function<void()> ActivateMenuCamera;

    // --- pages
    std::function<void()> ShowMainMenu;
    // The power overlay of the upgrade pages, hidden on show and hide.
    std::function<void()> HidePowerOverlay;
    // The main menu's dotted background canvas, hidden when the HUD shows.
    std::function<void()> HideMenuBackground;
    // The tutorial canvas is reset (highlight released, hand hidden, canvas off) when it is active.
    std::function<void()> ResetTutorialCanvas;

    // --- ads
    std::function<void()> HideBanner;
};

}  // namespace Kelvarin
