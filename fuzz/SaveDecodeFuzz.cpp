// Feeds arbitrary bytes to the save root's decode, then asks for records of every kind the game
// stores (so each record's own reader sees the slot texts) and checks that what was loaded
// encodes to a file that decodes again.
#include "engine/core/Log.h"
#include "game/character/CharacterData.h"
#include "game/character/UpgradeSavableObject.h"
#include "game/character/WeaponData.h"
#include "game/level/LevelSave.h"
#include "game/persistence/Currency.h"
#include "game/persistence/ExperienceSave.h"
#include "game/persistence/GlobalSave.h"
#include "game/persistence/SaveNoticeSave.h"
#include "game/persistence/TutorialBaseSave.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Kelvarin;

// The slot's hash picks the record type, so the fuzzer reaches every reader.
void RequestRecord(GlobalSave& root, std::int32_t hash) {
    switch (static_cast<std::uint32_t>(hash) % 10u) {
        case 0: (void)root.GetSaveObject<LevelSystem::LevelSave>(hash); break;
        case 1: (void)root.GetSaveObject<ExperienceSave>(hash); break;
        case 2: (void)root.GetSaveObject<Currency::Save>(hash); break;
        case 3: (void)root.GetSaveObject<TutorialBaseSave>(hash); break;
        case 4: (void)root.GetSaveObject<SaveNoticeSave>(hash); break;
        case 5: (void)root.GetSaveObject<Strandfire::CharacterSave>(hash); break;
        case 6: (void)root.GetSaveObject<Strandfire::CharacterGlobalSave>(hash); break;
        case 7: (void)root.GetSaveObject<Strandfire::WeaponSave>(hash); break;
        case 8: (void)root.GetSaveObject<Strandfire::GlobalWeaponsSave>(hash); break;
        default: (void)root.GetSaveObject<Upgrades::UpgradeSavableObject>(hash); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<GlobalSave> root = GlobalSave::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!root) return 0;
    root->Init(0.0f);
    std::vector<std::int32_t> hashes;
    for (const SavedDataContainer& slot : root->saveObjects) hashes.push_back(slot.hash);
    for (std::int32_t hash : hashes) RequestRecord(*root, hash);
    root->Flush();
    const std::string encoded = root->Encode();
    std::string again;
    if (!GlobalSave::Decode(encoded, again)) {
        // What the game writes it must be able to read back.
        std::abort();
    }
    return 0;
}
