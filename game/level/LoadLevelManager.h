#pragma once

#include <cstdint>

// Carries the build index of the scene to play next across the switch to the loading scene.
// Lives as long as the program.
class LoadLevelManager {
 public:
  // -1 until the first scene change asks for a scene.
  static std::int32_t targetlevel;

  [[nodiscard]] static std::int32_t targetLevel() { return targetlevel; }
  static void SetTargetLevel(std::int32_t levelIndex) { targetlevel = levelIndex; }
};
