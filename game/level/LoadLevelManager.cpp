/*
 * Defines the static scene index, which holds -1 at program start.
 */
#include "level/LoadLevelManager.h"

std::int32_t LoadLevelManager::targetlevel = -1;
