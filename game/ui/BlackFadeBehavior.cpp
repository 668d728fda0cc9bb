/*
 * Covers and uncovers the screen with a gradient curtain, either sliding it through from top to
 * bottom or fading it in place. Create builds the object from its description and Configure hands
 * it its image, canvas and gradient; Init, run by the first transition at the latest, sizes the
 * image and builds its strips. The four transitions share one course: refit if the screen changed,
 * Begin to set the start state, Run to attach the end. The transition member holds the tween in
 * progress, and a new request completes that one first.
 */
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/PageLayout.h"

#include "engine/content/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/UiTweens.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Kelvarin {

BlackFadeBehavior* BlackFadeBehavior::Create(const nlohmann::json& description, Engine::Transform* parent) {
    if (!description.is_object() || !description.contains("layout")) {
        Engine::Log::Error("[Black Fade]: The description needs a \"layout\" node");
        return nullptr;
    }
    Engine::UiLayoutResult built = Engine::UiLayout::Build(description["layout"], parent);
    for (const std::string& error : built.errors) Engine::Log::ErrorF("[Black Fade]: {}", error);
    if (built.root == nullptr) return nullptr;
    Engine::GameObject& root = *built.root;

    auto* rootCanvas = root.GetComponent<Engine::Canvas>();
    const std::string imagePath =
        description.contains("image") && description["image"].is_string() ? description["image"].get<std::string>() : "";
    Engine::Transform* imageTransform = imagePath.empty() ? nullptr : root.GetTransform().Find(imagePath);
    auto* imageRect = imageTransform != nullptr ? imageTransform->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rootCanvas == nullptr || imageRect == nullptr) {
        Engine::Log::ErrorF("[Black Fade]: The layout needs a canvas on its root and an image object at \"{}\"", imagePath);
        // The layout already stands under the parent by now, so it is destroyed; otherwise a
        // failed Create would leave it there.
        root.GetRuntime().Destroy(root);
        return nullptr;
    }
    std::vector<std::string> errors;
    Gradient profile = description.contains("gradient") ? Gradient::FromJson(description["gradient"], "$.gradient", errors)
                                                        : Gradient();
    // Gradient errors are logged but do not stop the build, unlike a missing canvas or image.
    for (const std::string& error : errors) Engine::Log::ErrorF("[Black Fade]: {}", error);

    BlackFadeBehavior& curtain = root.AddComponent<BlackFadeBehavior>();
    curtain.Configure(*imageRect, *rootCanvas, std::move(profile));
    return &curtain;
}

BlackFadeBehavior* BlackFadeBehavior::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<BlackFadeBehavior>(filePath, parent, "[Black Fade]");
}

void BlackFadeBehavior::Configure(Engine::RectTransform& imageRect, Engine::Canvas& curtainCanvas, Gradient profile) {
    image = &imageRect;
    canvas = &curtainCanvas;
    gradient = std::move(profile);
    Engine::GameObject& imageObject = imageRect.GetGameObject();
    // The strips become children of the image object, so one alpha on this group fades them
    // together.
    Engine::CanvasGroup* group = imageObject.GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) group = &imageObject.AddComponent<Engine::CanvasGroup>();
    opacityGroup = group;
}

// Gives the times of the first and last key at full alpha, or the whole height, {0, 1}, if there
// is none. Keys at 0 (alpha 0), 0.2 (alpha 1), 0.6 (alpha 1) and 1 (alpha 0) give {0.2, 0.6}; a
// single opaque key gives a band without height.
std::pair<float, float> BlackFadeBehavior::SolidBand(const Gradient& profile) {
    float a = 0.0f;
    float b = 1.0f;
    bool found = false;
    for (const GradientAlphaKey& key : profile.AlphaKeys()) {
        if (key.alpha != 1.0f) continue;
        if (!found) a = key.time;
        b = key.time;
        found = true;
    }
    return {a, b};
}

void BlackFadeBehavior::Init() {
    // Set before the checks, so a curtain that lacks its parts is reported once and not set up
    // again at each transition.
    isInited = true;
    Engine::Canvas* c = canvas.Get();
    Engine::RectTransform* rect = image.Get();
    if (c == nullptr || rect == nullptr) {
        Engine::Log::ErrorF("[Black Fade]: {} has no canvas or image; the curtain stays empty", GetGameObject().Name());
        GetGameObject().SetActive(false);
        return;
    }
    const auto [a, b] = SolidBand(gradient);
    if (b <= a) {
        Engine::Log::ErrorF("[Black Fade]: The gradient of {} has a solid band without height; the curtain covers the screen as it is",
                            GetGameObject().Name());
    }
    FitToScreen();
    rect->SetAnchoredPosition({0.0f, size.y});

    for (int j = 0; j < TextureHeight; ++j) {
        // Dividing by TextureHeight - 1 puts the first row at time 0 and the last at exactly 1.
        texture[static_cast<size_t>(j)] = gradient.Evaluate(static_cast<float>(j) / static_cast<float>(TextureHeight - 1));
    }
    BuildStrips();
    GetGameObject().SetActive(false);
}

void BlackFadeBehavior::FitToScreen() {
    Engine::Canvas* c = canvas.Get();
    Engine::RectTransform* rect = image.Get();
    if (c == nullptr || rect == nullptr) return;
    // A curtain on its own canvas keeps the reference width on phones and the reference height on
    // tablets; either way the curtain is as large as the canvas, in canvas units. Under the
    // pages' canvas it takes that canvas's size, whatever the window's aspect.
    if (c->IsRootCanvas()) {
        const UIController* controller = UIController::TryInstance();
        const bool tablet = controller != nullptr && controller->IsTablet();
        if (c->ScaleMode() == Engine::CanvasScaleMode::ScaleWithScreenSize &&
            c->ScreenMatchMode() == Engine::CanvasScreenMatchMode::MatchWidthOrHeight) {
            c->SetMatchWidthOrHeight(tablet ? 1.0f : 0.0f);
        }
    }
    fittedScreen = c->PixelSize();
    // Read after the match value is set, since the size in canvas units depends on it.
    const Engine::Vector2 canvasSize = c->CanvasSize();
    const auto [a, b] = SolidBand(gradient);
    const float bandHeight = b > a ? b - a : 1.0f;
    const Engine::Vector2 oldSize = size;
    const Engine::Vector2 oldCenter = center;
    // Stretches the image until its solid band alone is as high as the canvas, then shifts it to
    // centre that band. With a band of 0.2 to 0.6 and a canvas 1000 high, size.y is 1000 / 0.4 =
    // 2500 and center.y is (0.4 - 0.5) * 2500 = -250. Time runs down from the top edge, so the
    // band's middle lies 250 above the image's and the shift has to be downwards.
    size = Engine::Vector2(canvasSize.x + ExtraWidth, canvasSize.y / bandHeight);
    center = Engine::Vector2(0.0f, ((a + b) * 0.5f - 0.5f) * size.y);
    rect->SetAnchors(Engine::Vector2(0.5f), Engine::Vector2(0.5f));
    rect->SetPivot(Engine::Vector2(0.5f));
    rect->SetSizeDelta(size);
    // A curtain left covering the screen keeps covering it at the new size.
    if (isInited && oldSize != Engine::Vector2(0.0f) && rect->AnchoredPosition() == oldCenter) rect->SetAnchoredPosition(center);
}

void BlackFadeBehavior::FitIfScreenChanged() {
    const Engine::Canvas* c = canvas.Get();
    if (c != nullptr && c->PixelSize() != fittedScreen) FitToScreen();
}

void BlackFadeBehavior::LateUpdate() {
    // Not during a transition, whose tween already runs towards a position worked out from the old
    // size.
    if (isInited && !transition.IsActive()) FitIfScreenChanged();
}

void BlackFadeBehavior::BuildStrips() {
    Engine::RectTransform* rect = image.Get();
    Engine::Transform& parent = rect->GetTransform();
    std::vector<Engine::GameObject*> old;
    for (Engine::Transform* child : parent.Children()) old.push_back(&child->GetGameObject());
    for (Engine::GameObject* o : old) GetRuntime().Destroy(*o);

    // One strip per run of equal rows: the solid band is a single quad.
    int start = 0;
    // Goes one past the last row to close the final run. Anchors count from the bottom but rows
    // from the top: with 10 rows, a run from row 2 up to but not including row 6 spans 0.8 down to
    // 0.4.
    for (int j = 1; j <= TextureHeight; ++j) {
        const auto& first = texture[static_cast<size_t>(start)];
        if (j < TextureHeight) {
            const auto& next = texture[static_cast<size_t>(j)];
            if (next.r == first.r && next.g == first.g && next.b == first.b && next.a == first.a) continue;
        }
        Engine::GameObject& strip = GetRuntime().CreateObject("Row" + std::to_string(start), &parent);
        Engine::RectTransform& stripRect = Engine::RectTransform::Ensure(strip);
        const float top = 1.0f - static_cast<float>(start) / TextureHeight;
        const float bottom = 1.0f - static_cast<float>(j) / TextureHeight;
        stripRect.SetRect({0.0f, bottom}, {1.0f, top}, Engine::Vector2(0.0f), Engine::Vector2(0.0f));
        strip.AddComponent<Engine::Image>().color = first;
        start = j;
    }
}

float BlackFadeBehavior::Opacity() const {
    const Engine::CanvasGroup* group = opacityGroup.Get();
    return group != nullptr ? group->alpha : 0.0f;
}

void BlackFadeBehavior::SetOpacity(float value) {
    if (Engine::CanvasGroup* group = opacityGroup.Get()) group->alpha = value;
}

void BlackFadeBehavior::Begin(Engine::Vector2 position, float opacity) {
    if (transition.IsActive()) {
        // Moved out before it is completed, because its callback clears transition and may start
        // another one. Completing it, rather than killing it, lets the earlier caller's onComplete
        // still run.
        Engine::TweenCase running = std::exchange(transition, {});
        running.Complete();
        // A transition its callback started is superseded by this one.
        std::exchange(transition, {}).Kill();
    }
    // Has to follow the old transition's end, which may have switched the object off.
    GetGameObject().SetActive(true);
    SetOpacity(opacity);
    if (Engine::RectTransform* rect = image.Get()) rect->SetAnchoredPosition(position);
}

void BlackFadeBehavior::Run(Engine::TweenCase tween, bool disable, std::function<void()> onComplete) {
    // The order at the end matters: transition is emptied and the object disabled before done
    // runs. That way done can start the next transition without Begin finding this one still
    // running, and the new curtain is not switched off afterwards.
    tween.SetEase(Engine::Ease::Type::Linear).OnComplete([this, disable, done = std::move(onComplete)] {
        transition = {};
        if (disable) Disable();
        if (done) done();
    });
    transition = tween;
}

Engine::TweenCase BlackFadeBehavior::Wait(Engine::TimeBase base) {
    // A curtain without an image still keeps its callers' timing.
    return GetRuntime().Tweens().DelayedCall(TransitionSeconds, [] {}, base, this);
}

void BlackFadeBehavior::SlideHide(bool disable, std::function<void()> onComplete) {
    if (!isInited) Init();  // the start position needs the size
    FitIfScreenChanged();
    // Starts one full height up, above the canvas. Opacity goes back to 1 because an earlier
    // Reveal leaves it at 0.
    Begin({0.0f, size.y}, 1.0f);
    if (!image) {
        Run(Wait(Engine::TimeBase::Real), disable, std::move(onComplete));
        return;
    }
    Engine::TweenCase tween = UiTweens::AnchoredPosition(*image.Get(), center, TransitionSeconds);
    // Unscaled time, matched by TimeBase::Real in the branch without an image; the other three
    // transitions follow game time.
    tween.SetUnscaled();
    Run(tween, disable, std::move(onComplete));
}

void BlackFadeBehavior::SlideReveal(bool disable, std::function<void()> onComplete) {
    if (!isInited) Init();  // the start position needs the size
    FitIfScreenChanged();
    Begin(center, 1.0f);
    if (!image) {
        Run(Wait(Engine::TimeBase::Game), disable, std::move(onComplete));
        return;
    }
    // Goes on downwards, the way SlideHide came in, until the image is below the canvas.
    Run(UiTweens::AnchoredPosition(*image.Get(), {0.0f, -size.y}, TransitionSeconds), disable, std::move(onComplete));
}

void BlackFadeBehavior::Hide(bool disable, std::function<void()> onComplete) {
    if (!isInited) Init();  // the start position needs the size
    FitIfScreenChanged();
    // Placed at center because an earlier slide may have left the image off the screen.
    Begin(center, 0.0f);
    if (!opacityGroup) {
        Run(Wait(Engine::TimeBase::Game), disable, std::move(onComplete));
        return;
    }
    Run(UiTweens::CanvasGroupAlpha(*opacityGroup.Get(), 1.0f, TransitionSeconds), disable, std::move(onComplete));
}

void BlackFadeBehavior::Reveal(bool disable, std::function<void()> onComplete) {
    if (!isInited) Init();  // the start position needs the size
    FitIfScreenChanged();
    Begin(center, 1.0f);
    if (!opacityGroup) {
        Run(Wait(Engine::TimeBase::Game), disable, std::move(onComplete));
        return;
    }
    // With disable false the object stays active at center when this ends, just at opacity 0.
    Run(UiTweens::CanvasGroupAlpha(*opacityGroup.Get(), 0.0f, TransitionSeconds), disable, std::move(onComplete));
}

void BlackFadeBehavior::Disable() { GetGameObject().SetActive(false); }

}  // namespace Kelvarin
