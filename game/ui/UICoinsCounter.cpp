/*
 * Shows the coin balance but holds back incoming payments until they are flown in as a cloud of
 * coins. The wallet callback adds each payment to a pending sum, and FlyPaidCoins turns that sum
 * into a flight whose landings raise the number step by step. Configure must come first, as it
 * supplies the text, the icon and the subscription.
 */
#include "game/ui/UICoinsCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FloatingCloud.h"
#include "game/persistence/CurrenciesController.h"

#include <algorithm>
#include <memory>

namespace Kelvarin {

int UICoinsCounter::Wallet() {
    return CurrenciesController::IsInitialised() ? CurrenciesController::Get(LevelSystem::CurrencyType::Coin) : 0;
}

void UICoinsCounter::Configure(Engine::Text& amount, Engine::RectTransform& icon, Formatter formatter) {
    amountText = &amount;
    iconRect = &icon;
    format = std::move(formatter);
    pending = 0;
    Show(Wallet());
    // A repeated Configure must drop the old callback first, or each payment would be added to
    // pending twice.
    if (listening) CurrenciesController::UnsubscribeGlobalCallback(walletCallback);
    Engine::Ref<UICoinsCounter> self(this);
    walletCallback = CurrenciesController::SubscribeGlobalCallback([self](Currency& currency, int difference) {
        UICoinsCounter* counter = self.Get();
        if (counter == nullptr || currency.currencyType != LevelSystem::CurrencyType::Coin) return;
        if (difference > 0) {
            counter->pending += difference;
        } else if (!counter->flying) {
            // What was flown is shown; what waits to fly is not shown yet.
            counter->Show(currency.Amount() - counter->pending);
        }
    });
    listening = true;
}

void UICoinsCounter::OnDestroy() {
    if (listening) CurrenciesController::UnsubscribeGlobalCallback(walletCallback);
    listening = false;
}

void UICoinsCounter::Show(int amount) {
    displayed = amount;
    if (Engine::Text* text = amountText.Get()) text->text = format ? format(amount) : std::to_string(amount);
}

bool UICoinsCounter::FlyPaidCoins(Engine::Transform& layer, Engine::Vector2 fromUiWorld) {
    if (pending <= 0 || flying) return false;
    Engine::RectTransform* icon = iconRect.Get();
    if (icon == nullptr || !FloatingCloud::IsRegistered(CoinCloud)) {
        pending = 0;
        Show(Wallet());
        return false;
    }
    // Each coin carries an equal share; the last one brings the rest, so the count ends on the wallet.
    const int paid = pending;
    // Cleared before the flight, so coins paid while it runs gather for the next one.
    pending = 0;
    flying = true;
    const int elements = std::clamp(paid, 1, FloatingCloud::MaxElements);
    // Paying 25 over ten coins gives a share of 2: from 100 the landings show 102 to 120, and the
    // completion callback then shows 125.
    const int share = paid / elements;
    const int start = displayed;
    Engine::Ref<UICoinsCounter> self(this);
    FloatingCloud::Spawn(
        CoinCloud, layer, fromUiWorld, *icon, elements,
        [self, share, start](int index) {
            if (UICoinsCounter* counter = self.Get()) counter->Show(start + share * (index + 1));
        },
        [self] {
            UICoinsCounter* counter = self.Get();
            if (counter == nullptr) return;
            counter->flying = false;
            counter->Show(Wallet() - counter->pending);
        });
    return true;
}

}  // namespace Kelvarin
