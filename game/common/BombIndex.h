#pragma once

// Bombs and potions share one index, the one the level's buttons choose and the data sheet's
// "Bomb<N>..." fields carry: 0 to 6 are the seven bombs, planted on a building; 7, 8 and 9 are
// the three potions ("tools"), used on the spot where the spy stands.
namespace BombIndex {
inline constexpr int kFirstBomb = 0;
inline constexpr int kLastBomb = 6;
inline constexpr int kBombCount = kLastBomb - kFirstBomb + 1;

inline constexpr int kHealingTool = 7;     // heals the people around the spy
inline constexpr int kTimeTool = 8;        // adds 20 seconds to the countdown
inline constexpr int kEarthquakeTool = 9;  // shakes every building and half the people
inline constexpr int kFirstTool = kHealingTool;
inline constexpr int kLastTool = kEarthquakeTool;
inline constexpr int kToolCount = kLastTool - kFirstTool + 1;

// Every index a button or key can choose.
inline constexpr int kChoiceCount = kLastTool + 1;

// A choice at or above the first tool is a potion; anything below plants a bomb.
constexpr bool IsTool(int index) {
  return index >= kFirstTool;
}
constexpr bool IsBomb(int index) {
  return !IsTool(index);
}
// The potion's place in the saved potion counts (0 healing, 1 time, 2 earthquake).
constexpr int ToolSlot(int index) {
  return index - kFirstTool;
}
}  // namespace BombIndex
