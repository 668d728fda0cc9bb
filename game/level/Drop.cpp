/*
 * Turns drop data into pickups thrown onto the floor, and pays out their value when they are
 * collected. Initialise fills the shared lists of fall animations and pickup kinds; DropItem finds
 * the kind by drop type, takes an object from it, places it and throws it with the animation of
 * the requested style. CollectItem is the other end and routes the amount by type. Thrown pickups
 * are remembered by handle for GetActivePickupPositions. Until a kind is registered, DropItem
 * finds none and returns null.
 */
#include "game/level/Drop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "game/level/BaseDropBehaviour.h"
#include "game/level/CurrencyDropItem.h"
#include "game/level/CustomDropItem.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::LevelSystem {
namespace {

// Silent when there is no current runtime.
void PlaySound(const char* name) {
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) Engine::AudioSystem::Get(*runtime).Play(name, 1.0f);
}

// How far from the walkable mesh a landing point may be and still count as on it (a voxel and the
// mesh's height error, as the content checker allows for slots).
constexpr float LandingOnMeshTolerance = 0.3f;

// Where a pickup thrown at `target` comes down: there when it is walkable floor, else the nearest
// walkable point (an enemy killed against a wall would otherwise drop its coins into it). Without
// a mesh nearby (menus, tests without navigation) the target is kept.
Engine::Vector3 WalkableLanding(Engine::Vector3 target) {
    Engine::NavMeshHit hit;
    if (Engine::NavMesh::SamplePosition(target, LandingOnMeshTolerance, hit)) return target;
    if (!Engine::NavMesh::SamplePosition(target, Drop::LandingSearchRadius, hit)) return target;
    // Only x and z come from the mesh: a target of (4, 1, 7) whose nearest floor point is (3, 0.2,
    // 7) becomes (3, 1, 7).
    return {hit.position.x, target.y, hit.position.z};
}

}  // namespace

void Drop::Initialise(const DropableItemSettings& dropSettings) {
    // Keeps a second Initialise from stacking duplicate kinds. It also drops kinds registered
    // separately, so RegisterCardDrop has to come after Initialise.
    Reset();
    dropAnimations.reserve(dropSettings.dropAnimations.size());
    // The curves are copied into shared pointers, so they do not depend on the settings staying
    // alive, and whoever holds a pointer keeps its curve after Reset.
    for (const DropAnimation& a : dropSettings.dropAnimations) {
        dropAnimations.push_back({a.fallStyle, std::make_shared<const Engine::EaseCurve>(a.fallAnimationCurve),
                                  std::make_shared<const Engine::EaseCurve>(a.fallYAnimationCurve), a.fallTime,
                                  a.offsetY, a.radius});
    }
    for (const CustomDropItemData& item : dropSettings.customDropItems) {
        RegisterDropItem(std::make_unique<CustomDropItem>(item));
    }
    RegisterDropItem(std::make_unique<CurrencyDropItem>());
}

void Drop::RegisterDropItem(std::unique_ptr<IDropItem> item) {
    if (!item) return;
    dropItems.push_back(std::move(item));
    // Goes through the list because item is null once it has been moved from.
    dropItems.back()->Initialise();
}

void Drop::RegisterCardDrop(const std::string& cardTemplate) {
    CustomDropItemData data;
    data.dropableItemType = DropableItemType::WeaponCard;
    data.Template.Name = cardTemplate;
    RegisterDropItem(std::make_unique<CustomDropItem>(std::move(data)));
}

// The first match wins, so a kind registered earlier hides a later one of the same type. A card
// kind from the settings therefore stays in use even after RegisterCardDrop appends another.
IDropItem* Drop::GetDropItem(DropableItemType type) {
    for (const auto& item : dropItems) {
        if (item->DropItemType() == type) return item.get();
    }
    return nullptr;
}

// The result points into dropAnimations and is valid only until Initialise or Reset changes that
// list.
const Drop::Animation* Drop::GetAnimation(DropFallingStyle style) {
    for (const Animation& animation : dropAnimations) {
        if (animation.fallStyle == style) return &animation;
    }
    return nullptr;
}

// Null when the type has no kind, the kind gives no object, or the object has no
// BaseDropBehaviour. A missing fall animation is only logged, and the drop goes on with a default
// one.
Engine::GameObject* Drop::DropItem(const DropData& dropData, Engine::Vector3 spawnPosition,
                                   Engine::Vector3 rotationDegrees, DropFallingStyle fallingStyle,
                                   float availableToPickDelay, float autoPickDelay, bool rewarded) {
    IDropItem* kind = GetDropItem(dropData.dropType);
    if (kind == nullptr) {
        Engine::Log::ErrorF("[Drop]: No pickup kind for drops of type {}", EnumName(dropData.dropType));
        return nullptr;
    }
    Engine::GameObject* object = kind->GetDropObject(dropData);
    if (object == nullptr) return nullptr;  // e.g. a currency the wallet does not have
    auto* item = object->GetComponent<BaseDropBehaviour>();
    if (item == nullptr) {
        Engine::Log::ErrorF("[Drop]: The pickup '{}' has no pickup behaviour", object->Name());
        return nullptr;
    }
    // Set on every drop, because a reused pickup may carry the flag of its last use and the base
    // Initialise does not clear it.
    item->SetRewarded(rewarded);

    static const Animation fallback;
    const Animation* animation = GetAnimation(fallingStyle);
    if (animation == nullptr) {
        Engine::Log::ErrorF("[Drop]: No fall animation of style {}", EnumName(fallingStyle));
        animation = &fallback;
    }

    Engine::Random& random = object->GetRuntime().Rng();
    const Engine::Vector3 u = random.InsideUnitSphere();
    Engine::Transform& transform = object->GetTransform();
    // The random offset is sideways only; the starting height comes from the animation.
    transform.SetPosition(spawnPosition + Engine::Vector3(u.x * SpawnJitter, animation->offsetY, u.z * SpawnJitter));
    transform.SetLocalScale(Engine::Vector3(1.0f));
    transform.SetRotation(Engine::Math::Euler(rotationDegrees));
    object->SetActive(true);

    const float distance = random.Range(MinLandingRadius * animation->radius, MaxLandingRadius * animation->radius);
    const float angle = random.Range(0.0f, 2.0f * Engine::Math::Pi);
    // Measured from spawnPosition, not from the jittered start: from (1, 0, 1) with angle 0 and
    // distance 2 the target is (3, 0, 1) before it is moved to walkable floor.
    const Engine::Vector3 target =
        WalkableLanding(spawnPosition + Engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * distance);

    // Comes before Throw; the base version clears isPicked, so a reused pickup counts as
    // uncollected again.
    item->Initialise(dropData, availableToPickDelay, autoPickDelay, false);
    item->Throw(target + Engine::Vector3(0.0f, LandingLift, 0.0f), animation->fallAnimationCurve,
                animation->fallYAnimationCurve, animation->fallTime);

    // Handles of earlier uses read empty once their pickups were handed out again.
    std::erase_if(thrown, [](const Engine::Ref<BaseDropBehaviour>& handle) { return handle.Get() == nullptr; });
    thrown.emplace_back(item);
    return object;
}

// Each call pays out, and the item is not marked as picked here, so call it once per pickup.
void Drop::CollectItem(IDropableItem& item) {
    const DropData& data = item.GetDropData();
    switch (data.dropType) {
        case DropableItemType::Currency:
            // Coins go through the level controller, which takes rewarded ones by a separate call.
            // Other currencies are added directly, whatever the rewarded flag says.
            if (data.currencyType != CurrencyType::Coin) {
                CurrenciesController::Add(data.currencyType, data.amount);
            } else if (item.IsRewarded()) {
                LevelController::OnRewardedCoinPicked(data.amount);
            } else {
                LevelController::OnCoinPicked(data.amount);
            }
            PlaySound(CoinPickSound);
            break;
        case DropableItemType::Heal:
            // The hook may be unset; then nobody is healed but the sound still plays.
            if (const auto& heal = LevelController::Hooks().HealCharacter) heal(static_cast<float>(data.amount));
            PlaySound(HealPickSound);
            break;
        case DropableItemType::WeaponCard: PlaySound(CardPickSound); break;
        case DropableItemType::None: break;
    }
}

void Drop::GetActivePickupPositions(std::vector<Engine::Vector3>& out) {
    out.clear();
    for (const auto& handle : thrown) {
        const BaseDropBehaviour* item = handle.Get();
        // Leaves out pickups that are gone, collected, not pickable at the moment or inactive in
        // the scene.
        if (item == nullptr || item->IsPicked() || !item->IsPickable() || !item->GetGameObject().ActiveInHierarchy()) continue;
        out.push_back(item->GetTransform().Position());
    }
}

// The kinds stay registered, so DropItem keeps working afterwards.
void Drop::UnloadAll() {
    for (const auto& item : dropItems) item->Unload();
}

// Clearing the kinds also destroys the pool that each CustomDropItem owns.
void Drop::Reset() {
    dropItems.clear();
    dropAnimations.clear();
    thrown.clear();
}

}  // namespace Kelvarin::LevelSystem
