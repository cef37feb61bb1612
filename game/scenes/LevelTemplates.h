#pragma once

#include <string>
#include <vector>

#include "assets/Sprite.h"
#include "core/Math.h"
#include "core/Runtime.h"
#include "level/CrowdDataSheet.h"
#include "level/EntityManagerSheet.h"

// The templates a level creates things from while it plays: the four kinds of people, the eight
// bombs and their effects, hit-point bars, speech bubbles, planted-bomb icons, the picture of a
// person walking into or out of a building, and the flash that shows a bomb's range.
//
// Each template builds its tree the way the level's components expect to find it (children by
// order or by name, colliders on their layers) and sets every field those components read.
struct LevelTemplates {
  Template civilian;               // skin children, then the hidden death effect
  Template police;                 // look, "SearchLight", death effect
  Template ptu;                    // look, death effect
  Template target;                 // skin children, then "TargetCamera", "WantedMark", death effect
  std::vector<Template> bombs;     // by bomb index 0 to 7
  std::vector<Sprite> bombImages;  // by bomb index 0 to 7
  Template hpBar;                  // the first child is the filled part
  Template speechBubble;
  Template bombIcon;
  Template enterExitAnimation;
  Template rangeFlash;
  Template explosion;
  Template firework;
  Template dirtyBombCloud;
  Template structureInfoPanel;     // a building's information panel

  static LevelTemplates Make(const CrowdDataSheet& crowdData, const EntityManagerSheet& entityData);
};

// The picture of a building kind ("Shop" is "buildings/shop").
Sprite BuildingSprite(const std::string& kind);
