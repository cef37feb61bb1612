#pragma once

#include <array>
#include <cstdint>

#include "physics/LayerMask.h"

// Which pairs of layers may touch in trigger areas (queries ignore it: they take their own mask).
// Symmetric; every pair touches until told otherwise. A collider whose object is on a number that
// is no layer touches nothing.
class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

  void Set(int a, int b, bool touch) {
    if (!LayerMask::IsLayer(a) || !LayerMask::IsLayer(b)) return;
    SetBit(a, b, touch);
    SetBit(b, a, touch);
  }
  // The layers that `layer` touches; the other rows follow so that the matrix stays symmetric.
  void SetRow(int layer, LayerMask touches) {
    if (!LayerMask::IsLayer(layer)) return;
    for (int other = 0; other < LayerMask::kLayerCount; ++other) {
      Set(layer, other, touches.Contains(other));
    }
  }
  [[nodiscard]] bool Touch(int a, int b) const {
    return LayerMask::IsLayer(a) && Row(a).Contains(b);
  }
  [[nodiscard]] LayerMask Row(int layer) const {
    return LayerMask::IsLayer(layer) ? LayerMask(rows_[static_cast<std::size_t>(layer)])
                                     : LayerMask::Nothing();
  }
  void Reset() { rows_.fill(0xFFFFFFFFu); }

 private:
  void SetBit(int row, int column, bool on) {
    auto& bits = rows_[static_cast<std::size_t>(row)];
    const std::uint32_t bit = 1u << column;
    bits = on ? (bits | bit) : (bits & ~bit);
  }
  std::array<std::uint32_t, LayerMask::kLayerCount> rows_{};
};
