#pragma once
// The start-up's part for the upgrade pages: the characters page, the weapon page and their power
// overlay. GameBootstrap calls WireUpgradePages while it wires the pages (before the controllers
// initialise, after the menu's and HUD's links were cleared) and CreateUpgradePages while it builds
// them (before the main menu registers, whose tabs open these pages).
namespace Engine {
class ContentLibrary;
}

namespace Kelvarin {

class UIController;

// Forgets the pages' class-wide state and connects the links to and from them: the weapons
// controller's hand-over, the menu's overlay and tabs, the HUD's overlay hiding, the upgrade effect
// on the character in play.
void WireUpgradePages();

// Builds the overlay and both pages below the page controller and registers the pages.
void CreateUpgradePages(UIController& pages, const Engine::ContentLibrary& content);

}  // namespace Kelvarin
