#pragma once

#include <cstdint>

// Which fuse sequence and which explosion record a bomb uses; equal to its bomb index for 0-6.
enum class BombType : std::int32_t { Bomb0 = 0, Bomb1, Bomb2, Bomb3, Bomb4, Bomb5, Bomb6 };
