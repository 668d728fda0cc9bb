#pragma once
// A piece of work the loading screen waits for before it loads the game scene.
namespace Kelvarin {

class LoadingTask {
public:
    virtual ~LoadingTask() = default;
    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] bool IsFinished() const { return isFinished; }
    // Starts the work; the task calls CompleteTask when it is done (now or in a later frame).
    virtual void Activate() { isActive = true; }
    void CompleteTask() { isFinished = true; }

protected:
    bool isActive = false;
    bool isFinished = false;
};

}  // namespace Kelvarin
