#pragma once

#include "physics/LayerCollisionMatrix.h"
#include "physics/LayerMask.h"

// The physics and drawing layers of a level scene. Buildings (8), speech bubbles (10), what makes
// a plantation see-through (11), bombs (16) and the two sight-blocking layers (17, 19) are the
// numbers the game's rules look for; the rest are this game's own choice.
namespace LevelLayers {
inline constexpr int kUI = 5;
inline constexpr int kBuildings = 8;
inline constexpr int kCrowds = 9;
inline constexpr int kBubbles = 10;
inline constexpr int kSpy = 11;  // the spy hides in plantations
inline constexpr int kWatchers = 12;
inline constexpr int kPlantations = 13;
inline constexpr int kMinimap = 14;  // drawn by the minimap only, never by the main camera
inline constexpr int kBombs = 16;
inline constexpr int kWalls = 17;
inline constexpr int kTreesAndVans = 19;

inline constexpr LayerMask kCrowdsMask = LayerMask::Of({kCrowds});
inline constexpr LayerMask kBuildingsMask = LayerMask::Of({kBuildings});
inline constexpr LayerMask kBombsMask = LayerMask::Of({kBombs});

// Who touches whom in trigger areas: people walk into buildings, the spy into watch areas and
// plantations, bubbles into each other. Nothing else pays for a contact (a crowd of thousands
// would otherwise touch itself all the time).
inline LayerCollisionMatrix CollisionMatrix() {
  LayerCollisionMatrix matrix;
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    matrix.SetRow(layer, LayerMask::Nothing());
  }
  matrix.Set(kBuildings, kCrowds, true);
  matrix.Set(kBubbles, kBubbles, true);
  matrix.Set(kSpy, kWatchers, true);
  matrix.Set(kSpy, kPlantations, true);
  return matrix;
}
}  // namespace LevelLayers
