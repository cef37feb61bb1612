#pragma once

#include <cstdint>
#include <initializer_list>

// A set of the 32 physics layers as a bit mask: bit n stands for layer n, so layer 8 alone is the
// value 256. A collider is on the layer of its scene object. Numbers outside 0..31 are no layer:
// they are in no mask, which keeps a stray layer number from matching everything.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t value) : value_(value) {}

  static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) mask = mask.With(layer);
    return mask;
  }
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(); }

  [[nodiscard]] constexpr std::uint32_t Value() const { return value_; }
  [[nodiscard]] constexpr bool Contains(int layer) const {
    return IsLayer(layer) && ((value_ >> layer) & 1u) != 0u;
  }
  [[nodiscard]] constexpr bool IsEmpty() const { return value_ == 0u; }
  [[nodiscard]] constexpr LayerMask With(int layer) const {
    return IsLayer(layer) ? LayerMask(value_ | (1u << layer)) : *this;
  }
  [[nodiscard]] constexpr LayerMask Without(int layer) const {
    return IsLayer(layer) ? LayerMask(value_ & ~(1u << layer)) : *this;
  }

  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value_ | o.value_); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value_ & o.value_); }
  constexpr LayerMask operator~() const { return LayerMask(~value_); }
  constexpr bool operator==(const LayerMask&) const = default;

 private:
  std::uint32_t value_ = 0u;
};
