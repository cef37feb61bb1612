#pragma once

// How loud the level's players are. Every sound file peaks a little below full scale on its own
// (scripts/make-sounds.sh), and the mixer adds the voices up: a blast that brings a building down
// and kills someone sounds its explosion, the building's crash and a death at once, and at full
// volume each the sum would clip. These leave that sum headroom below full scale, the explosion
// the loudest of the three.
namespace Mix {
inline constexpr float kExplosion = 0.55f;
inline constexpr float kCrash = 0.4f;
inline constexpr float kDeath = 0.35f;
}  // namespace Mix
