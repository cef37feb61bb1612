#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Clock.h"
#include "core/Component.h"
#include "core/EngineSystem.h"
#include "core/FrameStage.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/SceneObject.h"
#include "core/Scheduler.h"
#include "core/StageLists.h"
#include "core/Time.h"
#include "core/TimedSequence.h"

// A template builds a scene object tree and returns its root; creating from a template calls it.
using Template = std::function<SceneObject&(Runtime&)>;

// The engine: owns every scene object, the clocks, the engine systems and the scene list, and
// runs the frame. One frame, in this order (FrameStage; pinned by tests; docs/ARCHITECTURE.md
// tells why):
//
//   1. Clocks: real time from the injected clock; game time advances by the real step (at most
//      Time::kMaximumDeltaTime) times the time scale.
//   2. First frame: Start of every component enabled since the last frame, in creation order.
//   3. Physics steps (0.02 s of game time each, as many as the frame's game time holds): for each
//      step, FixedUpdate of every component, then the systems' physics step (world step, then
//      trigger callbacks), then sequences waiting for the next physics step.
//   4. Update of every active and enabled component, in creation order.
//   5. Scheduled calls that are due, then timed sequences that are due (in start order).
//   6. Systems' after-update stage, by their place (SystemPlace): tweens, particles, adverts, the
//      UI's layout and pointer, sound.
//   7. LateUpdate of every active and enabled component.
//   8. Systems' render stage: cameras, then the UI overlay.
//   9. End of frame: destructions that are due complete (children with their parents), then a
//      scene change that was asked for (unload all but persistent objects, build the new scene).
//
// Objects created during a frame get their Awake and OnEnable at once and their Start at step 2
// of the next frame. Objects created while a template or scene is being built get Awake and
// OnEnable only once the whole tree has been built and placed.
//
// The per-frame lists of components live in StageLists, sequences and scheduled calls in the
// Scheduler, the build order and scene changes in the SceneLoader; the runtime holds them
// together. What components and scene objects need of it beyond this public face (registering,
// activation, their sequences and calls) is private to them.
class Runtime {
 public:
  explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>());
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime running a frame now; between frames, the last one constructed that is still
  // alive (runtimes may end in any order). There must be one.
  static Runtime& Current();
  static bool HasCurrent();

  // --- objects
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& tmpl, Vec2 position, float rotation = 0.f,
                           SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
  // Destroys the object and its children at the end of this frame, or at the end of the first
  // frame at least `delay` seconds of game time later.
  void Destroy(SceneObject& object, float delay = 0.f);
  // Removes one component at the end of this frame.
  void Destroy(Component& component);
  // Keeps a root object (and its children) across scene changes.
  void DontDestroyOnLoad(SceneObject& object);

  // An active object by name, or by path: "Canvas/DeployingBombs" (first segment any active root
  // named so), "/BackgroundMusic" (a root).
  [[nodiscard]] SceneObject* Find(std::string_view nameOrPath) const;
  [[nodiscard]] std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const;
  [[nodiscard]] const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }
  [[nodiscard]] std::size_t ObjectCount() const { return objectCount_; }

  // --- time
  [[nodiscard]] Time& GetTime() { return time_; }
  [[nodiscard]] const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0.f ? 0.f : scale; }
  [[nodiscard]] double GameTimeExact() const { return gameTime_; }
  [[nodiscard]] double RealTimeExact() const { return realTime_; }
  [[nodiscard]] Clock& GetClock() { return *clock_; }
  // Headless runs: the virtual clock, or nullptr when the runtime runs on a real one.
  [[nodiscard]] VirtualClock* GetVirtualClock();
  [[nodiscard]] long PhysicsStepCount() const { return physicsSteps_; }

  // --- the frame
  void Frame();
  // Advances the virtual clock by one frame at the target frame rate (or `seconds`) and runs it.
  void Step(double seconds = 0.0);
  void StepFrames(int frames, double secondsPerFrame = 0.0);
  // Runs frames until `seconds` of game time have passed.
  void StepSeconds(double seconds, double secondsPerFrame = 0.0);
  // The stage of the frame running now (Idle between frames).
  [[nodiscard]] FrameStage Stage() const { return stage_; }

  // --- scenes
  SceneList& Scenes() { return scenes_.Scenes(); }
  void LoadScene(int buildIndex) { scenes_.Load(buildIndex); }
  void LoadScene(const std::string& name) { scenes_.Load(name); }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
    return scenes_.LoadAsync(buildIndex);
  }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return scenes_.LoadAsync(name);
  }
  [[nodiscard]] int ActiveSceneIndex() const { return scenes_.ActiveIndex(); }
  [[nodiscard]] std::string ActiveSceneName() const { return scenes_.ActiveName(); }

  // --- systems: each runs at its SystemPlace within the stages it takes part in.
  template <class T, class... Args>
  T& AddSystem(Args&&... args);
  template <class T>
  [[nodiscard]] T* GetSystem() const;
  template <class T>
  T& GetOrAddSystem();

  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

 private:
  // What components, scene objects and the scene loader call.
  friend class Component;
  friend class SceneObject;
  friend class SceneLoader;

  void RegisterComponent(Component& component);
  SequenceHandle StartSequenceOn(Component& owner, TimedSequence sequence);
  void AddScheduledCall(Component& owner, Component::MethodId id, std::function<void()> call,
                        float delay, float period);
  void ActivateComponent(Component& component);    // Awake/OnEnable as the state asks
  void LeaveStages(Component& component);          // no more per-frame calls until re-enabled
  void DeactivateComponent(Component& component);  // OnDisable + end sequences
  // Scene changes: every object not kept across scenes goes; then the new scene is built.
  void UnloadScene();
  void BuildScene(const SceneDefinition& scene);

  void AddSystemInPlace(std::type_index type, std::unique_ptr<EngineSystem> system);
  void RunStarts();
  void RunPhysicsSteps();
  [[nodiscard]] Scheduler::Now SchedulerNow() const;
  void CompleteDestructions();
  void DestroyNow(SceneObject& object);
  void DetachAndFree(SceneObject& object);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void PruneComponents();
  void UnregisterComponent(Component& component);
  void MarkDestroying(SceneObject& object);

  std::shared_ptr<Clock> clock_;
  Time time_;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double lastClock_ = 0.0;
  double fixedAccumulator_ = 0.0;
  long physicsSteps_ = 0;
  int nextInstanceId_ = 1;
  std::size_t objectCount_ = 0;
  FrameStage stage_ = FrameStage::Idle;

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  StageLists stages_;
  std::uint64_t nextSequence_ = 1;
  std::vector<Component*> pendingActivation_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
  int buildDepth_ = 0;
  bool componentsDirty_ = false;
  std::size_t freedSlots_ = 0;

  Scheduler scheduler_;

  // By place (SystemPlace), then in the order added.
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;

  SceneLoader scenes_;
  bool quitRequested_ = false;
};

template <class T>
T* Runtime::FindObjectOfType() const {
  for (Component* c : components_) {
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType() const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T, class... Args>
T& Runtime::AddSystem(Args&&... args) {
  auto system = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *system;
  AddSystemInPlace(std::type_index(typeid(T)), std::move(system));
  return ref;
}

template <class T>
T* Runtime::GetSystem() const {
  for (const auto& [type, system] : systems_) {
    if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
  }
  return nullptr;
}

template <class T>
T& Runtime::GetOrAddSystem() {
  if (T* existing = GetSystem<T>()) return *existing;
  if constexpr (std::is_constructible_v<T, Runtime&>) {
    return AddSystem<T>(*this);
  } else {
    return AddSystem<T>();
  }
}
