#include "nav/CrowdSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"

namespace {

// Step aside at most this much (1 = 45 degrees off the way).
constexpr float kSideStepWeight = 1.f;
// A neighbour whose sideways offset is within this fraction of the touching distance to the
// right counts as dead ahead, which resolves to "pass on the right" for both walkers.
constexpr float kDeadAheadFraction = 0.25f;
// Speed (per unit of intrusion into personal space, per second) at which crowded walkers part.
constexpr float kSeparationRate = 6.f;
// Extra distance beyond personal space that still counts as touching an arrived walker.
constexpr float kTouchSlack = 0.05f;
// Below this speed (units per second) a walker that wants to stand is standing.
constexpr float kStandingSpeed = 0.02f;

// A fixed direction for two walkers standing on the very same spot (onlookers created on one
// spawn point), different for each pair, so they part the same way on every run.
Vec2 PartingDirection(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
  const std::uint32_t hash = (lo * 2654435761u) ^ (hi * 40503u + 0x9e3779b9u);
  const float angle = static_cast<float>(hash & 0xffffu) * (2.f * math::kPi / 65536.f);
  const Vec2 u{std::cos(angle), std::sin(angle)};
  return a < b ? u : -u;
}

}  // namespace

CrowdSystem::CrowdSystem(const WalkableArea& area, CrowdSettings settings)
    : area_(area),
      settings_(settings),
      fields_(area, settings.maxIdleFields, settings.buildFieldsOnWorker) {
  settings_.lookAhead = std::max(settings_.lookAhead, 0.05f);
  settings_.maxSubstep = std::max(settings_.maxSubstep, 1e-3f);
  UpdateGrid();
}

void CrowdSystem::UpdateGrid() {
  // Every interaction must be found in the 3 x 3 cells around a walker.
  const float cell =
      std::max(settings_.lookAhead, 2.f * largestRadius_ + settings_.personalSpace + kTouchSlack);
  if (cell != gridCell_) {
    gridCell_ = cell;
    grid_.Configure(area_.Map(), cell);
  }
}

int CrowdSystem::DenseOf(AgentHandle agent) const {
  if (agent.generation == 0 || agent.index >= slots_.size()) return -1;
  const Slot& s = slots_[agent.index];
  return s.generation == agent.generation ? static_cast<int>(s.dense) : -1;
}

bool CrowdSystem::IsValid(AgentHandle agent) const {
  return DenseOf(agent) >= 0;
}

AgentHandle CrowdSystem::Add(const CrowdAgentDef& def) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({0, 0});
  }
  Slot& s = slots_[slot];
  if (++s.generation == 0) s.generation = 1;
  s.dense = static_cast<std::uint32_t>(Count());

  const Vec2 p = area_.NearestWalkable(def.position);
  Walker w{};
  w.x = p.x;
  w.y = p.y;
  w.radius = std::isfinite(def.radius) ? std::max(def.radius, 0.f) : 0.f;
  w.field = -1;
  w.slot = slot;
  w.speed = std::isfinite(def.maxSpeed) ? std::max(def.maxSpeed, 0.f) : 0.f;
  w.goalX = p.x;
  w.goalY = p.y;
  w.state = kIdle;
  w.footprint = -1;
  now_.push_back(w);
  if (w.radius > largestRadius_) {
    largestRadius_ = w.radius;
    UpdateGrid();
  }
  return {slot, s.generation};
}

void CrowdSystem::Remove(AgentHandle agent) {
  const int d = DenseOf(agent);
  if (d < 0) return;
  const auto i = static_cast<std::size_t>(d);
  if (now_[i].field >= 0) fields_.Release(now_[i].field);
  now_[i] = now_.back();
  now_.pop_back();
  if (i < Count()) slots_[now_[i].slot].dense = static_cast<std::uint32_t>(i);
  Slot& s = slots_[agent.index];
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(agent.index);
}

void CrowdSystem::SetDestination(AgentHandle agent, Vec2 point) {
  const int d = DenseOf(agent);
  if (d < 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
  Walker& w = now_[static_cast<std::size_t>(d)];
  const Vec2 goal = area_.NearestWalkable(point);
  const int field = fields_.Acquire(goal);  // before releasing the old one: it may be the same
  if (w.field >= 0) fields_.Release(w.field);
  w.field = field;
  w.goalX = goal.x;
  w.goalY = goal.y;
  const int footprint = area_.ObstacleAt(point);
  w.footprint = footprint <= INT16_MAX ? static_cast<std::int16_t>(footprint) : std::int16_t{-1};
  w.building = footprint < 0 ? 0u : area_.Obstacles()[static_cast<std::size_t>(footprint)].id;
  w.state = kWalking;
}

void CrowdSystem::ClearDestination(AgentHandle agent) {
  const int d = DenseOf(agent);
  if (d < 0) return;
  Walker& w = now_[static_cast<std::size_t>(d)];
  if (w.field >= 0) fields_.Release(w.field);
  w.field = -1;
  w.building = 0;
  w.footprint = -1;
  w.state = kIdle;
}

bool CrowdSystem::HasDestination(AgentHandle agent) const {
  const int d = DenseOf(agent);
  return d >= 0 && now_[static_cast<std::size_t>(d)].field >= 0;
}

Vec2 CrowdSystem::Goal(AgentHandle agent) const {
  const int d = DenseOf(agent);
  if (d < 0) return {};
  const Walker& w = now_[static_cast<std::size_t>(d)];
  return {w.goalX, w.goalY};
}

bool CrowdSystem::HasArrived(AgentHandle agent) const {
  const int d = DenseOf(agent);
  return d >= 0 && now_[static_cast<std::size_t>(d)].state == kArrived;
}

float CrowdSystem::RemainingDistance(AgentHandle agent) const {
  const int d = DenseOf(agent);
  if (d < 0) return 0.f;
  const Walker& w = now_[static_cast<std::size_t>(d)];
  if (w.field < 0) return 0.f;
  const Vec2 p{w.x, w.y};
  const float straight = Vec2::Distance(p, {w.goalX, w.goalY});
  const NavigationField* f = fields_.Ready(w.field);
  // Near the goal the grid is coarser than the distance itself.
  if (f == nullptr || straight < 2.f * area_.CellSize()) return straight;
  return f->Distance(p);
}

Vec2 CrowdSystem::Position(AgentHandle agent) const {
  const int d = DenseOf(agent);
  if (d < 0) return {};
  const Walker& w = now_[static_cast<std::size_t>(d)];
  return {w.x, w.y};
}

void CrowdSystem::SetPosition(AgentHandle agent, Vec2 position) {
  const int d = DenseOf(agent);
  if (d < 0) return;
  Walker& w = now_[static_cast<std::size_t>(d)];
  const Vec2 p = area_.NearestWalkable(position);
  w.x = p.x;
  w.y = p.y;
  w.vx = 0.f;
  w.vy = 0.f;
  if (w.state == kArrived) w.state = kWalking;  // judged again from the new spot
}

Vec2 CrowdSystem::Velocity(AgentHandle agent) const {
  const int d = DenseOf(agent);
  if (d < 0) return {};
  const Walker& w = now_[static_cast<std::size_t>(d)];
  return {w.vx, w.vy};
}

float CrowdSystem::MaxSpeed(AgentHandle agent) const {
  const int d = DenseOf(agent);
  return d < 0 ? 0.f : now_[static_cast<std::size_t>(d)].speed;
}

void CrowdSystem::SetMaxSpeed(AgentHandle agent, float speed) {
  const int d = DenseOf(agent);
  if (d < 0 || !std::isfinite(speed)) return;
  now_[static_cast<std::size_t>(d)].speed = std::max(speed, 0.f);
}

float CrowdSystem::Radius(AgentHandle agent) const {
  const int d = DenseOf(agent);
  return d < 0 ? 0.f : now_[static_cast<std::size_t>(d)].radius;
}

void CrowdSystem::SetRadius(AgentHandle agent, float radius) {
  const int d = DenseOf(agent);
  if (d < 0 || !std::isfinite(radius)) return;
  radius = std::max(radius, 0.f);
  now_[static_cast<std::size_t>(d)].radius = radius;
  if (radius > largestRadius_) {
    largestRadius_ = radius;
    UpdateGrid();
  }
}

void CrowdSystem::PrepareDestination(Vec2 point) {
  PrepareDestinations({point});
}

void CrowdSystem::PrepareDestinations(const std::vector<Vec2>& points) {
  std::vector<Vec2> goals;
  goals.reserve(points.size());
  for (const Vec2 point : points) {
    if (std::isfinite(point.x) && std::isfinite(point.y)) {
      goals.push_back(area_.NearestWalkable(point));
    }
  }
  fields_.PrepareAll(goals);
}

void CrowdSystem::Step(float dt) {
  if (!(dt > 0.f) || !std::isfinite(dt)) return;
  fields_.BeginStep();
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / settings_.maxSubstep)));
  const float h = dt / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) StepOnce(h);
}

void CrowdSystem::StepOnce(float h) {
  const std::size_t n = Count();
  if (n == 0) return;
  grid_.Build(n, [&](std::size_t i) { return Vec2{now_[i].x, now_[i].y}; });
  const std::vector<std::uint32_t>& order = grid_.Order();
  snapshot_.resize(n);
  for (std::size_t k = 0; k < n; ++k) snapshot_[k] = now_[order[k]];

  const Walker* __restrict s = snapshot_.data();
  Walker* __restrict out = now_.data();
  const std::uint32_t* __restrict start = grid_.CellStart().data();
  const int columns = grid_.Columns();
  const int rows = grid_.Rows();
  const float range2 = gridCell_ * gridCell_;
  const float lookAhead = settings_.lookAhead;
  const float space = settings_.personalSpace;
  const float arrival2 = settings_.arrivalDistance * settings_.arrivalDistance;
  const float nearGoal = 1.5f * area_.CellSize();
  // Each walker steers every third step (a third of the crowd each step, by handle slot) and in
  // between keeps its velocity, so its steering covers three steps. A twentieth of a second
  // between decisions is far below a person's reaction time, and it lets the crowd cost a
  // third (measured: arrivals and stuck walkers even improve, bench/README.md).
  const auto steerEvery = static_cast<std::uint32_t>(std::max(1, settings_.steerEvery));
  const float blend = std::min(1.f, settings_.responsiveness * h * steerEvery);
  const std::uint32_t phase = static_cast<std::uint32_t>(steps_ % steerEvery);

  // Neighbours within range (and the walker itself), gathered without branches first; a walker
  // in the densest crowd considers the first kMaxNeighbours of them.
  constexpr std::uint32_t kMaxNeighbours = 64;
  std::uint32_t near[kMaxNeighbours + 1];
  float nearD2[kMaxNeighbours + 1];

  // Field cells are the one read that does not stream through memory in order; ask for them a
  // few walkers ahead so the wait overlaps the work on the walkers in between.
  constexpr std::size_t kPrefetchAhead = 8;
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kPrefetchAhead < n && s[k + kPrefetchAhead].state == kWalking &&
        (s[k + kPrefetchAhead].slot + phase) % steerEvery == 0) {
      const Walker& a = s[k + kPrefetchAhead];
      if (const NavigationField* f = fields_.Ready(a.field)) f->Prefetch({a.x, a.y});
    }
    const Walker& me = s[k];
    if ((me.slot + phase) % steerEvery != 0) {
      Coast(me, out[k], h, arrival2);
      continue;
    }
    const float x = me.x, y = me.y, r = me.radius;
    const bool walking = me.state == kWalking;
    const float speed = me.speed;

    float dirX = 0.f, dirY = 0.f;
    if (walking) {
      const float gx = me.goalX - x, gy = me.goalY - y;
      const float goal2 = gx * gx + gy * gy;
      const NavigationField* f = fields_.Ready(me.field);
      Vec2 dir{};
      if (f != nullptr && goal2 > nearGoal * nearGoal) {
        dir = f->Direction({x, y});
        if (dir.x == 0.f && dir.y == 0.f) dir = f->DirectionOfNearestCell({x, y});
      }
      if (dir.x == 0.f && dir.y == 0.f && goal2 > 1e-12f) {
        const float inv = 1.f / std::sqrt(goal2);
        dir = {gx * inv, gy * inv};
      }
      dirX = dir.x;
      dirY = dir.y;
    }

    const int cell = grid_.CellOf(x, y);
    const int cx = cell % columns, cy = cell / columns;
    const int c0 = std::max(cx - 1, 0), c1 = std::min(cx + 1, columns - 1);
    const int r0 = std::max(cy - 1, 0), r1 = std::min(cy + 1, rows - 1);
    // The three rows of the 3 x 3 block are three runs of the sorted walkers.
    std::uint32_t runBegin[3], runEnd[3], total = 0;
    const int runs = r1 - r0 + 1;
    for (int q = 0; q < runs; ++q) {
      const int first = (r0 + q) * columns + c0;
      runBegin[q] = start[first];
      runEnd[q] = start[first + (c1 - c0) + 1];
      total += runEnd[q] - runBegin[q];
    }
    std::uint32_t count = 0;
    const bool crowded = total > kMaxNeighbours;
    for (int q = 0; q < runs; ++q) {
      const std::uint32_t end =
          crowded ? std::min(runEnd[q], runBegin[q] + kMaxNeighbours - count) : runEnd[q];
      for (std::uint32_t m = runBegin[q]; m < end; ++m) {
        const float dx = s[m].x - x, dy = s[m].y - y;
        const float d2 = dx * dx + dy * dy;
        near[count] = m;
        nearD2[count] = d2;
        count += d2 < range2 ? 1u : 0u;
      }
    }

    float sepX = 0.f, sepY = 0.f, fixX = 0.f, fixY = 0.f, side = 0.f;
    bool touchedArrived = false;
    for (std::uint32_t q = 0; q < count; ++q) {
      if (near[q] == k) continue;  // itself
      const Walker& other = s[near[q]];
      const float dx = other.x - x, dy = other.y - y;
      const float d2 = nearD2[q];
      const float touch = r + other.radius;
      const float reach = touch + space;
      if (d2 < reach * reach) {
        float d = std::sqrt(d2), nx, ny;
        if (d > 1e-5f) {
          nx = dx / d;
          ny = dy / d;
        } else {
          const Vec2 u = PartingDirection(me.slot, other.slot);
          nx = u.x;
          ny = u.y;
          d = 0.f;
        }
        const float intrusion = reach - d;
        sepX -= nx * intrusion;
        sepY -= ny * intrusion;
        if (d < touch) {
          const float overlap = 0.5f * (touch - d);
          fixX -= nx * overlap;
          fixY -= ny * overlap;
        }
        if (walking && other.state == kArrived && d <= reach + kTouchSlack &&
            (other.field == me.field || (me.building != 0 && other.building == me.building))) {
          touchedArrived = true;
        }
      }
      if (walking) {
        const float along = dx * dirX + dy * dirY;
        if (along > 0.f && along < lookAhead) {
          const float lateral = dirX * dy - dirY * dx;  // > 0: the other is on the left
          if (std::fabs(lateral) < reach) {
            const float closing = (dirX * speed - other.vx) * dx + (dirY * speed - other.vy) * dy;
            if (closing > 0.f) {
              const float weight = 1.f - along / lookAhead;
              side += lateral > -kDeadAheadFraction * touch ? weight : -weight;
            }
          }
        }
      }
    }

    float wantX = 0.f, wantY = 0.f;
    if (walking) {
      // Stepping aside by `side` turns the way by atan(side); rescale to full speed.
      side = std::clamp(side, -1.f, 1.f) * kSideStepWeight;
      const float scale = speed / std::sqrt(1.f + side * side);
      // Right of the way is (dirY, -dirX).
      wantX = (dirX + dirY * side) * scale;
      wantY = (dirY - dirX * side) * scale;
    }
    if (sepX != 0.f || sepY != 0.f) {
      wantX += sepX * kSeparationRate;
      wantY += sepY * kSeparationRate;
      const float want2 = wantX * wantX + wantY * wantY;
      if (want2 > speed * speed) {
        const float scale = speed / std::sqrt(want2);
        wantX *= scale;
        wantY *= scale;
      }
    }
    float vX = me.vx + (wantX - me.vx) * blend;
    float vY = me.vy + (wantY - me.vy) * blend;
    if (wantX == 0.f && wantY == 0.f && vX * vX + vY * vY < kStandingSpeed * kStandingSpeed) {
      vX = vY = 0.f;  // standing still, for the walk animation
    }

    // Undoing overlap never throws a walker further than its own size in one step.
    const float fix2 = fixX * fixX + fixY * fixY;
    if (fix2 > r * r) {
      const float scale = r / std::sqrt(fix2);
      fixX *= scale;
      fixY *= scale;
    }
    const Vec2 free{x + vX * h + fixX, y + vY * h + fixY};
    const Vec2 p = area_.Confine(free);
    if (p.x != free.x || p.y != free.y) {
      // Slide along the wall: drop the part of the velocity that goes into it.
      const Vec2 push = (p - free).Normalized();
      const float into = vX * push.x + vY * push.y;
      if (into < 0.f) {
        vX -= push.x * into;
        vY -= push.y * into;
      }
    }
    Walker& w = out[k];
    w = me;
    w.x = p.x;
    w.y = p.y;
    w.vx = vX;
    w.vy = vY;
    if (walking && (touchedArrived || AtGoal(w, arrival2))) Arrive(w);
  }
  for (std::size_t k = 0; k < n; ++k) slots_[out[k].slot].dense = static_cast<std::uint32_t>(k);
  ++steps_;
}

void CrowdSystem::Coast(const Walker& me, Walker& w, float h, float arrival2) const {
  w = me;
  const Vec2 free{me.x + me.vx * h, me.y + me.vy * h};
  const Vec2 p = area_.Confine(free);
  if (p.x != free.x || p.y != free.y) {
    const Vec2 push = (p - free).Normalized();
    const float into = w.vx * push.x + w.vy * push.y;
    if (into < 0.f) {
      w.vx -= push.x * into;
      w.vy -= push.y * into;
    }
  }
  w.x = p.x;
  w.y = p.y;
  if (me.state == kWalking && AtGoal(w, arrival2)) Arrive(w);
}

void CrowdSystem::Arrive(Walker& w) {
  // People stop where they reach the door; coasting on would carry them off it again.
  w.state = kArrived;
  w.vx = 0.f;
  w.vy = 0.f;
}

bool CrowdSystem::AtGoal(const Walker& w, float arrival2) const {
  if (w.footprint < 0) {
    const float gx = w.goalX - w.x, gy = w.goalY - w.y;
    return gx * gx + gy * gy <= arrival2;
  }
  // Bound for a building: there once touching it, which its goal on the edge always is.
  const Rect& r = area_.Obstacles()[static_cast<std::size_t>(w.footprint)].rect;
  const float dx = std::max({r.x - w.x, 0.f, w.x - (r.x + r.width)});
  const float dy = std::max({r.y - w.y, 0.f, w.y - (r.y + r.height)});
  return dx * dx + dy * dy < w.radius * w.radius;
}
