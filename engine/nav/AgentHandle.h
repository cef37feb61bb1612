#pragma once

#include <cstdint>

// Names one walker of a CrowdSystem: a slot index and the slot's generation when the walker was
// added. Removing the walker bumps the generation, so an old handle is recognised as stale
// instead of reaching whoever reuses the slot. Generation 0 is the null handle.
struct AgentHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  [[nodiscard]] bool IsNull() const { return generation == 0; }
  explicit operator bool() const { return generation != 0; }
  bool operator==(const AgentHandle&) const = default;
};
