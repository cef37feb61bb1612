#pragma once

#include <climits>

// What a looping tween does at the end of each loop.
enum class LoopType {
  Restart,  // jumps back to its start and plays again
  Yoyo,     // plays backwards to its start, then forwards again, and so on
};

// Loops for ever. INT_MAX loops (the game's "2147483647 times") count as endless too.
inline constexpr int kInfiniteLoops = -1;

[[nodiscard]] constexpr int NormalizedLoops(int loops) {
  if (loops < 0 || loops == INT_MAX) return kInfiniteLoops;
  return loops == 0 ? 1 : loops;
}
