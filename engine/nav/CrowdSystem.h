#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "nav/AgentGrid.h"
#include "nav/AgentHandle.h"
#include "nav/FieldCache.h"

class WalkableArea;

struct CrowdAgentDef {
  Vec2 position;
  float radius = 0.2f;
  float maxSpeed = 1.5f;
};

struct CrowdSettings {
  // A walker sent to open ground has arrived when its centre comes this close to the goal (one
  // sent into a building, when it touches the building).
  float arrivalDistance = 0.3f;
  // How far ahead a walker notices others coming towards it and steps aside. Also the cell size
  // of the neighbour grid, so every interaction is found in the 3 x 3 cells around a walker.
  float lookAhead = 1.0f;
  // The gap walkers try to keep beyond touching.
  float personalSpace = 0.1f;
  // How quickly (per second) the walking velocity follows the wanted one; damps jitter.
  float responsiveness = 10.f;
  // Each walker steers every this many steps and keeps its velocity in between (1: every step).
  int steerEvery = 3;
  // Longer frames are split into steps of at most this much, so a hitch cannot push walkers
  // through each other or through thin walls.
  float maxSubstep = 0.05f;
  // Fields that no walker is bound for are kept for later walkers, up to this many.
  int maxIdleFields = 32;
  // Build the field of a new destination on a worker thread (see FieldCache).
  bool buildFieldsOnWorker = true;
};

// Every walker of a level, stored as plain arrays and moved together once per frame.
//
// Each step, in this order: the fields of new destinations that are due become usable; the
// walkers are sorted into a uniform grid; then every walker moves on by its velocity, stays out
// of walls and may arrive, and a third of them (each walker every third step, see
// CrowdSettings::steerEvery) first steer,
// reading only the positions and velocities at the start of the step (so the order of walkers
// changes nothing):
//   1. wants to walk at full speed down its destination's navigation field (straight at the
//      goal when it is near, or while the field is still being built);
//   2. steps aside from walkers ahead that it is closing in on: to its right, or to its left
//      when the other is clearly on its right. Two walkers meeting head-on see each other on the
//      same side, so they always choose opposite ways and pass instead of blocking each other
//      at the corners all shortest paths share;
//   3. is pushed away from walkers inside its personal space, and half of any overlap is
//      undone at once;
//   4. moves, is kept inside the walkable area (sliding along walls), and arrives when it is near
//      its goal or touches an arrived walker bound for the same place, so crowds bound for one
//      building gather around it instead of jamming at its door.
// The cost is linear in the number of walkers (the neighbours of each are bounded by the space
// they fill).
//
// Handles of removed walkers are stale: queries on them give zero values and changes are
// ignored.
class CrowdSystem {
 public:
  explicit CrowdSystem(const WalkableArea& area, CrowdSettings settings = {});

  AgentHandle Add(const CrowdAgentDef& def);
  void Remove(AgentHandle agent);
  [[nodiscard]] bool IsValid(AgentHandle agent) const;
  [[nodiscard]] std::size_t Count() const { return now_.size(); }

  // Sends the walker towards `point`. A point the walkers cannot stand on (inside a building) is
  // headed for at the nearest walkable point, and the walker arrives as soon as it touches the
  // building (its radius reaches the footprint), so its collider is in the building's trigger
  // area. When the building has an id, touching an arrived walker bound for the same id counts
  // as arriving too; so does touching an arrived walker bound for the same goal.
  void SetDestination(AgentHandle agent, Vec2 point);
  // The walker stops where it is and stands.
  void ClearDestination(AgentHandle agent);
  [[nodiscard]] bool HasDestination(AgentHandle agent) const;
  // The walkable point the walker is heading for.
  [[nodiscard]] Vec2 Goal(AgentHandle agent) const;
  [[nodiscard]] bool HasArrived(AgentHandle agent) const;
  // Walking distance left along the field (straight distance while it is being built).
  [[nodiscard]] float RemainingDistance(AgentHandle agent) const;

  [[nodiscard]] Vec2 Position(AgentHandle agent) const;
  // Teleports: the walker is put at the nearest walkable point and keeps its destination.
  void SetPosition(AgentHandle agent, Vec2 position);
  // The walking velocity of the last step (zero for a walker that stands).
  [[nodiscard]] Vec2 Velocity(AgentHandle agent) const;
  [[nodiscard]] float MaxSpeed(AgentHandle agent) const;
  void SetMaxSpeed(AgentHandle agent, float speed);
  [[nodiscard]] float Radius(AgentHandle agent) const;
  void SetRadius(AgentHandle agent, float radius);

  // Builds the field of a destination known in advance now, so walkers sent there later need
  // not wait for it (call it for the level's buildings while the level loads).
  void PrepareDestination(Vec2 point);
  // The same for several destinations at once, their fields built side by side (see
  // FieldCache::PrepareAll): as calling PrepareDestination for each in turn, only sooner.
  void PrepareDestinations(const std::vector<Vec2>& points);

  // Moves every walker by `dt` seconds of game time; nothing moves when `dt` is 0 (paused).
  void Step(float dt);

  [[nodiscard]] const WalkableArea& Area() const { return area_; }
  [[nodiscard]] const FieldCache& Fields() const { return fields_; }
  [[nodiscard]] const CrowdSettings& Settings() const { return settings_; }

 private:
  enum State : std::uint8_t { kIdle, kWalking, kArrived };
  struct Slot {
    std::uint32_t generation = 0;
    std::uint32_t dense = 0;
  };

  [[nodiscard]] int DenseOf(AgentHandle agent) const;
  struct Walker;
  void StepOnce(float h);
  // A step without steering: the walker keeps its velocity, stays out of walls and may arrive.
  void Coast(const Walker& me, Walker& w, float h, float arrival2) const;
  [[nodiscard]] bool AtGoal(const Walker& w, float arrival2) const;
  static void Arrive(Walker& w);
  void UpdateGrid();

  const WalkableArea& area_;
  CrowdSettings settings_;
  FieldCache fields_;
  AgentGrid grid_;
  float gridCell_ = 0.f;
  float largestRadius_ = 0.f;
  std::uint64_t steps_ = 0;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;

  // One record per walker, the fields its neighbours read first. `now_` is the truth between
  // steps; each step copies it in grid order into `snapshot_`, which every walker reads its
  // neighbours from, and writes the walkers back in that order, so they stay sorted by place and
  // a step streams through three arrays front to back. Removal swaps the last walker in.
  struct Walker {
    float x, y, vx, vy;
    float radius;
    std::int32_t field;      // field slot, -1 without a destination
    std::uint32_t building;  // owner of the destination, 0 for none
    std::uint32_t slot;      // handle slot
    float speed;
    float goalX, goalY;
    std::uint8_t state;
    std::int16_t footprint;  // the obstacle the destination lies in, -1 for none
  };
  std::vector<Walker> now_;
  std::vector<Walker> snapshot_;
};
