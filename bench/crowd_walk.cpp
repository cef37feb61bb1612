// Crowd walking: one frame of N walkers crossing a city from building to building, our crowd
// system against DetourCrowd on a Recast mesh of the same map, run side by side frame by frame.
//
//   BM_CrowdWalk/N/cell/every   N walkers, navigation fields on cells of cell/100 units; each of
//                         our walkers steers every third step (every: 0, the game's setting) or
//                         every step (every: 1). The reported time is ours; the counters give
//                         both systems (see bench/README.md).
//   BM_FieldBuild/cell    building one navigation field for a building of the city.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "CityFixture.h"
#include "DetourCrowdRig.h"
#include "nav/AgentGrid.h"
#include "nav/CrowdSystem.h"
#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// The walkable areas, the starting points and the Detour rig all take this same clearance, so both
// systems walk the same streets.
constexpr float kClearance = 0.1f;
constexpr float kRadius = 0.2f;

// A walker bound for a building is there once it touches the building (its radius reaches the
// footprint): the crowd system's own rule. DetourCrowd walkers also count as there within
// kDetourArrival of their target, the mesh point nearest the building, which Recast's contours
// leave up to 0.195 from the footprint and dtCrowd approaches ever more slowly.
constexpr float kDetourArrival = 0.3f;
// Each axis gives 0 while p lies within the footprint's span and the gap to the nearer edge
// otherwise, so a point inside always touches. For a footprint from x = 10 to 14 and p.x = 14.1,
// level with it in y, dx is max(-4.1, 0, 0.1) = 0.1, and 0.01 < 0.04 counts. A gap of exactly the
// radius does not.
bool Touches(Vec2 p, const Rect& r) {
  const float dx = std::max({r.x - p.x, 0.f, p.x - (r.x + r.width)});
  const float dy = std::max({r.y - p.y, 0.f, p.y - (r.y + r.height)});
  return dx * dx + dy * dy < kRadius * kRadius;
}
// At 60 frames a second this is 5 simulated seconds of warm-up, followed by 20 measured ones.
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 1200;
constexpr double kStuckAfter = 5.0;    // seconds without progress
constexpr float kProgressStep = 0.5f;  // walking distance that counts as progress

// Obstacle ids run from 1 in the order of city.buildings. Areas made here for one city differ only
// in cell size, which keeps the fine reference area and the benchmarked area comparable.
WalkableAreaDef CityArea(const CityFixture& city, float cellSize) {
  WalkableAreaDef def;
  def.map = city.map;
  def.cellSize = cellSize;
  def.clearance = kClearance;
  std::uint32_t id = 1;
  for (const Rect& b : city.buildings) def.obstacles.push_back({b, id++});
  return def;
}

// Nearest-rank percentile: the smallest sample that at least a share q of the samples does not
// exceed. With 1200 samples and q = 0.5 the rank is 600, hence index 599. Needs a non-empty v and
// q above 0; v is taken by value because sorting would otherwise reorder the caller's frame times.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(
      v.size() - 1, static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1);
  return v[i];
}

// What a player would notice of one system: arrivals, walkers that stop getting anywhere, and
// walkers drawn on top of each other. Progress is judged by walking distance along fine
// reference fields towards each system's own target point of the building.
class WalkTracker {
 public:
  // `reference` holds one field per building, indexed like city.buildings. Only the pointer is
  // kept, so the fields must outlive the tracker.
  WalkTracker(int walkers, const std::vector<NavigationField>* reference)
      : reference_(reference),
        destination_(static_cast<std::size_t>(walkers), 0),
        best_(static_cast<std::size_t>(walkers), 0.f),
        bestTime_(static_cast<std::size_t>(walkers), 0.0),
        everStuck_(static_cast<std::size_t>(walkers), 0) {
    // The cell side equals the overlap distance tested in CountOverlaps (0.3), so no overlapping
    // partner can be further away than the adjacent cells. Raising that distance without the cell
    // size would miss pairs.
    overlapGrid_.Configure({0.f, 0.f, 100.f, 60.f}, 1.5f * kRadius);
  }

  // Restarts the progress record from where the walker stands. It has to follow every change of
  // destination, since Walked compares against best_ and a distance to the former building would
  // mean nothing for the new one.
  void NewDestination(int walker, int building, Vec2 position, double time) {
    const auto i = static_cast<std::size_t>(walker);
    destination_[i] = building;
    best_[i] = (*reference_)[static_cast<std::size_t>(building)].Distance(position);
    bestTime_[i] = time;
  }
  int Destination(int walker) const { return destination_[static_cast<std::size_t>(walker)]; }

  // best_ moves only after a full kProgressStep is gained, so slow progress adds up over frames
  // while jitter does not count. From a best of 20, a walker at 19.6 changes nothing, and one at
  // 19.4 sets best_ to 19.4 and restarts its clock. The clock also runs during warm-up; only the
  // marking waits for measuring_.
  void Walked(int walker, Vec2 position, double time) {
    const auto i = static_cast<std::size_t>(walker);
    const float d = (*reference_)[static_cast<std::size_t>(destination_[i])].Distance(position);
    if (d < best_[i] - kProgressStep) {
      best_[i] = d;
      bestTime_[i] = time;
    } else if (measuring_ && time - bestTime_[i] > kStuckAfter) {
      // The mark is not taken back if the walker gets going again, so each walker counts at most
      // once in EverStuck.
      everStuck_[i] = 1;
    }
  }

  void Arrived() {
    if (measuring_) ++arrivals_;
  }

  // Counts the pairs of walkers closer than the limit in this frame. x and y are indexed by
  // walker, and the grid is rebuilt from them on each measured frame, so a walker's neighbours are
  // looked up in its own and the adjacent cells instead of among all walkers.
  void CountOverlaps(const std::vector<float>& x, const std::vector<float>& y) {
    if (!measuring_) return;
    overlapGrid_.Build(x.size(), [&](std::size_t i) { return Vec2{x[i], y[i]}; });
    const auto& order = overlapGrid_.Order();
    const auto& start = overlapGrid_.CellStart();
    const int columns = overlapGrid_.Columns(), rows = overlapGrid_.Rows();
    // Two walkers touch at 0.4 between centres; a pair counts only below 0.3, so light contact is
    // not reported as overlap.
    const float limit2 = (1.5f * kRadius) * (1.5f * kRadius);
    long pairs = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const int cell = static_cast<int>(overlapGrid_.CellOfWalker()[i]);
      const int cx = cell % columns, cy = cell / columns;
      for (int r = std::max(cy - 1, 0); r <= std::min(cy + 1, rows - 1); ++r) {
        // Cells are numbered row by row and Order() lists walkers cell by cell, so up to three
        // neighbouring cells of a row form one run, from the start of the leftmost to the start of
        // the cell after the rightmost. With 10 columns, cell 47 is column 7 of row 4, and for row
        // 3 the run goes from start[36] to start[39]. The clamps keep the run from spilling into
        // the neighbouring row.
        const std::uint32_t b = start[static_cast<std::size_t>(r * columns + std::max(cx - 1, 0))];
        const std::uint32_t e =
            start[static_cast<std::size_t>(r * columns + std::min(cx + 1, columns - 1) + 1)];
        for (std::uint32_t k = b; k < e; ++k) {
          const std::uint32_t j = order[k];
          // Skips the walker itself and counts each pair once, from its lower index.
          if (j <= i) continue;
          const float dx = x[j] - x[i], dy = y[j] - y[i];
          if (dx * dx + dy * dy < limit2) ++pairs;
        }
      }
    }
    overlapSum_ += static_cast<double>(pairs);
    ++overlapFrames_;
  }

  void StartMeasuring() { measuring_ = true; }
  [[nodiscard]] long Arrivals() const { return arrivals_; }
  [[nodiscard]] long EverStuck() const {
    return static_cast<long>(std::count(everStuck_.begin(), everStuck_.end(), 1));
  }
  [[nodiscard]] double MeanOverlaps() const {
    return overlapFrames_ ? overlapSum_ / static_cast<double>(overlapFrames_) : 0.0;
  }

 private:
  const std::vector<NavigationField>* reference_;
  std::vector<int> destination_;
  std::vector<float> best_;
  std::vector<double> bestTime_;
  std::vector<std::uint8_t> everStuck_;
  AgentGrid overlapGrid_;
  bool measuring_ = false;
  long arrivals_ = 0;
  double overlapSum_ = 0.0;
  long overlapFrames_ = 0;
};

// Walking distance to each building's target point, on a fine grid.
std::vector<NavigationField> ReferenceFields(const WalkableArea& fine,
                                             const std::vector<Vec2>& targets) {
  std::vector<NavigationField> fields;
  // The fields keep the order of the targets, so a building's index also finds its field. A
  // building's centre lies inside an obstacle, so the goal is first moved to the nearest walkable
  // point.
  for (const Vec2 t : targets)
    fields.push_back(NavigationField::Build(fine, fine.NearestWalkable(t)));
  return fields;
}

// Members are initialised in the order declared: referenceArea is built from city, so city must
// stay above it.
struct Shared {
  CityFixture city = CityFixture::Make();
  WalkableArea referenceArea{CityArea(city, 0.25f)};
  std::vector<NavigationField> reference;        // towards the crowd system's target points
  std::vector<NavigationField> detourReference;  // towards DetourCrowd's
  Shared() {
    std::vector<Vec2> ours;
    for (const Rect& b : city.buildings) ours.push_back(b.Center());
    reference = ReferenceFields(referenceArea, ours);
    // No walker is added to this rig; it only tells which mesh point DetourCrowd would head for at
    // each building.
    const DetourCrowdRig rig(city, kClearance, 1, kRadius);
    std::vector<Vec2> theirs;
    for (const Rect& b : city.buildings) theirs.push_back(rig.NearestMeshPoint(b.Center()));
    detourReference = ReferenceFields(referenceArea, theirs);
  }
};

// Built at the first call and kept for the whole process. Both benchmarks call it before their
// timed loop, so this cost stays out of the results.
const Shared& World() {
  static const Shared shared;
  return shared;
}

template <class F>
double Microseconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CrowdWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Benchmark arguments are integers, so the cell size comes in hundredths: 25 means 0.25 units.
  const float cellSize = static_cast<float>(state.range(1)) / 100.f;
  const Shared& world = World();
  const CityFixture& city = world.city;
  const int buildings = static_cast<int>(city.buildings.size());

  WalkableArea area(CityArea(city, cellSize));
  CrowdSettings settings;
  if (state.range(2) != 0) settings.steerEvery = 1;
  CrowdSystem ours(area, settings);
  // Every destination given later is one of these centres, so all are prepared before the first
  // frame.
  for (const Rect& b : city.buildings) ours.PrepareDestination(b.Center());
  DetourCrowdRig theirs(city, kClearance, n, kRadius);

  // A fixed seed gives every run the same crowd. One set of draws serves both systems, so walker i
  // has the same start, speed and first building in each. Adding or reordering draws changes the
  // scene and makes results incomparable with earlier ones.
  std::mt19937 setupRng(42);
  std::uniform_real_distribution<float> speedDraw(1.2f, 1.8f);
  std::uniform_int_distribution<int> buildingDraw(0, buildings - 1);
  std::vector<AgentHandle> handles(static_cast<std::size_t>(n));
  std::vector<int> detourIds(static_cast<std::size_t>(n));
  std::vector<Vec2> detourTarget(static_cast<std::size_t>(n));
  WalkTracker ourTrack(n, &world.reference), theirTrack(n, &world.detourReference);
  for (int i = 0; i < n; ++i) {
    const Vec2 p = city.RandomStreetPoint(setupRng, kClearance);
    const float speed = speedDraw(setupRng);
    const int goal = buildingDraw(setupRng);
    const Vec2 target = city.buildings[static_cast<std::size_t>(goal)].Center();
    handles[static_cast<std::size_t>(i)] = ours.Add({p, kRadius, speed});
    ours.SetDestination(handles[static_cast<std::size_t>(i)], target);
    ourTrack.NewDestination(i, goal, p, 0.0);
    detourIds[static_cast<std::size_t>(i)] = theirs.AddAgent(p, kRadius, speed);
    detourTarget[static_cast<std::size_t>(i)] =
        theirs.RequestTarget(detourIds[static_cast<std::size_t>(i)], target);
    theirTrack.NewDestination(i, goal, p, 0.0);
  }

  // Each system draws its next buildings from its own generator with the same seed.
  std::mt19937 ourRng(1234), theirRng(1234);
  // Draws again until the building differs from the current one, because a walker sent where it
  // already stands would arrive at once and inflate the arrivals. Needs at least two buildings.
  auto another = [&](std::mt19937& rng, int current) {
    int b = buildingDraw(rng);
    while (b == current) b = buildingDraw(rng);
    return b;
  };
  std::vector<double> ourCost, theirCost;
  ourCost.reserve(kMeasuredFrames);
  theirCost.reserve(kMeasuredFrames);
  std::vector<float> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
  double time = 0.0;
  long frame = 0;

  // Runs both systems for one frame and returns the microseconds ours took. Only Step and Update
  // are timed; reading positions, handing out new destinations and tracking happen afterwards,
  // outside both timings.
  auto runFrame = [&](bool record) {
    double ourUs = 0.0, theirUs = 0.0;
    // Alternate who goes first so neither always finds the caches warmed by the other.
    if (frame % 2 == 0) {
      ourUs = Microseconds([&] { ours.Step(kFrame); });
      theirUs = Microseconds([&] { theirs.Update(kFrame); });
    } else {
      theirUs = Microseconds([&] { theirs.Update(kFrame); });
      ourUs = Microseconds([&] { ours.Step(kFrame); });
    }
    ++frame;
    time += kFrame;
    if (record) {
      ourCost.push_back(ourUs);
      theirCost.push_back(theirUs);
    }
    for (int i = 0; i < n; ++i) {
      const AgentHandle h = handles[static_cast<std::size_t>(i)];
      const Vec2 p = ours.Position(h);
      xs[static_cast<std::size_t>(i)] = p.x;
      ys[static_cast<std::size_t>(i)] = p.y;
      if (ours.HasArrived(h)) {
        ourTrack.Arrived();
        // The current building has to be read before NewDestination below overwrites it.
        const int next = another(ourRng, ourTrack.Destination(i));
        ours.SetDestination(h, city.buildings[static_cast<std::size_t>(next)].Center());
        ourTrack.NewDestination(i, next, p, time);
      } else {
        ourTrack.Walked(i, p, time);
      }
    }
    // Must come before the next loop, which reuses xs and ys for the DetourCrowd walkers.
    ourTrack.CountOverlaps(xs, ys);
    for (int i = 0; i < n; ++i) {
      const int id = detourIds[static_cast<std::size_t>(i)];
      const Vec2 p = theirs.Position(id);
      xs[static_cast<std::size_t>(i)] = p.x;
      ys[static_cast<std::size_t>(i)] = p.y;
      if (Touches(p, city.buildings[static_cast<std::size_t>(theirTrack.Destination(i))]) ||
          Vec2::Distance(p, detourTarget[static_cast<std::size_t>(i)]) <= kDetourArrival) {
        theirTrack.Arrived();
        const int next = another(theirRng, theirTrack.Destination(i));
        // The returned mesh point is what the arrival test above measures against, so it is
        // replaced together with the target.
        detourTarget[static_cast<std::size_t>(i)] =
            theirs.RequestTarget(id, city.buildings[static_cast<std::size_t>(next)].Center());
        theirTrack.NewDestination(i, next, p, time);
      } else {
        theirTrack.Walked(i, p, time);
      }
    }
    theirTrack.CountOverlaps(xs, ys);
    return ourUs;
  };

  for (int f = 0; f < kWarmUpFrames; ++f) runFrame(false);
  ourTrack.StartMeasuring();
  theirTrack.StartMeasuring();
  const double measureStart = time;
  for (auto _ : state) {
    // The library expects seconds, and runFrame returns microseconds.
    state.SetIterationTime(runFrame(true) * 1e-6);
  }
  // Simulated seconds, not elapsed ones: 1200 frames give about 20, so 400 arrivals are reported
  // as about 20 per second however fast the machine is.
  const double seconds = time - measureStart;

  const double ourP95 = Percentile(ourCost, 0.95), theirP95 = Percentile(theirCost, 0.95);
  state.counters["ours_p50_us"] = Percentile(ourCost, 0.5);
  state.counters["ours_p95_us"] = ourP95;
  state.counters["detour_p50_us"] = Percentile(theirCost, 0.5);
  state.counters["detour_p95_us"] = theirP95;
  // Above 1 means ours is cheaper: 300 us for DetourCrowd against 100 us for ours gives 3.
  state.counters["p95_ratio"] = theirP95 / ourP95;
  state.counters["ours_arrivals_s"] = static_cast<double>(ourTrack.Arrivals()) / seconds;
  state.counters["detour_arrivals_s"] = static_cast<double>(theirTrack.Arrivals()) / seconds;
  state.counters["ours_stuck"] = static_cast<double>(ourTrack.EverStuck());
  state.counters["detour_stuck"] = static_cast<double>(theirTrack.EverStuck());
  state.counters["ours_overlaps"] = ourTrack.MeanOverlaps();
  state.counters["detour_overlaps"] = theirTrack.MeanOverlaps();
}

void BM_FieldBuild(benchmark::State& state) {
  const float cellSize = static_cast<float>(state.range(0)) / 100.f;
  const CityFixture& city = World().city;
  const WalkableArea area(CityArea(city, cellSize));
  std::size_t b = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Goals cycle through the buildings, so the mean time covers near and remote ones alike.
    // Finding the walkable goal is part of the timed work.
    const Vec2 goal = area.NearestWalkable(city.buildings[b % city.buildings.size()].Center());
    NavigationField field = NavigationField::Build(area, goal);
    bytes = field.MemoryBytes();
    benchmark::DoNotOptimize(field);
    ++b;
  }
  state.counters["field_kb"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

// The iteration count is fixed because each iteration is one frame of a continuing walk: it sets
// the simulated time over which arrivals, stuck walkers and overlaps are gathered. Manual time
// keeps DetourCrowd's update and the tracking out of the reported figure.
BENCHMARK(BM_CrowdWalk)
    ->ArgsProduct({{100, 500, 1000, 2000, 5000}, {50}, {0}})
    ->Args({5000, 25, 0})
    ->Args({2000, 50, 1})
    ->Args({5000, 50, 1})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldBuild)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
