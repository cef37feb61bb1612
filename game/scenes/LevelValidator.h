#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct LevelFile;

// Checks a level against the reaches of the level's rules: what its file says must work on the
// ground it lays out. A level can be well formed and still unplayable (a building too large for
// people beside it to flee a planting, a corner the bomb squad can never reach); these are the
// faults a player would meet only by chance, so they are found here, before shipping.
//
// For every building:
// - people can walk to it from the spy's start, and the spy can stand within its building search
//   of the footprint;
// - a walker beside any side, corners included, is within the flee range of its centre (so the
//   people a planting or a high building's ruin drives away are the ones around it);
// - a bomb squad member at the middle of any side it can reach finds a bomb planted on it.
// Every spawn point lies on the walkable area and is connected to the spy's start.
namespace LevelValidator {

// The reaches checked, as the rules use them.
inline constexpr float kFleeRange = 2.f;      // planting and ruin drive-away, from the centre
inline constexpr float kSquadSearch = 1.5f;   // around a squad member
inline constexpr float kBombRadius = 0.3f;    // a planted bomb's collider, at the centre
inline constexpr float kSpySearch = 1.f;      // the spy's building search
inline constexpr float kWalkerOffset = 0.3f;  // a walker beside a side: clearance and radius
inline constexpr float kSpyOffset = 0.35f;    // the spy beside a side: clearance and radius

// The faults of one level, each naming the building or point and what does not reach; empty
// when the level is sound.
std::vector<std::string> Check(const LevelFile& level);

// Checks every level of the scene list, and that each has its name and mission text in English
// and Chinese (assets/strings): writes one line per level ("ok" or its faults) to `out`.
// Returns 0 when every level passes, 1 otherwise (a file that cannot be read is a failure too).
int ValidateAll(std::ostream& out);

}  // namespace LevelValidator
