/*
 * Runs a chest that opens after a rewarded advertisement instead of on approach. Approaching shows
 * a bubble button, its click requests the ad, and a successful answer starts the opening. The
 * bubble is built once on the interface's canvas, follows the chest on screen and is reused after
 * Init. Because the ad answers through a callback, the chest's state is checked again when the
 * answer arrives.
 */
#include "game/buffs/RewardedChestBehavior.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdManager.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"

#include <nlohmann/json.hpp>

namespace Kelvarin::Buffer {
namespace {

constexpr const char* LogPrefix = "[Rewarded Chest]";

// The bubble's look, in the layout form of the pages.
nlohmann::json BubbleDescription() {
    // The pivot is the middle of the bottom edge, so the bubble stands on the point FollowChest
    // gives it. EnsureBubble finds the label by its name and replaces the text.
    return nlohmann::json::parse(R"({
      "bubble": {
        "name": "[REWARDED CHEST BUBBLE]",
        "rect": { "anchor": "bottom-left", "pivot": [0.5, 0], "sizeDelta": [300, 120] },
        "image": { "color": "#3FAE4A", "sprite": "rounded", "raycastTarget": true },
        "button": {},
        "children": [
          { "name": "Label", "rect": { "anchor": "stretch", "sizeDelta": [-20, 0] },
            "text": { "text": "▶ AD  OPEN", "fontSize": 44, "bold": true, "color": "#FFFFFF", "wrap": false,
                      "bestFit": true, "bestFitMinSize": 20, "bestFitMaxSize": 44 } }
        ]
      }
    })");
}

}  // namespace

// Also resets a chest that was used before: an existing bubble is kept, but shrunk and hidden.
void RewardedChestBehavior::Init(const std::vector<LevelSystem::DropData>& drops) {
    AbstractChestBehavior::Init(drops);
    waitingForAd = false;
    // A tween still running would go on changing the scale set below.
    bubbleTween.Kill();
    isBubbleOpen = false;
    if (Engine::GameObject* object = bubble.Get()) {
        object->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
        object->SetActive(false);
    }
    isRewarded = true;
}

// Only offers the bubble; the opening itself waits for OnAdAnswered.
void RewardedChestBehavior::ChestApproached() {
    if (opened) return;
    SetTrigger(ShakeTrigger);
    SetBubbleOpen(true);
}

void RewardedChestBehavior::ChestLeft() {
    if (opened) return;
    SetTrigger(IdleTrigger);
    SetBubbleOpen(false);
}

// Does nothing once the bubble exists. Without a page controller it stays null, and the other
// methods check for that.
void RewardedChestBehavior::EnsureBubble() {
    if (bubble) return;
    UIController* pages = UIController::TryInstance();
    if (pages == nullptr) return;  // no interface to hang it on (tests of the chest alone)
    Engine::GameObject* built = PageLayout::BuildLayout(BubbleDescription(), "bubble", &pages->GetTransform(), LogPrefix);
    if (built == nullptr) return;
    std::vector<std::string> missing;  // the layout above always has its label
    if (auto* label = PageLayout::FindComponent<Engine::Text>(*built, "Label", missing)) {
        label->text = Game::Language::Localized(Game::Language::LangKeys::AdMark) + "  " +
                      Game::Language::Localized(Game::Language::LangKeys::Open);
    }
    // Starts at zero so that the first opening grows from nothing.
    built->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    built->SetActive(false);
    bubble = built;
    if (auto* button = built->GetComponent<Engine::Button>()) {
        rvButton = button;
        clickSubscription = button->onClick.Subscribe([this] { OnButtonClick(); });
        built->AddComponent<UIGamepadButton>().Configure(*button, UIGamepadButtonTag::Game);
    }
}

// Opening and closing share one tween handle, so a player stepping in and out reverses the scaling
// from where it stands.
void RewardedChestBehavior::SetBubbleOpen(bool open) {
    if (open) EnsureBubble();
    isBubbleOpen = open;
    Engine::GameObject* object = bubble.Get();
    if (object == nullptr) return;
    // A closing tween left running would deactivate the bubble after it was opened again.
    bubbleTween.Kill();
    Engine::Transform& transform = object->GetTransform();
    if (open) {
        object->SetActive(true);
        // Placed before the first frame it shows, or it would appear at its last position.
        FollowChest();
        bubbleTween = GetRuntime().Tweens().Scale(transform, 1.0f, BubbleTweenSeconds).SetEase(Engine::Ease::Type::CubicOut);
        return;
    }
    // The callback holds a reference it checks, as the bubble may be destroyed before the tween
    // ends.
    const Engine::Ref<Engine::GameObject> shut = object;
    bubbleTween = GetRuntime()
                      .Tweens()
                      .Scale(transform, 0.0f, BubbleTweenSeconds)
                      .SetEase(Engine::Ease::Type::CubicOut)
                      .OnComplete([shut] {
                          if (Engine::GameObject* o = shut.Get()) o->SetActive(false);
                      });
}

void RewardedChestBehavior::OnButtonClick() {
    if (opened || waitingForAd) return;
    // Set before the request, so an answer given during the call itself can clear it again. Until
    // then further clicks are ignored.
    waitingForAd = true;
    // The chest may be gone when the ad ends; the checked reference then drops the answer.
    const Engine::Ref<RewardedChestBehavior> self = this;
    Game::AD::AdManager::Instance().ShowRewardAd(RewardedChestPlacement, [self](bool success) {
        if (RewardedChestBehavior* chest = self.Get()) chest->OnAdAnswered(success);
    });
}

// A chest that was opened or deactivated meanwhile ignores the answer. Whether the player still
// stands near it does not matter.
void RewardedChestBehavior::OnAdAnswered(bool success) {
    waitingForAd = false;
    // A failed ad leaves the chest as it was: the player may try again.
    if (!success || opened || !GetGameObject().ActiveInHierarchy()) return;
    SetBubbleOpen(false);
    StartOpening();
}

// The bubble is not a child of the chest, so it is placed again every frame while open.
void RewardedChestBehavior::LateUpdate() {
    if (isBubbleOpen) FollowChest();
}

// Projects the holder's position, or the chest's own without a holder, to the screen and from
// there into interface space.
void RewardedChestBehavior::FollowChest() {
    Engine::GameObject* object = bubble.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (object == nullptr || camera == nullptr) return;
    const Engine::Transform* holder = adHolder.Get();
    const Engine::Vector3 point = holder != nullptr ? holder->Position() : GetTransform().Position();
    const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
    if (screen.z <= 0.0f) return;  // behind the camera: leave it where it was
    const Engine::Vector2 ui = Engine::UiSystem::Of(GetRuntime()).ScreenToUiWorld({screen.x, screen.y});
    object->GetTransform().SetPosition({ui.x, ui.y, 0.0f});
}

// Hides the bubble at once, without the closing tween. An ad answer that comes while the chest is
// inactive is dropped in OnAdAnswered.
void RewardedChestBehavior::OnDisable() {
    AbstractChestBehavior::OnDisable();
    bubbleTween.Kill();
    isBubbleOpen = false;
    waitingForAd = false;
    if (Engine::GameObject* object = bubble.Get()) object->SetActive(false);
}

void RewardedChestBehavior::OnDestroy() {
    AbstractChestBehavior::OnDestroy();
    // The click callback captures this chest, so it must not outlive it.
    clickSubscription.Reset();
    bubbleTween.Kill();
    // The bubble lives on the interface's canvas, not under the chest.
    if (Engine::GameObject* object = bubble.Get()) object->GetRuntime().Destroy(*object);
}

}  // namespace Kelvarin::Buffer
