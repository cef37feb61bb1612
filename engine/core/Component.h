#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "core/Ref.h"
#include "core/TimedSequence.h"

class SceneObject;
class Transform;
class Runtime;
class Collider2D;

// Behaviour attached to a scene object. The runtime calls the lifecycle methods at fixed points
// of its frame (see Runtime.h for the order):
//   Awake       once, when the object is created (or first activated, if created inactive)
//   OnEnable    each time the component becomes active and enabled; subscribe to events here
//   OnDisable   each time it stops being active and enabled; unsubscribe here
//   Start       once, at the start of the first frame after it was enabled
//   FixedUpdate each physics step; Update each frame; LateUpdate after every Update of the frame
//   OnTriggerEnter2D / OnTriggerExit2D  when a trigger area is entered or left
//   OnDestroy   when the object's destruction completes
class Component : public std::enable_shared_from_this<Component> {
 public:
  // The per-frame stages, as bits of `stages_`.
  enum Stage : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllStages = 7 };
  // The stages a component class overrides (known from its static type when it is added).
  template <class T>
  static constexpr std::uint8_t StagesOf() {
    using Plain = void (Component::*)();
    std::uint8_t stages = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) stages |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) stages |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) stages |= kFixedUpdate;
    return stages;
  }

  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnDestroy() {}

  [[nodiscard]] SceneObject& Object() const { return *object_; }
  [[nodiscard]] Transform& GetTransform() const;
  // Kept on the component itself: frame loops ask for it of thousands of components, and reading
  // it through the object would touch one more piece of memory each.
  [[nodiscard]] Runtime& GetRuntime() const { return *runtime_; }
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const;

  template <class T>
  [[nodiscard]] Ref<T> HandleAs() {
    return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(shared_from_this())));
  }

  // Timed sequences run on this component and end with it (or when its object is deactivated).
  SequenceHandle StartSequence(TimedSequence sequence);
  void StopSequence(SequenceHandle& sequence);
  void StopAllSequences();
  [[nodiscard]] int RunningSequenceCount() const;

  // Calls `method` of this component after `delay` seconds of game time, then every `period`
  // seconds when `period` > 0. Calls keep going while the component is disabled, and end when
  // its object is destroyed or they are cancelled.
  template <class T>
  void Schedule(void (T::*method)(), float delay, float period = 0.f) {
    T* self = static_cast<T*>(this);
    ScheduleInternal(
        MethodKey(method), [self, method] { (self->*method)(); }, delay, period);
  }
  template <class T>
  void CancelSchedule(void (T::*method)()) {
    CancelScheduleInternal(MethodKey(method));
  }
  template <class T>
  [[nodiscard]] bool IsScheduled(void (T::*method)()) const {
    return IsScheduledInternal(MethodKey(method));
  }
  void CancelAllSchedules();

  // Identity of a member function for cancelling: its type and bits.
  struct MethodId {
    const std::type_info* type = nullptr;
    unsigned char bits[2 * sizeof(void*)] = {};
    bool operator==(const MethodId& o) const;
  };

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class Scheduler;
  friend class StageLists;
  template <class T>
  static MethodId MethodKey(void (T::*method)()) {
    MethodId id;
    id.type = &typeid(method);
    static_assert(sizeof(method) <= sizeof(id.bits));
    std::memcpy(id.bits, &method, sizeof(method));
    return id;
  }
  void ScheduleInternal(MethodId id, std::function<void()> call, float delay, float period);
  void CancelScheduleInternal(const MethodId& id);
  [[nodiscard]] bool IsScheduledInternal(const MethodId& id) const;

  // The flags the frame loops test come first, so that they share a cache line with the
  // object's virtual table pointer; the whole base stays small so that a component's own fields
  // start early.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  // Which per-frame calls this component's class overrides, and its place in each stage's list:
  // the frame loops visit only the components that do something in that stage.
  std::uint8_t stages_ = 0;
  std::uint8_t pendingStages_ = 0;  // waiting to join a stage list at its next run
  SceneObject* object_ = nullptr;
  Runtime* runtime_ = nullptr;
  std::uint32_t registryIndex_ = 0;
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  std::uint32_t stageIndex_[3] = {kNotListed, kNotListed, kNotListed};
  std::uint64_t sequence_ = 0;  // creation order among all components
  int sequenceCount_ = 0;
  int scheduleCount_ = 0;
};
