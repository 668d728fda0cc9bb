/*
 * Holds at most one entry per buff type and turns grants into entries, factor pushes and
 * countdowns. Offers are drawn from a private shuffled copy of the definitions, and a chosen
 * option comes back as a grant through ApplyBuffer, which also replays saved grants. Factor
 * entries store the total factor while grants and snapshots carry the increment, so the 1 is added
 * and removed at that border. Initialise has to run before a draw, and the fixed step then drives
 * the timed entries.
 */
#include "game/buffs/BufferManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/buffs/ChestReward.h"
#include "game/buffs/UIOpenChestPanel.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/WuJinSaveData.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"

#include <string>
#include <utility>

namespace Kelvarin::Buffer {
namespace {

using Strandfire::CharacterBehaviour;

// Walks from the end, swapping each position with a random one at or before it. The drawn index
// must stay below n, because n equals the list size on the first pass.
template <typename T>
void Shuffle(std::vector<T>& items, Engine::Random& random) {
    for (int n = static_cast<int>(items.size()); n >= 2; --n) {
        const int k = random.Range(0, n);
        std::swap(items[static_cast<size_t>(n - 1)], items[static_cast<size_t>(k)]);
    }
}

// Null without a page controller, so callers check the result before they write to a page.
template <typename Page>
Page* FindPage() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Page>() : nullptr;
}

}  // namespace

// Definitions already set on the component win over the loaded database.
void BufferManager::Initialise() {
    instance = Engine::Ref<BufferManager>(this);
    if (buffers.empty()) {
        if (const BufferDatabase* database = BufferDatabase::Loaded()) {
            buffers = database->buffers;
        } else {
            Engine::Log::Error("[Buffer Manager]: no buff list was loaded; the buff choice has nothing to offer");
        }
    }
    // The draw reorders this copy, so `buffers` keeps its order.
    randomBuffers = buffers;
    // Every room load sets the character's health and speed factors back to 1; the table lives on.
    roomLoaded = LevelSystem::LevelController::OnRoomLoadedEvent.Subscribe([this](int) { PushCharacterFactors(); });
}

// The room-load callback captures this manager, so the subscription ends here. The instance is
// cleared only if it still points here; a manager initialised later keeps its place.
void BufferManager::OnDestroy() {
    roomLoaded.Reset();
    if (instance.Get() == this) instance.Reset();
}

void BufferManager::OnEnterGame() {
    currentBuffer.fill(std::nullopt);
}

void BufferManager::OnExitGame() { OnEnterGame(); }

int BufferManager::DurationFor(BufferType type, float value) {
    switch (type) {
        case BufferType::WuDi: return static_cast<int>(value);
        case BufferType::YiSuTiShen: return YiSuTiShenSeconds;
        default: return PlayerBuffer::NoCountdown;
    }
}

// The first shuffle decides which definition gets which draw position, and position 0 takes the
// strong tier. The loop also stops at the end of a short list: two definitions give two offers.
std::vector<PlayerBuffer> BufferManager::GetRandomBuffer() {
    std::vector<PlayerBuffer> offers;
    if (randomBuffers.size() < static_cast<size_t>(BufferDatabase::OffersPerDraw)) {
        Engine::Log::ErrorF("[Buffer Manager]: {} buffs to draw from; a choice needs {}", randomBuffers.size(),
                            BufferDatabase::OffersPerDraw);
    }
    Engine::Random& random = GetRuntime().Rng();
    Shuffle(randomBuffers, random);
    for (int i = 0; i < BufferDatabase::OffersPerDraw && i < static_cast<int>(randomBuffers.size()); ++i) {
        const BufferData& definition = randomBuffers[static_cast<size_t>(i)];
        const float value = definition.GetRandomGrowth(i, random);
        offers.push_back(PlayerBuffer{.bufferType = definition.bufferType,
                                      .value = value,
                                      .duration = DurationFor(definition.bufferType, value)});
    }
    // Without this second shuffle the strong offer would always come first.
    Shuffle(offers, random);
    return offers;
}

// The option already carries the increment, so it is taken over as it is: an attack speed option
// of 0.5 becomes a grant of 0.5 without countdown.
PlayerBuffer BufferManager::CovertRewardToPlayerBuffer(const ChestReward& option) {
    return PlayerBuffer{.bufferType = option.GetBufferType(),
                        .value = option.Numerical(),
                        .duration = DurationFor(option.GetBufferType(), option.Numerical())};
}

// A first factor grant of 0.5 is stored as 1.5, and a second makes it 2.0. For speed with 12
// seconds left, a second grant of 30 leaves 42.
void BufferManager::ApplyBuffer(const PlayerBuffer& grant) {
    std::optional<PlayerBuffer>& entry = currentBuffer[IndexOf(grant.bufferType)];
    if (entry) {
        // Adding -1 to an entry that has no countdown would give -2, which no longer equals
        // NoCountdown and would be taken for a time.
        if (entry->duration != PlayerBuffer::NoCountdown) entry->duration += grant.duration;
        entry->value += grant.value;
    } else {
        entry = grant;
        // A factor entry holds the total factor: 1 + every increment of this level.
        if (IsFactorBuffer(grant.bufferType)) entry->value = grant.value + 1.0f;
    }

    // The table is already updated here, so a listener finds the entry.
    if (grant.bufferType == BufferType::WuDi) CharacterBehaviour::OpenWudi.Raise();
    if (IsFactorBuffer(grant.bufferType)) PushFactor(grant.bufferType, entry->value);
    // The read-out shows the new time at once rather than from the next tick.
    if (entry->duration != PlayerBuffer::NoCountdown) ShowRemaining(grant.bufferType, entry->duration);
}

// Takes the total factor, not the increment. Results are cut to whole numbers: 1.5 on a base
// health of 75 gives 112.
void BufferManager::PushFactor(BufferType type, float factor) {
    CharacterBehaviour* character = CharacterBehaviour::Instance();
    switch (type) {
        case BufferType::HpTiShen: {
            if (character == nullptr) return;
            character->SetHealthBeiLv(factor);
            const int health = static_cast<int>(factor * static_cast<float>(character->BaseHealth()));
            if (UIOpenChestPanel* page = FindPage<UIOpenChestPanel>()) page->SetHpText(std::to_string(health));
            if (UIGame* hud = FindPage<UIGame>()) hud->SetCurrentHpText(health);
            return;
        }
        case BufferType::YiSuTiShen:
            if (character != nullptr) character->SetSpeedBeiLv(factor);
            return;
        case BufferType::GongSu:
            if (Strandfire::BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr) {
                gun->SetFireRateBeiLv(factor);
            }
            return;
        case BufferType::ShangHaiTiShen: {
            Strandfire::BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
            if (gun == nullptr) return;
            // Always from the gun's own base pair, so boosts add up instead of compounding.
            const DuoInt& base = gun->InitDamage();
            // With a factor of 1.5 a base pair of 10 and 15 becomes 15 and 22. The page and the
            // HUD show the lower value only.
            const int minDamage = static_cast<int>(factor * static_cast<float>(base.firstValue));
            const int maxDamage = static_cast<int>(factor * static_cast<float>(base.secondValue));
            gun->SetDamage(minDamage, maxDamage);
            if (UIOpenChestPanel* page = FindPage<UIOpenChestPanel>()) page->SetAtkText(std::to_string(minDamage));
            if (UIGame* hud = FindPage<UIGame>()) hud->SetCurrentDamageText(minDamage);
            return;
        }
        // Nothing to multiply: ApplyBuffer announces invincibility through its event instead.
        case BufferType::WuDi: return;
    }
}

// The HUD has a read-out for the two timed types; other types pass through without effect.
void BufferManager::ShowRemaining(BufferType type, int seconds) {
    UIGame* hud = FindPage<UIGame>();
    if (hud == nullptr) return;
    if (type == BufferType::WuDi) hud->SetCurrentInvincibleText(seconds);
    if (type == BufferType::YiSuTiShen) hud->SetCurrentMovingSpeedText(seconds);
}

// Takes the 1 off again that ApplyBuffer adds: a total of 1.5 is saved as 0.5 and restored as 1.5.
// Timed entries are saved with the seconds they have left.
std::vector<PlayerBuffer> BufferManager::GetAllBuffer() const {
    std::vector<PlayerBuffer> snapshot;
    for (const std::optional<PlayerBuffer>& entry : currentBuffer) {
        if (!entry) continue;
        PlayerBuffer grant = *entry;
        if (IsFactorBuffer(grant.bufferType)) grant.value -= 1.0f;
        snapshot.push_back(grant);
    }
    return snapshot;
}

// Restoring goes through the normal grant path, so events are raised and factors pushed as well.
// Entries already in the table would grow, so it has to be empty for an exact restore.
void BufferManager::RecoverBuffer(const LevelSystem::WuJinSaveData& data) {
    for (const PlayerBuffer& grant : data.buffers) ApplyBuffer(grant);
}

// The bounds check covers enum values cast from stored numbers; a negative one becomes a huge
// index and fails it too.
bool BufferManager::HasBuffer(BufferType type) const {
    return IndexOf(type) < currentBuffer.size() && currentBuffer[IndexOf(type)].has_value();
}

// The static empty entry gives the returned reference something that outlives the call. Otherwise
// the reference points into the table and follows later changes.
const std::optional<PlayerBuffer>& BufferManager::Entry(BufferType type) const {
    static const std::optional<PlayerBuffer> none;
    return IndexOf(type) < currentBuffer.size() ? currentBuffer[IndexOf(type)] : none;
}

float BufferManager::GetBufferValue(BufferType type) const {
    const std::optional<PlayerBuffer>& entry = Entry(type);
    if (!entry) {
        Engine::Log::ErrorF("[Buffer Manager]: no active {} buff to read", BufferTypeName(type));
        return 0.0f;
    }
    return entry->value;
}

void BufferManager::FixedUpdate() { CountdownStep(GetRuntime().GetTime().fixedDeltaTime); }

// The clock also runs while no buff is active, so the first second of a new buff may be cut short:
// with 0.6 gathered, its first tick comes after 0.4.
void BufferManager::CountdownStep(float stepSeconds) {
    if (stepSeconds <= 0.0f) return;
    time += stepSeconds;
    if (time < CountdownPeriodSeconds) return;
    // Subtracting keeps the remainder: 0.98 plus a step of 0.04 leaves 0.02 for the next tick.
    time -= CountdownPeriodSeconds;

    if (std::optional<PlayerBuffer>& wuDi = currentBuffer[IndexOf(BufferType::WuDi)]) {
        wuDi->duration -= 1;
        ShowRemaining(BufferType::WuDi, wuDi->duration);
        if (wuDi->duration <= 0) {
            // The entry goes before the event is raised, so a listener that asks HasBuffer gets
            // false.
            wuDi.reset();
            CharacterBehaviour::CloseWudi.Raise();
        }
    }
    if (std::optional<PlayerBuffer>& speed = currentBuffer[IndexOf(BufferType::YiSuTiShen)]) {
        speed->duration -= 1;
        ShowRemaining(BufferType::YiSuTiShen, speed->duration);
        // The character reads HasBuffer before it applies its speed factor: nothing to notify.
        if (speed->duration <= 0) speed.reset();
    }
}

// Types without an entry are left alone. The gun's damage and fire rate are not part of this push.
void BufferManager::PushCharacterFactors() const {
    CharacterBehaviour* character = CharacterBehaviour::Instance();
    if (character == nullptr) return;
    if (const std::optional<PlayerBuffer>& health = Entry(BufferType::HpTiShen)) character->SetHealthBeiLv(health->value);
    if (const std::optional<PlayerBuffer>& speed = Entry(BufferType::YiSuTiShen)) character->SetSpeedBeiLv(speed->value);
}

}  // namespace Kelvarin::Buffer
