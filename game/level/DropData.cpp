/*
 * Fills a DropData from JSON and rejects a card drop that names no weapon, since an absent
 * cardType falls back to Dummy.
 */
#include "game/level/DropData.h"

namespace Kelvarin::LevelSystem {

void ReadJson(const Engine::JsonReader& reader, DropData& out) {
    out.dropType = reader.Required<DropableItemType>("dropType");
    out.currencyType = reader.Optional<CurrencyType>("currencyType", CurrencyType::Coin);
    out.cardType = reader.Optional<Strandfire::WeaponType>("cardType", Strandfire::WeaponType::Dummy);
    out.amount = reader.Required<int>("amount", {0, 1'000'000'000});
    // An explicit "Dummy" fails just like a missing key; the last argument only tells the two
    // cases apart in the message.
    if (out.dropType == DropableItemType::WeaponCard && out.cardType == Strandfire::WeaponType::Dummy) {
        reader.FailAt("cardType", "a weapon for a WeaponCard drop", reader.Has("cardType") ? "Dummy" : "missing");
    }
}

}  // namespace Kelvarin::LevelSystem
