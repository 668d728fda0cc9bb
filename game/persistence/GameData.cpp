/*
 * Binds the typed handles to one preferences store and takes them off it again.
 */
#include "game/persistence/GameData.h"

namespace Game::GameData {

void GameData::Initialise(Engine::Preferences& store) {
    SubData::BindStore(&store);
    // An object cached from an earlier store must not be read as if it came from this one.
    wuJinLevelSaveData.ClearCache();
}

void GameData::Reset() {
    SubData::BindStore(nullptr);
    wuJinLevelSaveData.ClearCache();
    wuJinBestTime.onChange.Clear();
    firstOpenDayIndex.onChange.Clear();
    firstOpenTime.onChange.Clear();
    wuJinLevelSaveData.onChange.Clear();
    isOpenDebug.onChange.Clear();
    debugIsCloseAd.onChange.Clear();
    isSendCiLiuToFb.onChange.Clear();
}

void GameData::DeleteAll() {
    // With no store bound, just the cached object is dropped.
    if (Engine::Preferences* store = Store()) {
        store->DeleteAll();
        store->Save();
    }
    wuJinLevelSaveData.ClearCache();
}

}  // namespace Game::GameData
