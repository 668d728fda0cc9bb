/*
 * Builds a currency from its JSON, with an amount that works from the start on a private record
 * until SetSave swaps in the saved one. AmountFormatted reads through whichever record is
 * attached. CreatePool uses the model and the type, so it comes after ReadJson.
 */
#include "game/persistence/Currency.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "game/persistence/CurrenciesHelper.h"

#include <fmt/format.h>

namespace Kelvarin {

// ownSave is declared before save, so it is already built when save takes its address.
Currency::Currency() : ownSave(std::make_unique<Save>()), save(ownSave.get()) {}
Currency::~Currency() = default;
// The private record lives on the heap, so save still points at it after a move, as when a vector
// of currencies grows.
Currency::Currency(Currency&&) noexcept = default;
Currency& Currency::operator=(Currency&&) noexcept = default;

std::string Currency::SaveName(LevelSystem::CurrencyType type) {
    // The enum's number is part of the key: renumbering a type would detach the amounts already
    // saved.
    return fmt::format("currency:{}", static_cast<int>(type));
}

std::string Currency::AmountFormatted() const { return CurrenciesHelper::Format(Amount()); }

void Currency::CreatePool() {
    const std::string name(LevelSystem::EnumName(currencyType));
    // The lambda copies the model name instead of holding this, because the currency may be moved
    // while the pool lives on.
    pool = std::make_unique<Engine::ObjectPool>(name, [templateName = model]() -> Engine::GameObject& {
        if (Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent()) {
            if (Engine::GameObject* object = content->Templates().Instantiate(templateName)) return *object;
        }
        // Logged by the library; an empty object keeps the pool handing something out.
        return Engine::GameObject::Create(templateName);
    });
}

void ReadJson(const Engine::JsonReader& reader, FloatingCloudSettings& out) {
    out.addToCloud = reader.Optional<bool>("addToCloud", false);
    out.radius = reader.Optional<float>("radius", out.radius, {0.0f, 10'000.0f});
    out.specialElementTemplate = reader.Optional<std::string>("specialElementTemplate", "");
    out.appearAudioClip = reader.Optional<std::string>("appearAudioClip", "");
    out.collectAudioClip = reader.Optional<std::string>("collectAudioClip", "");
}

void ReadJson(const Engine::JsonReader& reader, Currency& out) {
    out.model = reader.Required<std::string>("model");
    out.currencyType = reader.Required<LevelSystem::CurrencyType>("currencyType");
    out.icon = reader.Optional<std::string>("icon", "");
    out.displayAlways = reader.Optional<bool>("displayAlways", false);
    if (const auto cloud = reader.OptionalObject("floatingCloud")) cloud->Read(out.floatingCloud);
}

}  // namespace Kelvarin
