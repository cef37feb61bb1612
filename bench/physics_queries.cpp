// Physics queries and steps among a level's crowd: 5,000 walkers with circle colliders moving by
// transform on a 100 x 60 map with 20 building trigger areas, a few bombs and line-of-sight
// obstacles. Times are per step or per query.
//
//   BM_PhysicsStep/N            every walker moves, then one physics step (sync, Box2D pairs,
//                               trigger calls), N walkers
//   BM_ExplosionQuery           all walkers within 5 units of a point (a bomb's blast)
//   BM_SpyReachQuery            buildings within 1 unit of a street point (the spy, each frame)
//   BM_SpectacleQuery           walkers in a 16 x 16 square (a firework drawing onlookers)
//   BM_BombSearchQuery          the first bomb within 1.5 units of a walker (a PTU search)
//   BM_SightLine                three line casts from a watcher to a point 4 units away
//   BM_ExplosionLinearScan      the blast query as a plain loop over every walker, for scale
//   BM_Box2DWorldStep/N         for comparison, the same city as a Box2D b2World of sensor
//                               fixtures (what the engine does not do; see docs/physics.md)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "common/LevelLayers.h"
#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"

namespace {
constexpr float kStep = 0.02f;
constexpr float kWalkerRadius = 0.3f;

struct Walker {
  SceneObject* object;
  Vec2 velocity;
};

// A city built once per benchmark run; walkers bounce off the map edges.
class City {
 public:
  explicit City(int walkers, unsigned seed = 11) : rng_(seed) {
    world_ = &runtime_.GetOrAddSystem<PhysicsWorld2D>();
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        SceneObject& b = runtime_.CreateObject("building");
        b.SetLayer(LevelLayers::kBuildings);
        b.GetTransform().SetPosition({10.f + 20.f * static_cast<float>(column) + jitter(rng_),
                                      7.5f + 15.f * static_cast<float>(row) + jitter(rng_)});
        auto& area = b.Add<BoxCollider2D>(Vec2{12.f, 9.f});
        area.SetTrigger(true);
        area.SetStatic(true);
      }
    }
    for (int i = 0; i < 30; ++i) {
      SceneObject& wall = runtime_.CreateObject("wall");
      wall.SetLayer(i % 2 == 0 ? LevelLayers::kWalls : LevelLayers::kTreesAndVans);
      wall.GetTransform().SetPosition(RandomPoint());
      wall.Add<BoxCollider2D>(Vec2{3.f, 0.5f}).SetStatic(true);
    }
    for (int i = 0; i < 8; ++i) {
      SceneObject& bomb = runtime_.CreateObject("bomb");
      bomb.SetLayer(LevelLayers::kBombs);
      bomb.GetTransform().SetPosition(RandomPoint());
      bomb.Add<CircleCollider2D>(0.3f);
    }
    SceneObject& crowd = runtime_.CreateObject("crowd");
    std::uniform_real_distribution<float> angle(0.f, 2.f * math::kPi), speed(1.f, 2.f);
    for (int i = 0; i < walkers; ++i) {
      SceneObject& w = runtime_.CreateObject("walker", &crowd);
      w.SetLayer(LevelLayers::kCrowds);
      w.SetTag("Crowd");
      w.GetTransform().SetPosition(RandomPoint());
      w.Add<CircleCollider2D>(kWalkerRadius);
      const float a = angle(rng_), v = speed(rng_);
      walkers_.push_back({&w, {std::cos(a) * v, std::sin(a) * v}});
    }
    for (int i = 0; i < 50; ++i) Step();  // let the trigger pairs settle
  }

  void Move() {
    for (Walker& w : walkers_) {
      Transform& t = w.object->GetTransform();
      Vec2 p = t.LocalPosition() + w.velocity * kStep;
      if (p.x < 0.f || p.x > 100.f) w.velocity.x = -w.velocity.x;
      if (p.y < 0.f || p.y > 60.f) w.velocity.y = -w.velocity.y;
      p = {std::clamp(p.x, 0.f, 100.f), std::clamp(p.y, 0.f, 60.f)};
      t.SetLocalPosition(p);
    }
  }
  void Step() {
    Move();
    world_->PhysicsStep(kStep);
  }

  Vec2 RandomPoint() {
    std::uniform_real_distribution<float> x(0.f, 100.f), y(0.f, 60.f);
    return {x(rng_), y(rng_)};
  }
  // Query centres drawn ahead, so the draw is not measured.
  std::vector<Vec2> Points(std::size_t n) {
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < n; ++i) points.push_back(RandomPoint());
    return points;
  }

  PhysicsWorld2D& World() { return *world_; }
  const std::vector<Walker>& Walkers() const { return walkers_; }

 private:
  Runtime runtime_;
  PhysicsWorld2D* world_ = nullptr;
  std::mt19937 rng_;
  std::vector<Walker> walkers_;
};

City& SharedCity() {
  static City city(5000);
  return city;
}

void BM_PhysicsStep(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  for (auto _ : state) city.Step();
  state.counters["pairs"] = static_cast<double>(city.World().Triggers().PairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

template <class Query>
void RunQueries(benchmark::State& state, Query query) {
  City& city = SharedCity();
  const std::vector<Vec2> points = city.Points(1024);
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    found += query(city.World(), points[i++ & 1023]);
  }
  state.counters["found/query"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_ExplosionQuery(benchmark::State& state) {
  std::vector<Collider2D*> out;
  RunQueries(state, [&out](PhysicsWorld2D& w, Vec2 p) {
    w.OverlapCircleAll(p, 5.f, LevelLayers::kCrowdsMask, out);
    return out.size();
  });
}
BENCHMARK(BM_ExplosionQuery);

void BM_SpyReachQuery(benchmark::State& state) {
  std::vector<Collider2D*> out;
  RunQueries(state, [&out](PhysicsWorld2D& w, Vec2 p) {
    w.OverlapCircleAll(p, 1.f, LevelLayers::kBuildingsMask, out);
    return out.size();
  });
}
BENCHMARK(BM_SpyReachQuery);

void BM_SpectacleQuery(benchmark::State& state) {
  std::vector<Collider2D*> out;
  RunQueries(state, [&out](PhysicsWorld2D& w, Vec2 p) {
    w.OverlapBoxAll(p, {16.f, 16.f}, 0.f, LevelLayers::kCrowdsMask, out);
    return out.size();
  });
}
BENCHMARK(BM_SpectacleQuery);

void BM_BombSearchQuery(benchmark::State& state) {
  RunQueries(state, [](PhysicsWorld2D& w, Vec2 p) -> std::size_t {
    return w.OverlapCircle(p, 1.5f, LevelLayers::kBombsMask) != nullptr ? 1 : 0;
  });
}
BENCHMARK(BM_BombSearchQuery);

void BM_SightLine(benchmark::State& state) {
  RunQueries(state, [](PhysicsWorld2D& w, Vec2 p) -> std::size_t {
    const Vec2 to = p + Vec2{4.f, 0.f};
    std::size_t blocked = 0;
    for (int layer : {LevelLayers::kBuildings, LevelLayers::kWalls, LevelLayers::kTreesAndVans}) {
      if (w.Linecast(p, to, LayerMask::Of({layer}))) ++blocked;
    }
    return blocked;
  });
}
BENCHMARK(BM_SightLine);

void BM_ExplosionLinearScan(benchmark::State& state) {
  City& city = SharedCity();
  const std::vector<Vec2> points = city.Points(1024);
  std::vector<const SceneObject*> out;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const Vec2 p = points[i++ & 1023];
    out.clear();
    const float reach = 5.f + kWalkerRadius;
    for (const Walker& w : city.Walkers()) {
      if ((w.object->GetTransform().Position() - p).LengthSquared() <= reach * reach) {
        out.push_back(w.object);
      }
    }
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["found/query"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExplosionLinearScan);

// The road not taken: every collider a b2World sensor fixture (walkers on dynamic bodies moved
// with SetTransform, buildings static), trigger pairs filtered as the engine does, and a world step
// with no time that only finds pairs and updates contacts.
class SensorCity final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit SensorCity(int walkers) : world_(b2Vec2(0.f, 0.f)), rng_(11) {
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    world_.SetAllowSleeping(false);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f), x(0.f, 100.f), y(0.f, 60.f);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        b2BodyDef def;
        def.position.Set(10.f + 20.f * static_cast<float>(column) + jitter(rng_),
                         7.5f + 15.f * static_cast<float>(row) + jitter(rng_));
        b2PolygonShape box;
        box.SetAsBox(6.f, 4.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        fixture.userData.pointer = 1;  // a trigger
        world_.CreateBody(&def)->CreateFixture(&fixture);
      }
    }
    std::uniform_real_distribution<float> angle(0.f, 2.f * math::kPi), speed(1.f, 2.f);
    for (int i = 0; i < walkers; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.allowSleep = false;
      def.position.Set(x(rng_), y(rng_));
      b2CircleShape circle;
      circle.m_radius = kWalkerRadius;
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.isSensor = true;
      b2Body* body = world_.CreateBody(&def);
      body->CreateFixture(&fixture);
      const float a = angle(rng_), v = speed(rng_);
      walkers_.push_back({body, {std::cos(a) * v, std::sin(a) * v}});
    }
    for (int i = 0; i < 50; ++i) Step();
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return a->GetUserData().pointer != 0 || b->GetUserData().pointer != 0;
  }
  void BeginContact(b2Contact*) override { ++events_; }
  void EndContact(b2Contact*) override { ++events_; }

  void Step() {
    for (auto& [body, velocity] : walkers_) {
      b2Vec2 p = body->GetPosition() + kStep * b2Vec2(velocity.x, velocity.y);
      if (p.x < 0.f || p.x > 100.f) velocity.x = -velocity.x;
      if (p.y < 0.f || p.y > 60.f) velocity.y = -velocity.y;
      p.Set(std::clamp(p.x, 0.f, 100.f), std::clamp(p.y, 0.f, 60.f));
      body->SetTransform(p, 0.f);
    }
    world_.Step(0.f, 1, 1);
  }
  [[nodiscard]] int Contacts() const { return world_.GetContactCount(); }

 private:
  b2World world_;
  std::mt19937 rng_;
  std::vector<std::pair<b2Body*, Vec2>> walkers_;
  long events_ = 0;
};

void BM_Box2DWorldStep(benchmark::State& state) {
  SensorCity city(static_cast<int>(state.range(0)));
  for (auto _ : state) city.Step();
  state.counters["contacts"] = city.Contacts();
}
BENCHMARK(BM_Box2DWorldStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
