#pragma once

#include <random>
#include <vector>

#include "core/Math.h"

// The benchmark city: a 100 x 60 map with 20 buildings on a 5 x 4 block layout, sizes and
// offsets drawn from a fixed seed so that every run walks the same streets (3 to 10 units wide).
struct CityFixture {
  Rect map{0.f, 0.f, 100.f, 60.f};
  std::vector<Rect> buildings;

  static CityFixture Make(unsigned seed = 7) {
    CityFixture city;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> width(10.f, 15.f), height(7.f, 11.f), jitter(-1.f, 1.f);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        const float w = width(rng), h = height(rng);
        const Vec2 centre{10.f + 20.f * static_cast<float>(column) + jitter(rng),
                          7.5f + 15.f * static_cast<float>(row) + jitter(rng)};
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
