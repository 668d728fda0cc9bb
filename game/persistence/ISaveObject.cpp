/*
 * Passes a record's change on to the save controller's save-required flag.
 */
#include "game/persistence/ISaveObject.h"

#include "game/persistence/SaveController.h"

namespace Kelvarin {

void ISaveObject::MarkChanged() { SaveController::MarkAsSaveIsRequired(); }

}  // namespace Kelvarin
