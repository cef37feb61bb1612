#pragma once

#include <random>
#include <vector>

#include "core/Math.h"

// The benchmark city at the game's scale (docs/city.md): a 48 x 30 map with 60 buildings on a
// 10 x 6 block layout, 1.6 to 2.4 units across, sizes and offsets drawn from a fixed seed so that
// every run walks the same streets (about 2.2 to 3.5 units wide: five to seven walking cells).
struct CityFixture {
  Rect map{0.f, 0.f, 48.f, 30.f};
  std::vector<Rect> buildings;

  static CityFixture Make(unsigned seed = 7) {
    CityFixture city;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> width(1.6f, 2.4f), height(1.6f, 2.3f),
        jitter(-0.3f, 0.3f);
    for (int row = 0; row < 6; ++row) {
      for (int column = 0; column < 10; ++column) {
        const float w = width(rng), h = height(rng);
        const Vec2 centre{2.4f + 4.8f * static_cast<float>(column) + jitter(rng),
                          2.5f + 5.f * static_cast<float>(row) + jitter(rng)};
        city.buildings.push_back(Rect::FromCenter(centre, {w, h}));
      }
    }
    return city;
  }

  // A walkable spot drawn uniformly from the map outside the buildings (grown by `clearance`).
  template <class Rng>
  [[nodiscard]] Vec2 RandomStreetPoint(Rng& rng, float clearance) const {
    std::uniform_real_distribution<float> x(map.x + 0.5f, map.x + map.width - 0.5f);
    std::uniform_real_distribution<float> y(map.y + 0.5f, map.y + map.height - 0.5f);
    for (;;) {
      const Vec2 p{x(rng), y(rng)};
      bool inside = false;
      for (const Rect& b : buildings) {
        const Rect grown{b.x - clearance - 0.3f, b.y - clearance - 0.3f,
                         b.width + 2.f * clearance + 0.6f, b.height + 2.f * clearance + 0.6f};
        inside = inside || grown.Contains(p);
      }
      if (!inside) return p;
    }
  }
};
