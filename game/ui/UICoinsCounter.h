#pragma once
// The main menu's wallet read-out. Coins paid into the wallet while the menu is away (a level's
// reward, the coins of a run that ended) are not shown at once: the next time the menu shows, they
// fly into the read-out as a coin cloud (FloatingCloud "Coin", registered by the wallet) and the
// number counts up as each coin lands. Spending and setting show at once.
//
// It lives on the read-out's object in the menu layout; the menu configures it when it is built and
// asks it to fly the paid coins on every show.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class UICoinsCounter final : public Engine::Behaviour {
public:
    using Formatter = std::function<std::string(int)>;
    // The cloud the coins fly in: the wallet registers each currency under its type's name.
    static constexpr const char* CoinCloud = "Coin";

    // `amount`: the number; `icon`: where the coins land. Borrowed for the counter's life. Starts
    // showing the wallet and listening to it.
    void Configure(Engine::Text& amount, Engine::RectTransform& icon, Formatter format);

    // Flies the coins paid since the last flight from `fromUiWorld` (window pixels, y up) over
    // `layer`. False when nothing was paid (or the coin cloud is not registered: then the number
    // just jumps to the wallet).
    bool FlyPaidCoins(Engine::Transform& layer, Engine::Vector2 fromUiWorld);

    [[nodiscard]] int DisplayedAmount() const { return displayed; }
    [[nodiscard]] int PendingAmount() const { return pending; }
    [[nodiscard]] bool IsFlying() const { return flying; }

protected:
    void OnDestroy() override;

private:
    void Show(int amount);
    [[nodiscard]] static int Wallet();

    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Engine::RectTransform> iconRect;
    Formatter format;
    std::uint64_t walletCallback = 0;
    bool listening = false;
    bool flying = false;
    int displayed = 0;
    int pending = 0;  // paid, not flown yet
};

}  // namespace Kelvarin
