#include "scenes/CityGround.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/DrawOrder.h"
#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "physics/BoxCollider2D.h"
#include "render/SpriteRenderer.h"
#include "scenes/LevelFile.h"

namespace {

// About the width of a street and a block: a phone's view holds a dozen or so tiles.
constexpr float kTileSide = 6.f;

SpriteRenderer& Picture(SceneObject& o, const Sprite& sprite, Vec2 size, int order) {
  auto& s = o.Add<SpriteRenderer>(sprite);
  s.size = size;
  s.sortingOrder = order;
  return s;
}

void LayAsphalt(Runtime& rt, SceneObject& ground, const LevelFile& level) {
  const int columns = std::max(1, static_cast<int>(std::ceil(level.mapSize.x / kTileSide)));
  const int rows = std::max(1, static_cast<int>(std::ceil(level.mapSize.y / kTileSide)));
  // Tiles of equal size that cover the map exactly.
  const Vec2 tile{level.mapSize.x / static_cast<float>(columns),
                  level.mapSize.y / static_cast<float>(rows)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      SceneObject& o = rt.CreateObject("Tile", &ground);
      o.GetTransform().SetPosition({tile.x * (static_cast<float>(column) + 0.5f),
                                    tile.y * (static_cast<float>(row) + 0.5f)});
      // A sliver of overlap hides the seams that rounding to pixels would open.
      Picture(o, level.ground, tile + Vec2{0.02f, 0.02f}, DrawOrder::kAsphalt);
    }
  }
}

// An obstacle's picture: the level's choice, else one that fits its shape.
Sprite LookOf(const LevelObstacle& ob) {
  if (!ob.look.empty()) return Sprite("props/" + ob.look);
  if (ob.layer == LevelLayers::kWalls) return Sprite("props/fence");
  const float aspect = std::max(ob.size.x, ob.size.y) / std::min(ob.size.x, ob.size.y);
  return aspect < 1.4f ? Sprite("props/tree") : Sprite("props/van");
}

bool IsLong(const Sprite& look) {
  for (const char* name :
       {"props/fence", "props/van", "props/car0", "props/car1", "props/car2", "props/bench"}) {
    if (look == Sprite(name)) return true;
  }
  return false;
}

}  // namespace

void CityGround::Build(Runtime& rt, SceneObject& scene, const LevelFile& level) {
  SceneObject& ground = rt.CreateObject("Ground", &scene);
  LayAsphalt(rt, ground, level);
  for (const LevelDecor& d : level.decor) {
    SceneObject& o = rt.CreateObject("Piece", &ground);
    o.GetTransform().SetPosition(d.position);
    o.GetTransform().SetRotation(d.rotation);
    Picture(o, d.sprite, d.size, DrawOrder::kGroundPieces);
  }

  SceneObject& obstacles = rt.CreateObject("Obstacles", &scene);
  for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
    const LevelObstacle& ob = level.obstacles[i];
    const bool wall = ob.layer == LevelLayers::kWalls;
    SceneObject& o = rt.CreateObject((wall ? "Wall" : "Blocker") + std::to_string(i), &obstacles);
    o.SetLayer(ob.layer);
    o.GetTransform().SetPosition(ob.position);
    o.Add<BoxCollider2D>(ob.size).SetStatic(true);
    const Sprite look = LookOf(ob);
    auto& s = Picture(o, look, ob.size, DrawOrder::kProps);
    // The long pictures (fences, vans, cars, benches) are drawn lying along x; a footprint taller
    // than wide turns them. The others are drawn as they are.
    if (ob.size.y > ob.size.x && IsLong(look)) {
      s.size = {ob.size.y, ob.size.x};
      o.GetTransform().SetRotation(90.f);
    }
  }
}
