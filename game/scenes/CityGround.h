#pragma once

class Runtime;
class SceneObject;
struct LevelFile;

// The street level of a city: the asphalt laid in tiles, the level's ground pieces (pavements,
// crossings, lawns) over it, and the obstacles standing in the streets (trees, benches, parked
// cars, stalls, fences) with their colliders on the blocking layers. Tiles rather than one
// map-sized picture, so that a camera showing a few blocks draws only the pieces it sees.
namespace CityGround {

// Builds "Ground" (tiles and pieces) and "Obstacles" under `scene`.
void Build(Runtime& rt, SceneObject& scene, const LevelFile& level);

}  // namespace CityGround
