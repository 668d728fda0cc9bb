#include "game/startup/LoadingGraphics.h"

#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/startup/GameLoading.h"

#include <algorithm>

namespace Kelvarin {

LoadingGraphics::LoadingGraphics(Engine::Canvas* screenCanvas, Engine::Image* backgroundImage,
                                 Engine::Text* messageText)
    : canvas(screenCanvas), background(backgroundImage), message(messageText) {}

// The sides are sorted first, so orientation does not matter: 1536 x 2048 gives 0.75, a tablet,
// and 1080 x 1920 gives 0.5625, a phone. A zero size counts as a phone without dividing.
bool LoadingGraphics::IsTabletScreen(float width, float height) {
    const float shortSide = std::min(width, height);
    const float longSide = std::max(width, height);
    return longSide > 0.0f && shortSide / longSide > TabletAspectRatio;
}

void LoadingGraphics::Awake() {
    Engine::Runtime& runtime = GetRuntime();
    runtime.DontDestroyOnLoad(GetGameObject());
    if (Engine::Canvas* c = canvas.Get()) {
        const Engine::Vector2 screen = Engine::UiSystem::Of(runtime).ScreenSize();
        // A window wider than tall (a desktop, a tablet on its side) is matched by its height like
        // a tablet, or the screen's texts would grow with the width and leave it.
        const bool byHeight = IsTabletScreen(screen.x, screen.y) || screen.x > screen.y;
        c->SetMatchWidthOrHeight(byHeight ? 1.0f : 0.0f);
    }
    if (Engine::Text* t = message.Get()) t->text = " ";
}

void LoadingGraphics::OnEnable() {
    loadingSubscription = GameLoading::OnLoading.Subscribe(
        [this](float state, const std::string& text) { OnLoading(state, text); });
    finishedSubscription = GameLoading::OnLoadingFinished.Subscribe([this] { OnLoadingFinished(); });
}

void LoadingGraphics::OnDisable() {
    loadingSubscription.Reset();
    finishedSubscription.Reset();
}

void LoadingGraphics::OnLoading(float /*state*/, const std::string& text) {
    if (Engine::Text* t = message.Get()) t->text = text;
}

void LoadingGraphics::OnLoadingFinished() {
    if (fading) return;
    fading = true;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // Both fades are owned by their graphics, so a screen destroyed early stops them.
    if (Engine::Text* t = message.Get()) {
        const float from = t->color.a;
        tweens.Float(from, 0.0f, FadeSeconds, [ref = message](float a) {
                  if (Engine::Text* text = ref.Get()) text->color.a = a;
              }, t)
            .SetTimeBase(Engine::TimeBase::Real);
    }
    // Everything else on the screen (the title) fades with the screen's canvas group.
    if (auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>()) {
        tweens.Float(group->alpha, 0.0f, FadeSeconds, [ref = Engine::Ref<Engine::CanvasGroup>(group)](float a) {
                  if (Engine::CanvasGroup* g = ref.Get()) g->alpha = a;
              }, group)
            .SetTimeBase(Engine::TimeBase::Real);
    }
    const float fromAlpha = background ? background->color.a : 1.0f;
    Engine::Ref<Engine::GameObject> self(GetGameObject());
    tweens.Float(fromAlpha, 0.0f, FadeSeconds, [ref = background](float a) {
              if (Engine::Image* image = ref.Get()) image->color.a = a;
          }, &GetGameObject())
        .SetTimeBase(Engine::TimeBase::Real)
        .OnComplete([self] {
            if (Engine::GameObject* object = self.Get()) object->GetRuntime().Destroy(*object);
        });
}

}  // namespace Kelvarin
