#pragma once
// The flying-coins effect: a cloud of small UI elements that pops up around a point, then flies
// one after the other into a target (the wallet's read-out), each landing with a sound. Kinds of
// cloud are registered by name (the currencies register theirs under the type's name, "Coin");
// Spawn plays one.
//
// Timing: the elements pop in spread over a disc of the cloud's radius (a sunflower spiral, so
// the look needs no random numbers and leaves the game's generator alone) over AppearSeconds (scale 0 to
// 1, back-out), then each starts ElementStaggerSeconds after the previous one and reaches the
// target in FlySeconds (quad-in). All in unscaled time: a cloud may play over a frozen game.
//
// Elements are UI objects created under the `layer` handed to Spawn and destroyed when they land,
// so the cloud ends with the layer if that goes first (the callbacks then never run). The
// registry is class-wide; Reset() forgets it (a new game scene, every test). Main thread only.
#include "engine/math/Math.h"

#include <functional>
#include <map>
#include <string>

namespace Engine {
class Transform;
class RectTransform;
}  // namespace Engine

namespace Kelvarin {

class FloatingCloud final {
public:
    static constexpr float AppearSeconds = 0.3f;
    static constexpr float ElementStaggerSeconds = 0.06f;
    static constexpr float FlySeconds = 0.5f;
    static constexpr float DefaultElementSize = 100.0f;
    // Clouds never hold more elements than this, whatever the amount (each stands for a share).
    static constexpr int MaxElements = 12;

    struct CloudSettings {
        float radius = 200.0f;           // canvas units around the start point
        Engine::Color color{1.0f, 0.835f, 0.29f, 1.0f};
        std::string sprite = "circle";
        float elementSize = DefaultElementSize;  // canvas units, square
        std::string appearAudioClip;     // played once when the cloud pops up ("" = none)
        std::string collectAudioClip;    // played as each element lands ("" = none)
    };

    FloatingCloud() = delete;

    // Registers (or replaces) the cloud `name`.
    static void Register(const std::string& name, CloudSettings settings);
    [[nodiscard]] static bool IsRegistered(const std::string& name);
    [[nodiscard]] static const CloudSettings* Find(const std::string& name);

    // Plays the cloud `name` from `fromUiWorld` (UI world: window pixels, y up) into `target`:
    // `elements` elements (1 ... MaxElements), `onElementLanded(index)` as each lands and
    // `onComplete` after the last. An unknown name is logged and `onComplete` runs at once.
    // Returns the number of elements that fly.
    static int Spawn(const std::string& name, Engine::Transform& layer, Engine::Vector2 fromUiWorld,
                     Engine::RectTransform& target, int elements, std::function<void(int index)> onElementLanded,
                     std::function<void()> onComplete);

    static void Reset();

private:
    static inline std::map<std::string, CloudSettings> clouds;
};

}  // namespace Kelvarin
