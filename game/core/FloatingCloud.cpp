/*
 * Plays a burst of UI images that pop out of one point and then fly one by one into a target, with
 * looks taken from a class-wide map. Spawn builds the elements under the layer and leaves the rest
 * to tweens: scale and scatter start at once, a delayed call starts each flight, and the end of a
 * flight destroys its element and runs the callbacks through a counter the elements share.
 */
#include "game/core/FloatingCloud.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kelvarin {

void FloatingCloud::Register(const std::string& name, CloudSettings settings) { clouds[name] = std::move(settings); }

bool FloatingCloud::IsRegistered(const std::string& name) { return clouds.contains(name); }

// The pointer leads into the map itself: registering the same name again overwrites what it points
// to, and Reset leaves it dangling.
const FloatingCloud::CloudSettings* FloatingCloud::Find(const std::string& name) {
    const auto it = clouds.find(name);
    return it != clouds.end() ? &it->second : nullptr;
}

void FloatingCloud::Reset() {
    clouds.clear();
}

int FloatingCloud::Spawn(const std::string& name, Engine::Transform& layer, Engine::Vector2 fromUiWorld,
                         Engine::RectTransform& target, int elements, std::function<void(int index)> onElementLanded,
                         std::function<void()> onComplete) {
    const CloudSettings* found = Find(name);
    if (found == nullptr) {
        Engine::Log::ErrorF("[Floating Cloud]: No cloud named {} is registered", name);
        if (onComplete) onComplete();
        return 0;
    }
    // Copied because the tween callbacks use the settings after Spawn has returned, when Register
    // or Reset may have changed the map entry.
    const CloudSettings settings = *found;
    // Zero or negative requests still fly one element and 40 becomes 12, so a caller sharing out
    // an amount must divide by the returned count.
    const int count = std::clamp(elements, 1, MaxElements);
    Engine::Runtime& runtime = layer.GetGameObject().GetRuntime();
    if (!settings.appearAudioClip.empty()) Engine::AudioSystem::Get(runtime).Play(settings.appearAudioClip);

    // Shared by the elements: the last one to land completes the cloud.
    struct Flight {
        int remaining = 0;
        std::function<void(int)> landed;
        std::function<void()> complete;
    };
    auto flight = std::make_shared<Flight>(Flight{count, std::move(onElementLanded), std::move(onComplete)});
    const float scale = layer.LossyScale().x != 0.0f ? layer.LossyScale().x : 1.0f;
    Engine::Ref<Engine::RectTransform> targetRef(&target);

    for (int i = 0; i < count; ++i) {
        Engine::GameObject& element = Engine::GameObject::Create(name + "CloudElement", &layer);
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(element);
        rect.SetSizeDelta(Engine::Vector2(settings.elementSize));
        auto& image = element.AddComponent<Engine::Image>();
        image.sprite = settings.sprite;
        image.color = settings.color;
        image.raycastTarget = false;
        // Spread over the disc (canvas units, so pixels are that times the layer's scale).
        constexpr float GoldenAngle = 2.39996323f;
        const float angle = GoldenAngle * static_cast<float>(i);
        // The square root spreads the elements evenly by area instead of crowding the centre. With
        // 12 elements and radius 200, the first sits about 41 units out and the last about 196.
        const float distance = settings.radius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const Engine::Vector2 scatter = Engine::Vector2(std::cos(angle), std::sin(angle)) * distance * scale;
        element.GetTransform().SetPosition(Engine::Vector3(fromUiWorld, 0.0f));
        element.GetTransform().SetLocalScale(Engine::Vector3(0.0f));

        Engine::Transform* moved = &element.GetTransform();
        Engine::GameObject* object = &element;
        runtime.Tweens().Scale(*moved, 1.0f, AppearSeconds).SetEase(Engine::Ease::Type::BackOut).SetUnscaled();
        runtime.Tweens()
            .Position(*moved, Engine::Vector3(fromUiWorld + scatter, 0.0f), AppearSeconds)
            .SetEase(Engine::Ease::Type::QuadOut)
            .SetUnscaled();
        // No flight starts before the pop-in time is over, as both tweens move the position.
        // Element 0 leaves at 0.3 s, element 11 at 0.96 s, landing at about 1.46 s.
        const float start = AppearSeconds + ElementStaggerSeconds * static_cast<float>(i);
        runtime.Tweens().DelayedCall(
            start,
            [moved, object, targetRef, flight, i, settings, &runtime] {
                Engine::RectTransform* into = targetRef.Get();
                // The target is read when the flight starts, so moves made during the pop-in count
                // but later ones don't. If it is gone, the element stays put for the flight time
                // and still counts as landed.
                const Engine::Vector3 end = into != nullptr ? into->GetTransform().Position() : moved->Position();
                runtime.Tweens()
                    .Position(*moved, end, FlySeconds)
                    .SetEase(Engine::Ease::Type::QuadIn)
                    .SetUnscaled()
                    .OnComplete([object, flight, i, settings, &runtime] {
                        runtime.Destroy(*object);
                        if (!settings.collectAudioClip.empty()) Engine::AudioSystem::Get(runtime).Play(settings.collectAudioClip);
                        if (flight->landed) flight->landed(i);
                        if (--flight->remaining == 0 && flight->complete) flight->complete();
                    });
            },
            Engine::TimeBase::Real, &element);
    }
    return count;
}

}  // namespace Kelvarin
