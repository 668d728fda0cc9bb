#pragma once
// The rewarded chest: it opens through a rewarded advertisement, not by standing at it. While the
// player stands in its zone the lid shakes and an ad bubble with a button hangs over the chest;
// pressing it asks for a rewarded ad ("openRewardedChest"). Success opens the chest and 0.3 s later
// it drops its contents (the whole coin reward of the level again, straight into the wallet);
// failure leaves it closed to be tried again.
//
// The bubble is a screen-space button on the root UI canvas, kept over the chest's "adHolder"
// point as the camera moves (our UI has no world-space canvases); it grows in and out over 0.2 s
// ("IsOpen") and is reachable with the gamepad while it is open.
//
// Template fields beyond the base's: "adHolder" (the point the bubble hangs at).
#include "engine/time/TimerService.h"
#include "engine/time/TweenCase.h"
#include "game/buffs/AbstractChestBehavior.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Kelvarin::Buffer {

class RewardedChestBehavior final : public AbstractChestBehavior {
public:
    static constexpr const char* RewardedChestPlacement = "openRewardedChest";
    static constexpr float BubbleTweenSeconds = 0.2f;
    // The bubble's size in canvas units.
    static constexpr float BubbleWidth = 300.0f;
    static constexpr float BubbleHeight = 120.0f;

    // --- designer data
    Engine::Ref<Engine::Transform> adHolder;

    // Closed, bubble shut, rewarded coins.
    void Init(const std::vector<LevelSystem::DropData>& drops) override;
    void ChestApproached() override;
    void ChestLeft() override;
    // The bubble's button: asks for the ad (ignored while one is awaited or once open).
    void OnButtonClick();

    // "IsOpen": the bubble is up.
    [[nodiscard]] bool IsBubbleOpen() const { return isBubbleOpen; }
    [[nodiscard]] bool IsWaitingForAd() const { return waitingForAd; }
    // The bubble's button; null until the chest first needed it (or without a page controller).
    [[nodiscard]] Engine::Button* RvButton() const { return rvButton.Get(); }

protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetBubbleOpen(bool open);
    // Builds the bubble on the page controller's canvas the first time it is needed.
    void EnsureBubble();
    void FollowChest();
    void OnAdAnswered(bool success);

    bool isBubbleOpen = false;
    bool waitingForAd = false;
    Engine::Ref<Engine::GameObject> bubble;
    Engine::Ref<Engine::Button> rvButton;
    Engine::Subscription clickSubscription;
    Engine::TweenCase bubbleTween;
};

}  // namespace Kelvarin::Buffer
