/*
 * Opens a chest once the player has stood in its zone for openDuration seconds, and draws the
 * progress as a circle. ChestApproached starts the count, Update advances it and calls Open when
 * it is full, and ChestLeft stops it by clearing isOpening. The circle's size is the local scale
 * of fillCircleHolder: the tweens change it, and LateUpdate reads it to rebuild the quads.
 */
#include "game/buffs/ZoneChestBehavior.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldSpaceUi.h"

#include <algorithm>

namespace Kelvarin::Buffer {

void ZoneChestBehavior::Awake() {
    AbstractChestBehavior::Awake();
    if (Engine::Transform* holder = fillCircleHolder.Get()) {
        Engine::GameObject& object = holder->GetGameObject();
        // A WorldSpaceUi already on the holder keeps its own offset; only one added here is set to
        // zero.
        Engine::WorldSpaceUi* ui = object.GetComponent<Engine::WorldSpaceUi>();
        if (ui == nullptr) {
            ui = &object.AddComponent<Engine::WorldSpaceUi>();
            ui->WorldOffset = Engine::Vector3(0.0f);
        }
        circleUi = ui;
    }
}

void ZoneChestBehavior::Init(const std::vector<LevelSystem::DropData>& drops) {
    AbstractChestBehavior::Init(drops);
    StopOpening();
    circleTween.Kill();
    SetCircleScale(0.0f);
    fillAmount = 0.0f;
    isRewarded = false;
}

void ZoneChestBehavior::ChestApproached() {
    if (opened) return;
    StopOpening();
    SetTrigger(ShakeTrigger);
    openTimer = 0.0f;
    fillAmount = 0.0f;
    isOpening = true;
    circleTween.Kill();
    if (Engine::Transform* holder = fillCircleHolder.Get()) {
        circleTween = GetRuntime().Tweens().Scale(*holder, 1.0f, CircleTweenSeconds).SetEase(Engine::Ease::Type::CubicOut);
    }
}

void ZoneChestBehavior::ChestLeft() {
    if (opened) return;
    circleTween.Kill();
    if (Engine::Transform* holder = fillCircleHolder.Get()) {
        circleTween = GetRuntime().Tweens().Scale(*holder, 0.0f, CircleTweenSeconds).SetEase(Engine::Ease::Type::CubicOut);
    }
    SetTrigger(IdleTrigger);
    // fillAmount stays as it is, so the circle shrinks with its last fill; the next approach
    // zeroes it.
    StopOpening();
}

void ZoneChestBehavior::StopOpening() { isOpening = false; }

void ZoneChestBehavior::Update() {
    if (!isOpening) return;
    if (openTimer < openDuration) {
        openTimer += GetRuntime().GetTime().deltaTime;
        // With 3 s, 1.5 s in the zone gives 0.5; the cap absorbs the last frame's overshoot.
        fillAmount = openDuration > 0.0f ? std::min(openTimer / openDuration, 1.0f) : 1.0f;
    }
    // Tested outside the branch above, so an openDuration of 0 opens on the first Update.
    if (openTimer >= openDuration) Open();
}

void ZoneChestBehavior::Open() {
    isOpening = false;
    // A tween still running would overwrite the zero scale set next.
    circleTween.Kill();
    SetCircleScale(0.0f);
    StartOpening();
}

void ZoneChestBehavior::OnDisable() {
    AbstractChestBehavior::OnDisable();
    // A chest taken back by its pool mid-way neither finishes opening nor opens the choice later.
    StopOpening();
    circleTween.Kill();
}

void ZoneChestBehavior::OnDestroy() {
    AbstractChestBehavior::OnDestroy();
    circleTween.Kill();
}

void ZoneChestBehavior::SetCircleScale(float scale) {
    if (Engine::Transform* holder = fillCircleHolder.Get()) holder->SetLocalScale(Engine::Vector3(scale));
}

void ZoneChestBehavior::LateUpdate() { DrawCircle(); }

void ZoneChestBehavior::DrawCircle() {
    Engine::WorldSpaceUi* ui = circleUi.Get();
    Engine::Transform* holder = fillCircleHolder.Get();
    if (ui == nullptr || holder == nullptr) return;
    // At circleSize 96 and scale 0.5 the size is 48, so the quads span -24 to 24.
    const float size = circleSize * holder->LocalScale().x;
    Engine::UiDrawListWriter writer(ui->Items);
    if (size > 0.5f) {
        const Engine::Vector2 half(size * 0.5f);
        Engine::UiQuad& back = writer.AddQuad();
        back.min = -half;
        back.max = half;
        back.color = circleBackColor;
        back.sprite = "circle";
        Engine::UiQuad& fill = writer.AddQuad();
        fill.min = -half;
        fill.max = half;
        fill.color = circleColor;
        fill.sprite = "circle";
        fill.fill = Engine::UiFillMethod::Radial360;
        fill.fillOrigin = 2;  // from the top
        fill.fillAmount = fillAmount;
    }
    writer.Finish();
}

}  // namespace Kelvarin::Buffer
