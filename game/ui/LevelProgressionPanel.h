#pragma once
// The strip of level previews of the current world: the world's picture, one preview per level (done,
// current with the arrow, locked) and the next world's picture after them. The HUD owns it; the main menu and
// the completion page show and hide it. The level controller reloads it whenever a level loads.
//
// The strip is drawn by the page that shows it: the menu and the completion page each place it into a slot
// of their own layout (PlaceIn), so it is seen with them and leaves with them; in play it is hidden.
//
// Preview objects come from the pool of their level type (GameSettings); a preview that brings no preview
// behaviour gets the plain look (LevelPreviewSimpleBehaviour), with a round image when it has none.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"
#include "game/level/LevelEnums.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class ObjectPool;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

namespace LevelSystem {
class GameSettings;
class LevelsDatabase;
}  // namespace LevelSystem

class LevelPreviewBaseBehaviour;

// One preview on the strip. The object is pooled: reached by plain pointer, valid until Reset.
struct PreviewCase {
    Engine::GameObject* gameObject = nullptr;
    LevelSystem::LevelType levelType = LevelSystem::LevelType::Default;
    Engine::RectTransform* rectTransform = nullptr;
    LevelPreviewBaseBehaviour* previewBehaviour = nullptr;

    // Back to its pool.
    void Reset();
};

class LevelProgressionPanel final : public Engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr const char* PlainPreviewSprite = "circle";
    static constexpr float PlainPreviewSize = 64.0f;

    // The pool of a level type's previews; null when the type has none.
    using PreviewPools = std::function<Engine::ObjectPool*(LevelSystem::LevelType)>;

    struct Parts {
        Engine::RectTransform* levelPreviewContainer = nullptr;
        Engine::GameObject* currentWorldObject = nullptr;
        Engine::Image* currentWorldImage = nullptr;
        Engine::GameObject* nextWorldObject = nullptr;
        Engine::Image* nextWorldImage = nullptr;
        Engine::RectTransform* arrowRectTransform = nullptr;
    };
    void Configure(const Parts& parts);

    // Its own canvas group (added when missing), the database and settings of the level controller.
    void Initialise();
    // The same with given content (tests, tools); `defaultWorldSprite` stands in for a world without picture.
    void Initialise(const LevelSystem::LevelsDatabase* database, PreviewPools pools, std::string defaultWorldSprite);

    // The current world and level of the active room.
    void LoadPanel();
    void LoadPanel(int worldIndex, int levelIndex);

    void Show();
    void Hide();
    // Moves the strip into `slot` (a rect of the page about to show it), filling it. Null: stays put.
    void PlaceIn(Engine::RectTransform* slot);

    [[nodiscard]] const std::vector<PreviewCase>& PreviewCases() const { return previewCases; }
    [[nodiscard]] Engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
    [[nodiscard]] Engine::GameObject* CurrentWorldObject() const { return currentWorldObject.Get(); }
    [[nodiscard]] Engine::Image* CurrentWorldImage() const { return currentWorldImage.Get(); }
    [[nodiscard]] Engine::GameObject* NextWorldObject() const { return nextWorldObject.Get(); }
    [[nodiscard]] Engine::Image* NextWorldImage() const { return nextWorldImage.Get(); }
    [[nodiscard]] Engine::RectTransform* Arrow() const { return arrowRectTransform.Get(); }
    [[nodiscard]] Engine::RectTransform* LevelPreviewContainer() const { return levelPreviewContainer.Get(); }

protected:
    void OnDestroy() override;

private:
    void Fade(float to);
    [[nodiscard]] const std::string& WorldSprite(const std::string& own) const;

    Engine::Ref<Engine::RectTransform> levelPreviewContainer;
    Engine::Ref<Engine::GameObject> currentWorldObject;
    Engine::Ref<Engine::Image> currentWorldImage;
    Engine::Ref<Engine::GameObject> nextWorldObject;
    Engine::Ref<Engine::Image> nextWorldImage;
    Engine::Ref<Engine::RectTransform> arrowRectTransform;
    const LevelSystem::LevelsDatabase* levelsDatabase = nullptr;
    PreviewPools previewPools;
    std::string defaultWorldSprite;
    std::vector<PreviewCase> previewCases;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::TweenCase fadeTweenCase;
};

}  // namespace Kelvarin
