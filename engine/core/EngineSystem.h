#pragma once

class SceneObject;

// An engine service that plugs into fixed points of the frame (physics, tweens, rendering...).
// Systems run in the order they were added within each stage.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the components' FixedUpdate of a physics step.
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  // After the frame's timed sequences and scheduled calls, before LateUpdate.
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
};
