/*
 * Works out which pixels of a held-back clear still have to be written. Start sets the size and
 * pixel and empties the list, Cover collects rectangles, and Finish cuts the screen into bands of
 * rows and fills the gaps in each.
 */
#include "render/PendingClear.h"

#include <algorithm>
#include <utility>

void PendingClear::Start(int width, int height, std::uint32_t pixel) {
  active_ = true;
  width_ = width;
  height_ = height;
  pixel_ = pixel;
  covered_.clear();
}

void PendingClear::Cover(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (x1 > x0 && y1 > y0) covered_.push_back({x0, y0, x1, y1});
}

long long PendingClear::Finish(std::uint8_t* pixels, int pitch) {
  if (!active_) return 0;
  active_ = false;
  // The screen in bands of rows that the same areas cross; in each band the gaps between them.
  std::vector<int> edges{0, height_};
  for (const Area& a : covered_) {
    edges.push_back(a.y0);
    edges.push_back(a.y1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  long long set = 0;
  std::vector<std::pair<int, int>> spans;
  for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
    const int top = edges[band], bottom = edges[band + 1];
    spans.clear();
    for (const Area& a : covered_) {
      // Every area's top and bottom is a band edge, so an area either spans a whole band or misses
      // it, never part of it.
      if (a.y0 <= top && a.y1 >= bottom) spans.emplace_back(a.x0, a.x1);
    }
    std::sort(spans.begin(), spans.end());
    int x = 0;
    const auto fill = [&](int from, int to) {
      if (to <= from) return;
      for (int y = top; y < bottom; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        std::fill(row + from, row + to, pixel_);
      }
      set += static_cast<long long>(to - from) * (bottom - top);
    };
    for (const auto& [x0, x1] : spans) {
      fill(x, x0);
      // Spans may overlap, so x must not move back: after 0 to 50, a span of 10 to 20 leaves it at
      // 50, and pixels already covered are not cleared.
      x = std::max(x, x1);
    }
    fill(x, width_);
  }
  covered_.clear();
  return set;
}
