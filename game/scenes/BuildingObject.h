#pragma once

#include "scenes/LevelFile.h"

class Runtime;
class SceneObject;
struct LevelTemplates;

// One building of a level, under `parent`: its kind as its tag, the trigger footprint on the
// buildings' layer, its picture, the hit-point bar ("HPbar" with "HPbarFiller" and "HPtext"),
// "Light", "Ruin" (hidden until it falls), "MinimapIcon", "SmokeParticle", its `BuildingHealth`
// with the bomb icon and the walking-in picture from `templates`, and its special behaviour.
SceneObject& BuildBuilding(Runtime& rt, SceneObject* parent, const LevelBuilding& b,
                           const LevelTemplates& templates);
