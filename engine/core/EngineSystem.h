#pragma once

class SceneObject;

// Where each engine system runs within the stages of the frame it takes part in, lower first.
// The one list of the engine's systems, so that their order is by design and not the order in
// which something happened to add them. Systems of the same place (tests' own) run in the order
// they were added.
enum class SystemPlace : int {
  Physics = 100,        // physics step: colliders follow, the world steps, trigger calls
  Navigation = 200,     // no stage of its own: the first PathAgent to update walks the crowd
  Tweens = 300,         // after update: tweens advance (first, so what they move is seen below)
  Particles = 400,      // after update: particles move in game time
  Adverts = 500,        // after update: the ad service's answers are handed out
  UserInterface = 600,  // after update: layout, pointer routing, joysticks; render: the overlay
  Audio = 700,          // after update: sound players advance in real time
  Rendering = 800,      // render: cameras into textures, screen cameras, then overlays
};

// An engine service that plugs into fixed points of the frame (physics, tweens, rendering...).
class EngineSystem {
 public:
  explicit EngineSystem(SystemPlace place) : place_(place) {}
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  [[nodiscard]] SystemPlace Place() const { return place_; }

  // After the components' FixedUpdate of a physics step.
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  // After the frame's scheduled calls and timed sequences, before LateUpdate.
  virtual void AfterUpdate(float /*deltaTime*/) {}
  // After LateUpdate.
  virtual void Render() {}
  // When an object's destruction completes (before it is freed).
  virtual void ObjectDestroyed(SceneObject& /*object*/) {}
  // Before a scene's objects are unloaded (and before the runtime destroys everything when it
  // shuts down), so that systems can stay quiet while whole scenes are torn down.
  virtual void SceneUnloading() {}
  // After a scene has been unloaded and before the next one is built.
  virtual void SceneUnloaded() {}

 private:
  SystemPlace place_;
};
