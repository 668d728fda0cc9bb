#pragma once
// A subsystem controller the game controller owns: a component on the game controller's object,
// found by its slot when the object is created and initialised in the fixed start-up order.
#include <string_view>

namespace Kelvarin {

// In the order the game controller looks them up.
enum class ControllerSlot {
    Currencies,
    Upgrades,
    Particles,
    FloatingText,
    Experience,
    Weapons,
    Characters,
    Balance,
    Enemies,
    Tutorials,
    Buffs,
};
inline constexpr int ControllerSlotCount = 11;

// The class name a slot is filled by, for the missing-controller report.
[[nodiscard]] constexpr std::string_view ControllerTypeName(ControllerSlot slot) {
    switch (slot) {
        case ControllerSlot::Currencies: return "CurrenciesController";
        case ControllerSlot::Upgrades: return "UpgradesController";
        case ControllerSlot::Particles: return "ParticlesController";
        case ControllerSlot::FloatingText: return "FloatingTextController";
        case ControllerSlot::Experience: return "ExperienceController";
        case ControllerSlot::Weapons: return "WeaponsController";
        case ControllerSlot::Characters: return "CharactersController";
        case ControllerSlot::Balance: return "BalanceController";
        case ControllerSlot::Enemies: return "EnemyController";
        case ControllerSlot::Tutorials: return "TutorialController";
        case ControllerSlot::Buffs: return "BufferManager";
    }
    return "";
}

class IGameSubsystemController {
public:
    virtual ~IGameSubsystemController() = default;
    [[nodiscard]] virtual ControllerSlot Slot() const = 0;
    // Called once, before the game controller's first frame, in the start-up order.
    virtual void Initialise() = 0;
};

}  // namespace Kelvarin
