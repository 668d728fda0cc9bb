#pragma once
// One option widget of the buff choice page: the option's text, the icon of its buff type, the ad
// mark of an option that costs a rewarded advertisement, and the button that takes it.
//
// The page binds the parts when it is built and calls Init on every show; the click reaches
// onClickReward (when set) with the option shown until EmptyListener takes the click away.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/buffs/BufferType.h"
#include "game/buffs/ChestReward.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin::Buffer {

// The look of a buff type's icon: a procedural sprite and its tint.
struct RewardIcon {
    std::string sprite;
    Engine::Color color = Engine::Color::White();
};
// The page's icon table, by buff type; a type without an icon keeps the layout's look.
using RewardIconDict = std::array<std::optional<RewardIcon>, BufferTypeCount>;

class UIChestReward final : public Engine::Behaviour {
public:
    struct Parts {
        Engine::Text* describes = nullptr;
        Engine::Image* icon = nullptr;
        Engine::GameObject* adIcon = nullptr;
        Engine::Button* getMore = nullptr;
    };
    void Bind(const Parts& parts);

    // Takes the option: its text, its type's icon, the ad mark exactly when it needs an ad, and
    // the click (replacing the one of the last show).
    void Init(const ChestReward& option, const RewardIconDict& rewardIconDict);
    // The click: onClickReward with the option shown.
    void GetMore();
    void EmptyListener();

    std::function<void(const ChestReward&)> onClickReward;

    [[nodiscard]] const ChestReward& Reward() const { return chestReward; }
    [[nodiscard]] Engine::Text* Describes() const { return describes.Get(); }
    [[nodiscard]] Engine::Image* Icon() const { return icon.Get(); }
    [[nodiscard]] Engine::GameObject* AdIcon() const { return adIcon.Get(); }
    [[nodiscard]] Engine::Button* GetMoreButton() const { return getMore.Get(); }
    [[nodiscard]] bool IsListening() const { return clickSubscription.IsActive(); }

protected:
    void OnDestroy() override { clickSubscription.Reset(); }

private:
    Engine::Ref<Engine::Text> describes;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> adIcon;
    Engine::Ref<Engine::Button> getMore;
    ChestReward chestReward;
    Engine::Subscription clickSubscription;
};

}  // namespace Kelvarin::Buffer
