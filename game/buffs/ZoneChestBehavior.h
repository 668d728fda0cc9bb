#pragma once
// A chest that opens while the player stands in its zone: the lid shakes, a progress circle grows
// above it and fills over `openDuration` seconds of game time; walking away shrinks the circle and
// loses the progress, so the next approach starts from 0. Once full the chest opens, and 0.3 s
// later it drops its contents and its kind does what it is for (OnOpened): the standard and the
// collapsed chest both open the buff choice.
//
// Template fields beyond the base's: "openDuration" (seconds, 3), "fillCircleHolder" (the object the
// circle is drawn at; it gets a WorldSpaceUi), "circleSize" (pixels at full scale), "circleColor",
// "circleBackColor".
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/buffs/AbstractChestBehavior.h"

namespace Engine {
class Transform;
class WorldSpaceUi;
}  // namespace Engine

namespace Kelvarin::Buffer {

class ZoneChestBehavior : public AbstractChestBehavior {
public:
    static constexpr float DefaultOpenDuration = 3.0f;
    static constexpr float CircleTweenSeconds = 0.2f;

    // --- designer data
    float openDuration = DefaultOpenDuration;
    Engine::Ref<Engine::Transform> fillCircleHolder;
    float circleSize = 96.0f;
    Engine::Color circleColor{1.0f, 0.84f, 0.29f, 1.0f};
    Engine::Color circleBackColor{0.0f, 0.0f, 0.0f, 0.45f};

    // Closed, circle shrunk to nothing and empty, not rewarded.
    void Init(const std::vector<LevelSystem::DropData>& drops) override;
    // Starts the fill over (nothing once open).
    void ChestApproached() override;
    // The progress is lost (nothing once open).
    void ChestLeft() override;
    [[nodiscard]] bool OpensByStanding() const override { return true; }

    [[nodiscard]] bool IsOpening() const { return isOpening; }
    // The circle's fill, 0 .. 1.
    [[nodiscard]] float Fill() const { return fillAmount; }
    // Seconds stood in the zone in this approach.
    [[nodiscard]] float OpenTimer() const { return openTimer; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // 0.3 s after the lid opened, the contents already thrown.
    virtual void OnOpened() = 0;
    void OnContentsDropped() final { OnOpened(); }

private:
    void StopOpening();
    void Open();
    void SetCircleScale(float scale);
    void DrawCircle();

    bool isOpening = false;
    float openTimer = 0.0f;
    float fillAmount = 0.0f;
    Engine::Ref<Engine::WorldSpaceUi> circleUi;
    Engine::TweenCase circleTween;
};

}  // namespace Kelvarin::Buffer
