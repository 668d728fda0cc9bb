#include "game/character/MinigunProBulletBehavior.h"
