/*
 * Builds small physics scenes for tests and collects what their triggers report. Circle and Box
 * both go through Object, which sets layer and position before the collider is added. Every object
 * passed to Listen appends to one shared log, so entries from different objects keep the order of
 * their calls.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Runtime.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "physics/PolygonCollider2D.h"

// A runtime with helpers to place colliders, and a component that writes down every trigger call
// its object hears as "<object> enter <other>" / "<object> exit <other>".
namespace physics_test {

class TriggerLog final : public Component {
 public:
  explicit TriggerLog(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    log_->push_back(Object().Name() + " enter " + other.Object().Name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    log_->push_back(Object().Name() + " exit " + other.Object().Name());
  }

 private:
  // Not owned: it points into the scene, so a scene with listeners must stay where it is.
  std::vector<std::string>* log_;
};

struct PhysicsScene {
  Runtime runtime;
  std::vector<std::string> log;

  PhysicsWorld2D& World() { return runtime.GetOrAddSystem<PhysicsWorld2D>(); }

  SceneObject& Object(const std::string& name, Vec2 position, int layer,
                      SceneObject* parent = nullptr) {
    SceneObject& o = runtime.CreateObject(name, parent);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    return o;
  }
  CircleCollider2D& Circle(const std::string& name, Vec2 position, float radius, int layer = 0) {
    return Object(name, position, layer).Add<CircleCollider2D>(radius);
  }
  BoxCollider2D& Box(const std::string& name, Vec2 position, Vec2 size, int layer = 0) {
    return Object(name, position, layer).Add<BoxCollider2D>(size);
  }
  void Listen(SceneObject& o) { o.Add<TriggerLog>(&log); }
  // One frame holding exactly one physics step.
  void Step() { runtime.Step(Time::kFixedDeltaTime); }

  // Keeps the order given, so tests can check result order too; null entries are not allowed.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const Collider2D* c : colliders) names.push_back(c->Object().Name());
    return names;
  }
  // Returns the entries since the last take. Swapping empties the log but leaves the vector itself
  // in place, so the listeners' pointers stay valid.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

}  // namespace physics_test
