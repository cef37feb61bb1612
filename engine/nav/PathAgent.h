#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "nav/AgentHandle.h"

class NavigationSystem;

// Walks its scene object through the level's walkable area towards a destination, around
// buildings and keeping apart from the other walkers. The crowd moves all agents together once
// per frame, in the first agent's Update; each agent then writes its position to its object's
// transform, so everything that reads positions later in the frame sees where the walkers are.
//
// Moving the object's transform by hand (placing a new member next to a building) teleports the
// agent there on the next frame.
class PathAgent final : public Component {
 public:
  PathAgent() = default;
  explicit PathAgent(float maxSpeedValue, float radiusValue = 0.2f)
      : maxSpeed_(maxSpeedValue), radius_(radiusValue) {}

  void SetDestination(Vec2 point);
  void ClearDestination();
  [[nodiscard]] Vec2 Destination() const { return destination_; }
  [[nodiscard]] bool HasDestination() const { return hasDestination_; }
  [[nodiscard]] bool HasArrived() const;

  [[nodiscard]] float MaxSpeed() const { return maxSpeed_; }
  void SetMaxSpeed(float speed);
  [[nodiscard]] float Radius() const { return radius_; }
  // The walking velocity of the last step, zero while standing.
  [[nodiscard]] Vec2 Velocity() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  NavigationSystem* System() const;
  [[gnu::noinline]] NavigationSystem* FindSystem() const;
  void Join();
  void Leave();

  // What people read of their agent every physics step comes first, in one cache line: the
  // system (looked up once), whether the agent walks, and the crowd's velocity for its walker,
  // kept here as of the crowd version it was read at (the crowd's own arrays are then out of
  // the caches).
  mutable NavigationSystem* system_ = nullptr;
  mutable std::uint64_t velocityVersion_ = kStale;
  mutable Vec2 velocity_{};
  bool joined_ = false;
  bool hasDestination_ = false;
  AgentHandle agent_{};
  float maxSpeed_ = 1.5f;
  float radius_ = 0.2f;
  Vec2 destination_{};
  Vec2 lastWritten_{};
  static constexpr std::uint64_t kStale = ~std::uint64_t{0};
};
