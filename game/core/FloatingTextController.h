#pragma once
// FloatingTextController: the short texts that float up from where something happened — damage
// over an enemy ("Hit"), damage over the player ("PlayerHit"), experience gained ("Stars").
// Each text is a pooled object with a WorldSpaceUi (so it faces the camera); it rises by its
// style's height over its duration, optionally punches in size and fades, then deactivates,
// which returns it to the pool. After the pool has grown to the busiest moment, showing a text
// allocates nothing.
//
// The component sits on the game controller's object; Initialise makes it the instance and
// Show() reaches it from anywhere. Without an instance Show() does nothing. Main thread only.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/FloatingTextSettings.h"
#include "game/core/IGameSubsystemController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class ObjectPool;
class WorldSpaceUi;
}  // namespace Engine

namespace Kelvarin {

class FloatingTextController final : public Engine::Behaviour, public IGameSubsystemController {
public:
    // Texts made up front; the pool grows past it when more are on screen at once.
    int initialPoolSize = 16;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::FloatingText; }
    // Takes the settings set with SetSettings or the ones loaded with the content (none: every
    // style reads as unknown), fills the pool and becomes the instance.
    void Initialise() override;
    // Not owned; must outlive the controller.
    void SetSettings(const FloatingTextSettings* textSettings) { settings = textSettings; }

    // `text` at world `position` in the look `style`; `scale` multiplies the font size.
    void ShowText(std::string_view style, std::string_view text, Engine::Vector3 position, float scale = 1.0f);

    // Texts on screen now.
    [[nodiscard]] int ActiveCount() const { return static_cast<int>(active.size()); }
    // The object of text `index` (0 .. ActiveCount - 1) on screen; null once it is gone.
    [[nodiscard]] Engine::GameObject* ActiveObject(int index) const;
    // Null before Initialise.
    [[nodiscard]] const Engine::ObjectPool* Pool() const { return pool.get(); }
    // The look an unknown style gets.
    [[nodiscard]] static const FloatingTextStyle& DefaultStyle();

    // --- class-wide
    // Forwards to the instance; without one, does nothing.
    static void Show(std::string_view style, std::string_view text, Engine::Vector3 position, float scale = 1.0f);
    [[nodiscard]] static FloatingTextController* Instance() { return instance; }
    static void Reset() { instance = nullptr; }

    FloatingTextController();
    ~FloatingTextController() override;
    FloatingTextController(const FloatingTextController&) = delete;
    FloatingTextController& operator=(const FloatingTextController&) = delete;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct ActiveText {
        Engine::Ref<Engine::GameObject> object;
        Engine::WorldSpaceUi* ui = nullptr;  // on `object`, valid while it is
        const FloatingTextStyle* style = nullptr;
        Engine::Vector3 start{0.0f};
        float elapsed = 0.0f;
        float scale = 1.0f;
    };

    [[nodiscard]] const FloatingTextStyle& StyleFor(std::string_view name);
    // Places and sizes the text for its progress; false once it has run its course.
    static bool Apply(ActiveText& text);

    static inline FloatingTextController* instance = nullptr;

    const FloatingTextSettings* settings = nullptr;
    std::unique_ptr<Engine::ObjectPool> pool;
    std::vector<ActiveText> active;
    std::vector<std::string> reportedUnknown;  // styles already logged as unknown
};

}  // namespace Kelvarin
