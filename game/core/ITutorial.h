#pragma once
// A tutorial the tutorial controller starts: the first-level tutorial and the upgrade tours. Its
// state lives in its save record (TutorialBaseSave), so each runs once per installation.
#include "game/core/TutorialID.h"

namespace Kelvarin {

class ITutorial {
public:
    virtual ~ITutorial() = default;

    [[nodiscard]] virtual TutorialID GetTutorialID() const = 0;
    [[nodiscard]] virtual bool IsActive() const = 0;
    [[nodiscard]] virtual bool IsFinished() const = 0;
    [[nodiscard]] virtual bool IsInitialised() const = 0;
    [[nodiscard]] virtual int Progress() const = 0;

    // Once before the first start (the controller calls it while IsInitialised is false).
    virtual void Initialise() = 0;
    virtual void StartTutorial() = 0;
    virtual void FinishTutorial() = 0;
    // Takes away what the tutorial shows.
    virtual void Unload() = 0;
};

}  // namespace Kelvarin
