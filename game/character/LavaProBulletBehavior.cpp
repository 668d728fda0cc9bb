#include "game/character/LavaProBulletBehavior.h"
