#include "game/character/LavaGunProBehavior.h"
