#pragma once
// GameData: the handful of single values the game keeps in the preferences store rather than in
// the save file, each a typed handle bound to one key.
//
//     if (runSeconds > GameData::wuJinBestTime.Value()) GameData::wuJinBestTime.SetValue(runSeconds);
//
// Start-up binds the store with Initialise; Reset unbinds it (every test and new game scene).
#include "engine/storage/Preferences.h"
#include "game/level/WuJinSaveData.h"
#include "game/persistence/SubDataBool.h"
#include "game/persistence/SubDataInt.h"
#include "game/persistence/SubDataLong.h"
#include "game/persistence/SubDataObject.h"

namespace Game::GameData {

class GameData final {
public:
    GameData() = delete;

    // Every handle reads and writes `store` from now on; it must outlive the binding.
    static void Initialise(Engine::Preferences& store);
    // Unbinds the store, clears the object cache and every onChange listener.
    static void Reset();
    [[nodiscard]] static Engine::Preferences* Store() { return SubData::BoundStore(); }
    // The data reset: deletes every preference (the whole store, not only these keys) and the
    // cached object, so nothing earlier is read afterwards.
    static void DeleteAll();

    // Best endless-mode survival time, seconds.
    static inline SubDataInt wuJinBestTime{"wu_jin_best_time", 0};
    // Day index of the first launch; 0 until recorded.
    static inline SubDataInt firstOpenDayIndex{"first_open_day_index", 0};
    // Unix time (seconds) of the first launch; 0 until recorded.
    static inline SubDataLong firstOpenTime{"first_open_time", 0};
    // The interrupted endless run; absent when there is none.
    static inline SubDataObject<Kelvarin::LevelSystem::WuJinSaveData> wuJinLevelSaveData{"wujin_level_save_data"};
    // The debug panel is set up at start-up.
    static inline SubDataBool isOpenDebug{"debug_is_open_debug", false};
    // The debug panel's skip-advertisements switch.
    static inline SubDataBool debugIsCloseAd{"debug_is_close_debug", false};
    // The next-day retention event was reported to the social SDK.
    static inline SubDataBool isSendCiLiuToFb{"is_send_ci_liu_to_fb", false};
};

}  // namespace Game::GameData
