#pragma once
// What an enemy asks of its state machine, whatever the machine's state enum is.
namespace Kelvarin::Enemy {

class IStateMachine {
public:
    virtual ~IStateMachine() = default;
    virtual void StartMachine() = 0;
    virtual void StopMachine() = 0;
    // The current state's enum value.
    [[nodiscard]] virtual int GetCurentState() const = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
};

}  // namespace Kelvarin::Enemy
