#pragma once
// A health bar that floats over its owner (the player, every enemy): a fill, a trailing "damage"
// fill that eases after it, a number or a level badge. It lives in world space (its root is
// detached from the owner and follows it) and is drawn by the engine's world-space UI.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"

#include <string>

namespace Engine {
class Transform;
class WorldSpaceUi;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class IHealth;

class HealthbarBehaviour final : public Engine::Behaviour {
public:
    // Designer data.
    Engine::Vector2 barSize{110.0f, 16.0f};  // pixels
    Engine::Color backgroundColor{0.1f, 0.1f, 0.12f, 0.85f};
    Engine::Color maskColor{1.0f, 1.0f, 1.0f, 0.9f};
    Engine::Color standartHealthbarColor{0.36f, 0.85f, 0.36f, 1.0f};
    Engine::Color specialHealthbarColor{0.95f, 0.75f, 0.2f, 1.0f};
    Engine::Color standartShieldColor{0.3f, 0.5f, 0.9f, 1.0f};
    Engine::Color specialShieldColor{0.9f, 0.3f, 0.3f, 1.0f};
    float textSize = 18.0f;
    // The bar's root; this object when unset. Must carry (or gets) a WorldSpaceUi.
    Engine::Ref<Engine::GameObject> healthBarTransform;

    static constexpr float MaskTweenSeconds = 0.3f;
    static constexpr float PanelFadeSeconds = 0.5f;
    static constexpr float DisableFadeSeconds = 0.3f;

    // `level` -1 marks the player's bar: the health number instead of the level badge.
    void Initialise(Engine::Transform& parent, IHealth& target, bool showAlwaysValue, Engine::Vector3 offset, int levelValue,
                    bool isSpecial);
    // Bar over the parent, facing the camera (the world-space UI faces it by itself).
    void FollowUpdate();
    void RedrawHealth();
    void OnHealthChanged();
    void DisableBar();
    void EnableBar();
    void ForceDisable();
    void Destroy();

    [[nodiscard]] int Level() const { return level; }
    [[nodiscard]] float Fill() const { return fill; }
    [[nodiscard]] float MaskFill() const { return maskFill; }
    [[nodiscard]] float Alpha() const { return alpha; }
    [[nodiscard]] const std::string& Text() const { return text; }
    [[nodiscard]] bool IsBadgeShown() const { return level != -1; }
    [[nodiscard]] bool IsDisabled() const { return isDisabled; }
    [[nodiscard]] Engine::GameObject& Root() const;

protected:
    void OnDestroy() override;

private:
    void Rebuild();
    void SetFillFromTarget();
    void SetText();

    IHealth* targetHealth = nullptr;
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Ref<Engine::WorldSpaceUi> ui;
    bool showAlways = false;
    Engine::Vector3 defaultOffset{0.0f};
    bool isInitialised = false;
    bool isPanelActive = false;
    bool isDisabled = false;
    int level = -1;
    bool special = false;
    float fill = 1.0f;
    float maskFill = 1.0f;
    float alpha = 1.0f;
    std::string text;
    Engine::TweenCase maskTweenCase;
    Engine::TweenCase panelTweenCase;
};

}  // namespace Kelvarin::Strandfire
