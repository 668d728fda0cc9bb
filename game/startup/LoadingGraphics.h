#pragma once
// The loading screen: a canvas with a background image and a message text, kept across scene
// loads. It shows GameLoading's messages and, when loading has finished, fades the text and the
// background out over FadeSeconds of real time and destroys its object.
//
// The canvas matches the screen's height on tablets and its width on phones.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class Canvas;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

class LoadingGraphics final : public Engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.6f;
    // Short side over long side above which the screen counts as a tablet's.
    static constexpr float TabletAspectRatio = 0.6f;

    // Borrowed parts of the screen; any may be null. `canvas` gets its match set at Awake.
    LoadingGraphics(Engine::Canvas* canvas, Engine::Image* background, Engine::Text* message);

    [[nodiscard]] static bool IsTabletScreen(float width, float height);
    [[nodiscard]] bool IsFading() const { return fading; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoading(float state, const std::string& message);
    void OnLoadingFinished();

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> message;
    Engine::Subscription loadingSubscription;
    Engine::Subscription finishedSubscription;
    bool fading = false;
};

}  // namespace Kelvarin
