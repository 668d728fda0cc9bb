#pragma once
// Hit points of something with a health bar: the player character and every enemy.
namespace Kelvarin::Strandfire {

class IHealth {
public:
    virtual ~IHealth() = default;
    [[nodiscard]] virtual float CurrentHealth() const = 0;
    [[nodiscard]] virtual float MaxHealth() const = 0;
};

}  // namespace Kelvarin::Strandfire
