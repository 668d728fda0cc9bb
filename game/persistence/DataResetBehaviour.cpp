/*
 * With isNeedClear set, deletes the preferences and then the save file as the object awakes;
 * otherwise it leaves both alone.
 */
#include "game/persistence/DataResetBehaviour.h"

#include "engine/core/Log.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SaveController.h"

namespace Kelvarin {

void DataResetBehaviour::Awake() {
    if (!isNeedClear) return;
    Game::GameData::GameData::DeleteAll();
    SaveController::DeleteSaveFile();
    Engine::Log::Info("[Data Reset]: Preferences and save file deleted");
}

}  // namespace Kelvarin
