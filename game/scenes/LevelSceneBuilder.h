#pragma once

#include <functional>

#include "nav/WalkableArea.h"
#include "scenes/LevelFile.h"

class Runtime;

// Assembles a level scene from its file: the level controller on "MainController" with every
// field it reads, the camera under its rig, "PlayerSpy" with its picture child, the buildings
// under "Scene/Objectives" (tag, trigger area on layer 8, hit points, "HPbar" with "HPbarFiller"
// and "HPtext", "Light", "MinimapIcon", "SmokeParticle", their special behaviour), watch posts,
// obstacles, plantations, "DeathPlayer", the "Canvas" with "Canvas/DeployingBombs", and the
// walkable area the crowd walks on (the map minus the buildings and obstacles).
//
// Call it while the runtime builds a scene (from a SceneDefinition's build), so the components
// wake up only once everything is in place. `addInput`, when given, adds what steers the spy
// (the keyboard, the autoplay bot); it runs before the spy is created so that the spy is moved
// before it looks for a building in the same frame.
class LevelSceneBuilder {
 public:
  static void Build(Runtime& runtime, const LevelFile& level,
                    const std::function<void(Runtime&)>& addInput = {});

  // The walkable area of a level: the map minus building footprints (owned by the buildings'
  // instance identifiers, in the level's order) and obstacles.
  static WalkableAreaDef WalkableAreaOf(const LevelFile& level,
                                        const std::vector<std::uint32_t>& buildingIds);
};
