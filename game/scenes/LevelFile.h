#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/Sprite.h"
#include "core/Math.h"
#include "level/CrowdDataSheet.h"
#include "level/EntityManagerSheet.h"
#include "level/LevelDataSheet.h"

// What a building does beyond its hit points: the ruin of a high building drives people away, a
// living hospital brings the dead back. A building gets its kind's own behaviour unless the file
// says otherwise.
enum class BuildingSpecial { None, HighBuilding, Hospital };

struct LevelBuilding {
  std::string name;  // unique in the level: the spy finds "Scene/Objectives/<name>/SmokeParticle"
  std::string kind;  // one of the ten building kinds; becomes the building's tag
  Vec2 position;     // centre of the footprint, world units
  Vec2 size;         // footprint; also the trigger area that people walk into
  int hp = 0;
  BuildingSpecial special = BuildingSpecial::None;

  [[nodiscard]] Rect Footprint() const { return Rect::FromCenter(position, size); }
};

// A police watch post: sees the spy inside its area, in plain view and close.
struct LevelWatcher {
  Vec2 position;
  float radius = 0.f;
};

// Something solid in the streets that blocks walking and sight: 17 walls and fences, 19 trees and
// parked vans.
struct LevelObstacle {
  int layer = 17;
  Vec2 position;
  Vec2 size;
  std::string look;  // picture under props/ ("tree", "bench", "car", "stall"); empty: by shape
};

// A piece of the ground drawn over the asphalt (pavement, crossing, lawn): looks only, nothing
// collides with it. The ground is laid in pieces so that only the visible ones are drawn.
struct LevelDecor {
  Sprite sprite;
  Vec2 position;
  Vec2 size;
  float rotation = 0.f;  // degrees
};

// One step of the level's tutorial. `text` is a key of the string tables (a text that is no key
// shows as written); the arrow points at a widget of the interface by name (see
// kTutorialArrowTargets) or at a place in the street.
struct LevelTutorialStep {
  std::string text;
  std::string arrowWidget;         // "" when the arrow points at a place or is not shown
  std::optional<Vec2> arrowPlace;  // world position
  float arrowRotation = 0.f;       // degrees; 0 points down
  bool mask = false;
  bool next = true;
  bool close = false;
  // What the player is asked to do (one of kTutorialTasks); doing it shows the next step, as
  // next does. "" for a step that is only read.
  std::string task;

  [[nodiscard]] bool HasArrow() const { return !arrowWidget.empty() || arrowPlace.has_value(); }
};

// The widgets a tutorial step's arrow can point at.
// "item0" is the bomb panel's first slot; "squad" is not a widget: the arrow follows the first
// member of the bomb squad in the street.
inline constexpr std::array<std::string_view, 15> kTutorialArrowTargets = {
    "joystick", "bombs",  "plant", "information", "alert",     "countdown", "wanted", "minimap",
    "money",    "killed", "ptu",   "pause",       "bombPanel", "item0",     "squad"};

// What a tutorial step can ask the player to do: walk a few steps, open the bomb panel, choose a
// bomb the money allows and close the panel, walk up to a building, plant, drink a potion.
inline constexpr std::array<std::string_view, 6> kTutorialTasks = {
    "walk", "openBombs", "chooseBomb", "reachBuilding", "plant", "potion"};

// Tall crops the spy can hide in; see-through while the spy stands inside.
struct LevelPlantation {
  Vec2 position;
  Vec2 size;
};

// One level as its data file describes it: the rules, the map and everything placed on it. A file
// is read whole and checked before anything is built from it, so a bad file never half-loads.
//
// The file (assets/levels/*.json); positions are centres in world units, the map runs from
// (0, 0) to (width, height), and anything not marked optional must be there:
//
//   { "name": "Harbour Street",
//     "levelData": { "countdownTime": 150, "defaultMoney": 1200, ... },  // LevelDataSheet
//     "crowdData": { "normalCrowdFullHP": 150, ... },                     // CrowdDataSheet
//     "entityData": { "Shop": 4, "Bomb3DeployTime": 2.5 },                // optional overrides
//     "map": { "width": 30, "height": 18, "ground": "ground/asphalt" },   // ground optional
//     "spyStart": [3, 3],
//     "buildings": [ { "name": "CornerShop", "kind": "Shop", "position": [6, 12],
//                      "size": [5, 4], "hp": 700,
//                      "special": "none" } ],        // optional: "Hospital", "HighBuilding"
//     "watchers": [ { "position": [16, 14], "radius": 3.5 } ],             // optional
//     "obstacles": [ { "layer": 17, "position": [15, 11.5], "size": [6, 0.4] } ],  // optional
//     "obstacles": [ { ..., "look": "bench" } ],       // optional picture under props/
//     "plantations": [ { "position": [15, 15.5], "size": [4, 2] } ],       // optional
//     "decor": [ { "sprite": "ground/crossing", "position": [4, 9], "size": [2, 1],
//                  "rotation": 90 } ],                                     // optional
//     "spawnPoints": [[0.5, 8.5], [29.5, 8.5]],
//     "tutorial": ["Walk the spy with the joystick.",                     // optional: a text,
//                  { "text": "tutorial.plant", "arrow": [6, 10],          // or a step with an
//                    "rotation": 0, "mask": true, "next": true,           // arrow at a place or
//                    "close": false } ] }                                 // a widget ("plant")
struct LevelFile {
  std::string file;  // where it was read from, for messages
  std::string name;
  LevelDataSheet levelData;
  EntityManagerSheet entityData;
  CrowdDataSheet crowdData;
  Vec2 mapSize;
  Sprite ground;
  std::vector<LevelBuilding> buildings;
  std::vector<LevelWatcher> watchers;
  std::vector<LevelObstacle> obstacles;
  std::vector<LevelPlantation> plantations;
  std::vector<LevelDecor> decor;
  std::vector<Vec2> spawnPoints;
  Vec2 spyStart;
  // The tutorial's steps, kept as data until the tutorial itself plays them.
  std::vector<LevelTutorialStep> tutorialSteps;

  [[nodiscard]] Rect Map() const { return {0.f, 0.f, mapSize.x, mapSize.y}; }

  // Parses the text of a level file. Throws DataError naming `file`, the place in it and what
  // was expected.
  static LevelFile Parse(const std::string& text, const std::string& file);
  // Reads and parses a level file under the assets folder ("levels/level1.json").
  static LevelFile Load(const std::string& relativePath);
};

// The building kind's special behaviour when the file names none.
BuildingSpecial DefaultSpecialOf(const std::string& kind);
