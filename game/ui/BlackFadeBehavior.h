#pragma once
// The full-screen black curtain between menu and level. Its image is taller than the screen and
// carries a vertical colour/opacity profile (a designer gradient) whose fully opaque band covers
// the screen exactly when the image stands at `Center()`; slides move it in from above and out
// below, fades change its opacity where it stands.
//
// Transitions (each sets the image up at its start first, then tweens linearly over 0.4 s):
//   SlideHide    (0, size.y) -> center          real time (runs while the game is paused)
//   SlideReveal  center -> (0, -size.y)         game time
//   Hide         at center, opacity 0 -> 1      game time
//   Reveal       at center, opacity 1 -> 0      game time
// When the tween ends the curtain object is deactivated if `disable`, then `onComplete` runs.
// A transition asked for while another runs completes the running one first (its deactivation
// and callback run at once), so a flow waiting on it is never left hanging.
//
// The image is drawn as horizontal strips of the 1 x 100 texture sampled from the gradient, row 0
// at the top edge; its opacity is a canvas group on the image object.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "engine/time/TweenCase.h"
#include "game/ui/Gradient.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class BlackFadeBehavior final : public Engine::Behaviour {
public:
    static constexpr float TransitionSeconds = 0.4f;
    static constexpr int TextureHeight = 100;
    // Canvas units added to the width so no screen edge shows through rounding.
    static constexpr float ExtraWidth = 10.0f;

    using Texture = std::array<Engine::Color, TextureHeight>;

    // Builds the curtain from a description: "layout" (a UI layout node with the curtain's root
    // canvas), "image" (path of the image object below the root) and "gradient" (Gradient JSON).
    // Errors are logged with "[Black Fade]: "; null when the curtain cannot be built.
    static BlackFadeBehavior* Create(const nlohmann::json& description, Engine::Transform* parent = nullptr);
    static BlackFadeBehavior* Load(const std::string& filePath, Engine::Transform* parent = nullptr);

    // Wires the curtain made by code: `imageRect` below this object, `curtainCanvas` the canvas
    // whose reference resolution sizes the curtain (its scaler). A canvas group is added to the
    // image when it has none.
    void Configure(Engine::RectTransform& imageRect, Engine::Canvas& curtainCanvas, Gradient profile);

    // Size, centre and texture; runs by itself before the first transition. The size follows the
    // window afterwards: each transition (and a curtain left covering the screen) refits it when
    // the screen changed since.
    void Init();
    void SlideHide(bool disable, std::function<void()> onComplete = {});
    void SlideReveal(bool disable, std::function<void()> onComplete = {});
    void Hide(bool disable, std::function<void()> onComplete = {});
    void Reveal(bool disable, std::function<void()> onComplete = {});
    void Disable();

    [[nodiscard]] bool IsInited() const { return isInited; }
    [[nodiscard]] Engine::Vector2 Size() const { return size; }
    [[nodiscard]] Engine::Vector2 Center() const { return center; }
    [[nodiscard]] const Texture& TexturePixels() const { return texture; }
    [[nodiscard]] Engine::RectTransform* Image() const { return image.Get(); }
    [[nodiscard]] float Opacity() const;
    [[nodiscard]] bool IsTransitionRunning() const { return transition.IsActive(); }
    [[nodiscard]] const Gradient& GetGradient() const { return gradient; }

    // Times (a, b) of the first and last fully opaque alpha keys; (0, 1) when there is none.
    [[nodiscard]] static std::pair<float, float> SolidBand(const Gradient& profile);

protected:
    void LateUpdate() override;

private:
    void FitToScreen();
    void FitIfScreenChanged();
    // Finish a running transition, activate, and place the image (after Init).
    void Begin(Engine::Vector2 position, float opacity);
    void Run(Engine::TweenCase tween, bool disable, std::function<void()> onComplete);
    [[nodiscard]] Engine::TweenCase Wait(Engine::TimeBase base);
    void SetOpacity(float value);
    void BuildStrips();

    Engine::Ref<Engine::RectTransform> image;
    Engine::Ref<Engine::Canvas> canvas;  // carries the scaler's reference resolution
    Engine::Ref<Engine::CanvasGroup> opacityGroup;
    Gradient gradient;
    Engine::Vector2 size{0.0f};
    Engine::Vector2 center{0.0f};
    bool isInited = false;
    Engine::Vector2 fittedScreen{0.0f};  // window pixels the size was computed for
    Texture texture{};
    Engine::TweenCase transition;
};

}  // namespace Kelvarin
