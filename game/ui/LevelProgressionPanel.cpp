/*
 * Rebuilds a row of pooled previews for one world and fades the whole strip through a canvas
 * group. Configure stores the scene references, and Initialise sets the database, the pool lookup
 * and the fallback picture. LoadPanel then returns the old previews, takes one object per level
 * and hangs the arrow on the current one. Show and Hide change only the alpha, while LoadPanel
 * decides whether the object is active at all, so a strip without a world stays unseen even after
 * Show.
 */
#include "game/ui/LevelProgressionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiTweens.h"
#include "game/level/ActiveRoom.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/WorldData.h"
#include "game/ui/LevelPreviewSimpleBehaviour.h"

namespace Kelvarin {

// The object is only switched off, not destroyed or moved. Clearing the pointers makes a second
// Reset harmless and keeps the case from reaching an object that may be lent out again.
void PreviewCase::Reset() {
    if (gameObject != nullptr) gameObject->SetActive(false);
    gameObject = nullptr;
    rectTransform = nullptr;
    previewBehaviour = nullptr;
}

void LevelProgressionPanel::Configure(const Parts& parts) {
    levelPreviewContainer = parts.levelPreviewContainer;
    currentWorldObject = parts.currentWorldObject;
    currentWorldImage = parts.currentWorldImage;
    nextWorldObject = parts.nextWorldObject;
    nextWorldImage = parts.nextWorldImage;
    arrowRectTransform = parts.arrowRectTransform;
}

void LevelProgressionPanel::Initialise() {
    LevelSystem::GameSettings* settings = LevelSystem::LevelController::LevelSettings();
    // Each missing link (settings, type settings, pool) ends in null, which LoadPanel logs as a
    // level without a preview. The settings pointer is captured as it is, so the settings must
    // live as long as this lookup is used.
    PreviewPools pools = [settings](LevelSystem::LevelType type) -> Engine::ObjectPool* {
        if (settings == nullptr) return nullptr;
        LevelSystem::LevelTypeSettings* typeSettings = settings->GetLevelSettings(type);
        return typeSettings != nullptr ? typeSettings->PreviewPool() : nullptr;
    };
    Initialise(LevelSystem::LevelController::GetLevelsDatabase(), std::move(pools),
               settings != nullptr ? settings->DefaultWorldSprite() : std::string());
}

void LevelProgressionPanel::Initialise(const LevelSystem::LevelsDatabase* database, PreviewPools pools,
                                       std::string defaultSprite) {
    // Initialise may run again from LoadPanel while there is no database; looking first reuses the
    // group instead of adding a second.
    canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (canvasGroup.Get() == nullptr) canvasGroup = &GetGameObject().AddComponent<Engine::CanvasGroup>();
    levelsDatabase = database;
    previewPools = std::move(pools);
    defaultWorldSprite = std::move(defaultSprite);
}

// Stops a running fade so that it does not outlast the panel.
void LevelProgressionPanel::OnDestroy() { fadeTweenCase.Kill(); }

// Returns a reference into the world's data or this panel, not a copy, so use it before either
// changes.
const std::string& LevelProgressionPanel::WorldSprite(const std::string& own) const {
    return own.empty() ? defaultWorldSprite : own;
}

void LevelProgressionPanel::LoadPanel() {
    // The level content may come after the page was initialised.
    if (levelsDatabase == nullptr) Initialise();
    LoadPanel(LevelSystem::ActiveRoom::CurrentWorldIndex(), LevelSystem::ActiveRoom::CurrentLevelIndex());
}

// Both indices count from 0. With five levels and levelIndex 2, previews 0 and 1 are completed, 2
// is active, and 3 and 4 are locked. A negative index locks all of them and an index past the end
// completes all; in both cases the arrow stays directly under the panel.
void LevelProgressionPanel::LoadPanel(int worldIndex, int levelIndex) {
    for (PreviewCase& previewCase : previewCases) previewCase.Reset();
    previewCases.clear();
    // The arrow may still hang below an old preview. It is taken back before those objects are
    // reused, or it would travel with one of them.
    if (Engine::RectTransform* arrow = arrowRectTransform.Get()) arrow->GetTransform().SetParent(&GetTransform(), false);

    LevelSystem::WorldData* world = levelsDatabase != nullptr ? levelsDatabase->GetWorld(worldIndex) : nullptr;
    // The row is already empty here, so only the panel itself is left to hide; the next load that
    // finds its world switches it on again.
    if (world == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (Engine::Image* image = currentWorldImage.Get()) image->sprite = WorldSprite(world->previewSprite);
    // The database wraps past the last world, so the last world's strip points at the first.
    LevelSystem::WorldData* next = levelsDatabase->GetWorld(worldIndex + 1);
    if (next != nullptr) {
        if (Engine::Image* image = nextWorldImage.Get()) image->sprite = WorldSprite(next->previewSprite);
    }
    // Set for both outcomes, so a picture hidden by an earlier load comes back when there is a
    // next world.
    if (Engine::GameObject* object = nextWorldObject.Get()) object->SetActive(next != nullptr);

    Engine::Transform* container =
        levelPreviewContainer.Get() != nullptr ? &levelPreviewContainer.Get()->GetTransform() : &GetTransform();
    const int levels = static_cast<int>(world->levels.size());
    previewCases.reserve(static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        const LevelSystem::LevelType type = world->levels[static_cast<size_t>(i)].Type();
        // Calling an empty std::function throws, so it is tested first; a null pool leads to the
        // error below.
        Engine::ObjectPool* pool = previewPools ? previewPools(type) : nullptr;
        Engine::GameObject* object = pool != nullptr ? pool->GetPooledObject(true) : nullptr;
        if (object == nullptr) {
            Engine::Log::ErrorF("[Level Progression]: No preview for level {} of type {}", i + 1,
                                static_cast<int>(type));
            // A skipped level gets no entry, so positions in previewCases can differ from level
            // indices: if the second of four levels fails, entry 1 is the third level.
            continue;
        }
        Engine::Transform& transform = object->GetTransform();
        // A pooled object still has the placement of its last use, such as an enlarged scale, so
        // everything is set anew. Going last among the siblings makes the row follow the level
        // order.
        transform.SetParent(container, false);
        transform.SetLocalPosition(Engine::Vector3(0.0f));
        transform.SetLocalScale(Engine::Vector3(1.0f));
        transform.SetAsLastSibling();

        PreviewCase previewCase;
        previewCase.gameObject = object;
        previewCase.levelType = type;
        previewCase.rectTransform = &Engine::RectTransform::Ensure(*object);
        previewCase.previewBehaviour = object->GetComponent<LevelPreviewBaseBehaviour>();
        // What is added here stays on the pooled object, so its next use finds the behaviour and
        // skips this branch.
        if (previewCase.previewBehaviour == nullptr) {
            // A template without a look of its own gets a round marker on the strip.
            if (object->GetComponent<Engine::Image>() == nullptr) {
                object->AddComponent<Engine::Image>().sprite = PlainPreviewSprite;
                // Only an image added here is given a size; a template with its own image keeps
                // its own.
                previewCase.rectTransform->SetSizeDelta(Engine::Vector2(PlainPreviewSize));
            }
            auto& simple = object->AddComponent<LevelPreviewSimpleBehaviour>();
            simple.Initialise();
            previewCase.previewBehaviour = &simple;
        }
        LevelPreviewBaseBehaviour& preview = *previewCase.previewBehaviour;
        if (i < levelIndex) {
            preview.Complete();
        } else if (i > levelIndex) {
            preview.Lock();
        } else {
            preview.Activate(true);
            if (Engine::RectTransform* arrow = arrowRectTransform.Get()) {
                arrow->GetTransform().SetParent(&transform, false);
                arrow->GetTransform().SetLocalPosition(Engine::Vector3(0.0f));
                arrow->SetAnchoredPosition(Engine::Vector2(0.0f));
            }
        }
        previewCases.push_back(previewCase);
    }
    // Every preview moved itself to the end, so a next-world picture under the same parent must be
    // moved behind them again.
    if (Engine::GameObject* object = nextWorldObject.Get()) object->GetTransform().SetAsLastSibling();
}

void LevelProgressionPanel::Show() { Fade(1.0f); }

void LevelProgressionPanel::Hide() { Fade(0.0f); }

// An unfinished fade is killed first, otherwise Show followed quickly by Hide would leave two
// tweens writing the same alpha. Before Initialise there is no group and nothing happens.
void LevelProgressionPanel::Fade(float to) {
    if (fadeTweenCase.IsActive() && !fadeTweenCase.IsCompleted()) fadeTweenCase.Kill();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        fadeTweenCase = UiTweens::CanvasGroupAlpha(*group, to, FadeSeconds).SetEase(Engine::Ease::Type::CircIn);
    }
}

void LevelProgressionPanel::PlaceIn(Engine::RectTransform* slot) {
    if (slot == nullptr) return;
    Engine::RectTransform& rect = Engine::RectTransform::Ensure(GetGameObject());
    // The parent changes only for a new slot, but the rectangle is set on every call, so the strip
    // fills the slot even if its layout was altered meanwhile.
    if (rect.ParentRect() != slot) rect.SetParentKeepingLayout(&slot->GetTransform());
    rect.SetRect(Engine::Vector2(0.0f), Engine::Vector2(1.0f), Engine::Vector2(0.0f), Engine::Vector2(0.0f));
}

}  // namespace Kelvarin
