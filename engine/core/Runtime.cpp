/*
 * Owns the scene objects, the component registry and the engine systems, and drives them through
 * the frame. Frame advances the clocks and then runs the stages in a fixed order; destruction
 * requested along the way is queued and carried out at the end of the frame. Components go through
 * Awake, OnEnable and Start before they join the per-frame stage lists, and leave those lists when
 * disabled or destroyed. While something is being built, activation is held back until the
 * outermost build ends. Several runtimes may exist, and a shared record decides which one is
 * current.
 */
#include "core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Log.h"

namespace {
// Tolerance in seconds, so that a moment missed by rounding alone counts as reached.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the catch-up work after a slow frame.
constexpr int kMaxPhysicsStepsPerFrame = 16;

// Which runtimes exist and which are running a frame, so that the current one is never one that
// has ended, whatever order runtimes end in.
struct Runtimes {
  std::vector<Runtime*> alive;    // in construction order
  std::vector<Runtime*> running;  // running a frame, innermost last
  Runtime* current = nullptr;

  // Has to follow each change to either list. The innermost running runtime wins, otherwise the
  // newest one alive.
  void Update() {
    current = !running.empty() ? running.back() : !alive.empty() ? alive.back() : nullptr;
  }
};
Runtimes& AllRuntimes() {
  static Runtimes runtimes;
  return runtimes;
}
}  // namespace

namespace sequence_detail {
SequenceState& StateOf(std::coroutine_handle<TimedSequence::promise_type> h) {
  return *h.promise().state;
}
// Sequences read their times through the current runtime, which during a frame is the one running
// it.
double GameTimeNow() {
  return Runtime::Current().GameTimeExact();
}
double RealTimeNow() {
  return Runtime::Current().RealTimeExact();
}
long FrameNow() {
  return Runtime::Current().GetTime().frameCount;
}
long PhysicsStepNow() {
  return Runtime::Current().PhysicsStepCount();
}
}  // namespace sequence_detail

Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  // The first frame measures its real time from here, not from the clock's own zero.
  lastClock_ = clock_->Now();
  Runtimes& all = AllRuntimes();
  all.alive.push_back(this);
  all.Update();
}

Runtime::~Runtime() {
  // Objects go first, with their disable and destroy callbacks, so that no handler is left on a
  // program-wide event; the systems they used go after them.
  for (auto& [type, system] : systems_) system->SceneUnloading();
  // A copy, because DestroyNow removes objects from roots_ while this loop runs.
  const auto roots = roots_;
  for (const auto& root : roots) DestroyNow(*root);
  roots_.clear();
  // Scheduled work goes before the systems, which are then removed from the highest place down.
  scheduler_.Clear();
  while (!systems_.empty()) systems_.pop_back();
  Runtimes& all = AllRuntimes();
  std::erase(all.alive, this);
  std::erase(all.running, this);
  all.Update();
}

Runtime& Runtime::Current() {
  Runtime* current = AllRuntimes().current;
  if (current == nullptr) {
    std::fputs("Runtime::Current() asked for while no runtime exists\n", stderr);
    std::abort();
  }
  return *current;
}
bool Runtime::HasCurrent() {
  return AllRuntimes().current != nullptr;
}

void Runtime::AddSystemInPlace(std::type_index type, std::unique_ptr<EngineSystem> system) {
  const SystemPlace place = system->Place();
  // Inserting before the first system with a greater place keeps the list sorted and puts equals
  // in the order they were added. With places 100, 300 and 600, another 300 goes just before 600.
  const auto after = std::find_if(systems_.begin(), systems_.end(), [place](const auto& entry) {
    return entry.second->Place() > place;
  });
  systems_.emplace(after, type, std::move(system));
}

// Gives nullptr when the runtime runs on another kind of clock.
VirtualClock* Runtime::GetVirtualClock() {
  return dynamic_cast<VirtualClock*>(clock_.get());
}

// ---------------------------------------------------------------------------------- objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::allocate_shared<SceneObject>(object_pool::Allocator<SceneObject>{}, *this,
                                                  std::move(name), nextInstanceId_++);
  SceneObject& ref = *object;
  ++objectCount_;
  if (parent != nullptr) {
    object->parent_ = parent;
    object->transform_.parent_ = &parent->transform_;
    parent->children_.push_back(std::move(object));
    // The parent's subtree was marked before this child existed, so the child has to be marked
    // here.
    if (parent->destroying_) MarkDestroying(ref);
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

SceneObject& Runtime::Instantiate(const Template& tmpl, Vec2 position, float rotation,
                                  SceneObject* parent) {
  // Activation waits until EndBuild, so that Awake and OnEnable already see the final parent,
  // position and rotation.
  BeginBuild();
  SceneObject& root = tmpl(*this);
  if (parent != nullptr) root.SetParent(parent, false);
  root.GetTransform().SetPosition(position);
  root.GetTransform().SetRotation(rotation);
  EndBuild();
  return root;
}

SceneObject& Runtime::Instantiate(const Template& tmpl, SceneObject* parent) {
  BeginBuild();
  SceneObject& root = tmpl(*this);
  if (parent != nullptr) root.SetParent(parent, false);
  EndBuild();
  return root;
}

void Runtime::EndBuild() {
  // Builds nest, as when a template instantiates another; only the outermost end activates what
  // was collected.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> pending;
  // Swapped out first, because an Awake may start a build of its own, which fills the member list
  // again.
  pending.swap(pendingActivation_);
  for (Component* c : pending) {
    if (!c->destroyed_) ActivateComponent(*c);
  }
}

void Runtime::RegisterComponent(Component& component) {
  // Remembering its slot lets a component be unregistered without a search. Compaction may change
  // the slot but leaves sequence_ alone.
  component.registryIndex_ = static_cast<std::uint32_t>(components_.size());
  component.sequence_ = nextSequence_++;
  components_.push_back(&component);
}

void Runtime::UnregisterComponent(Component& c) {
  // The slot is emptied, not erased, so that the other components' indices stay right until
  // PruneComponents renumbers them.
  components_[c.registryIndex_] = nullptr;
  stages_.Leave(c);
  componentsDirty_ = true;
  ++freedSlots_;
}

// Runs Awake once, then OnEnable on each change to enabled. A component not yet started waits for
// RunStarts, while one that has started rejoins its stages at once.
void Runtime::ActivateComponent(Component& c) {
  if (c.destroyed_ || !c.object_->ActiveInHierarchy()) return;
  if (buildDepth_ > 0) {
    // A component may be activated more than once during a build but is queued once.
    if (std::find(pendingActivation_.begin(), pendingActivation_.end(), &c) ==
        pendingActivation_.end()) {
      pendingActivation_.push_back(&c);
    }
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Tested again after Awake, which may have disabled, deactivated or destroyed the component.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_) {
      pendingStart_.push_back(c.weak_from_this());
    } else if (c.enabledCalled_) {
      stages_.Join(c);
    }
  }
}

void Runtime::LeaveStages(Component& c) {
  stages_.Leave(c);
}

void Runtime::DeactivateComponent(Component& c) {
  if (c.enabledCalled_) {
    // Cleared before the callback, so that a nested deactivation can't call OnDisable a second
    // time.
    c.enabledCalled_ = false;
    stages_.Leave(c);
    c.OnDisable();
  }
  // Done even for a component that was not enabled.
  scheduler_.StopAllOf(c);
}

void Runtime::MarkDestroying(SceneObject& object) {
  object.destroying_ = true;
  for (const auto& child : object.children_) MarkDestroying(*child);
}

// The earliest request wins. For an object due at 5, a call at time 3 with delay 1 moves it to 4,
// while delay 4 would mean 7 and is ignored. A negative destroyAt_ means nothing is requested yet.
void Runtime::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  const double at = gameTime_ + std::max(0.f, delay);
  if (object.destroyAt_ >= 0.0 && object.destroyAt_ <= at) return;  // already due sooner
  object.destroyAt_ = at;
  // Find and FindAllWithTag skip marked objects from now on; with a delay the object can still be
  // found until its time comes.
  if (delay <= 0.f) MarkDestroying(object);
  // An earlier request may have left an entry too; whichever comes second finds the object
  // destroyed or gone and is skipped.
  pendingDestroy_.push_back(object.weak_from_this());
}

void Runtime::Destroy(Component& component) {
  pendingComponentDestroy_.push_back(component.weak_from_this());
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  // Set on the root because UnloadScene checks the flag on roots alone, so the whole tree is kept.
  root->persistent_ = true;
}

namespace {
// Parents come before their children, and siblings keep their order.
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.Children()) CollectPreOrder(*child, out);
}

const SceneObject* FindActiveByName(const std::vector<std::shared_ptr<SceneObject>>& list,
                                    std::string_view name) {
  for (const auto& o : list) {
    // Skipping an object skips its subtree as well, so whatever is found is active all the way up.
    if (!o->ActiveSelf() || o->IsDestroying()) continue;
    if (o->Name() == name) return o.get();
    if (const SceneObject* found = FindActiveByName(o->Children(), name)) return found;
  }
  return nullptr;
}
}  // namespace

// "/City/Shop/Door" looks for City among the roots and then for Shop/Door below it; without the
// leading slash City may be at any depth. Just the first match for City is tried, even if the rest
// of the path is not found there.
SceneObject* Runtime::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const bool rooted = nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);

  const SceneObject* start = nullptr;
  if (rooted) {
    for (const auto& r : roots_) {
      if (r->ActiveSelf() && !r->IsDestroying() && r->Name() == first) {
        start = r.get();
        break;
      }
    }
  } else {
    start = FindActiveByName(roots_, first);
  }
  if (start == nullptr) return nullptr;
  SceneObject* result = rest.empty() ? const_cast<SceneObject*>(start) : start->Find(rest);
  // The lookup below start may return something inactive, which counts as not found.
  return result != nullptr && result->ActiveInHierarchy() ? result : nullptr;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> all;
  for (const auto& r : roots_) CollectPreOrder(*r, all);
  std::vector<SceneObject*> out;
  for (SceneObject* o : all) {
    if (o->CompareTag(tag) && o->ActiveInHierarchy() && !o->IsDestroying()) out.push_back(o);
  }
  return out;
}

// ---------------------------------------------------------------------------------- frame

void Runtime::Step(double seconds) {
  // On a virtual clock time moves by the given seconds, or by one frame at the target rate (60 if
  // none is set). On another clock the argument has no effect and real time decides.
  if (VirtualClock* v = GetVirtualClock()) {
    const int rate = time_.targetFrameRate > 0 ? time_.targetFrameRate : 60;
    v->Advance(seconds > 0.0 ? seconds : 1.0 / rate);
  }
  Frame();
}

void Runtime::StepFrames(int frames, double secondsPerFrame) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(secondsPerFrame);
}

void Runtime::StepSeconds(double seconds, double secondsPerFrame) {
  // Counts game time, so at a time scale of 0.5 it takes about twice the frames. The tolerance
  // saves an extra frame when rounding leaves the sum at, say, 0.9999999 of 1 second. The guard
  // ends the loop if game time stands still, as at a time scale of 0.
  const double end = gameTime_ + seconds - kTimeEpsilon;
  int guard = 0;
  while (gameTime_ < end && !quitRequested_ && ++guard < 100000000) Step(secondsPerFrame);
}

void Runtime::Frame() {
  // The runtime running a frame is the current one for its duration (a tool may keep two
  // runtimes and step them in turn); afterwards the one that was current before is again.
  struct CurrentDuringFrame {
    Runtime* runtime;
    explicit CurrentDuringFrame(Runtime* now) : runtime(now) {
      AllRuntimes().running.push_back(now);
      AllRuntimes().Update();
    }
    // As a destructor this also runs when a handler throws, so the previous runtime becomes
    // current again.
    ~CurrentDuringFrame() {
      Runtimes& all = AllRuntimes();
      if (!all.running.empty() && all.running.back() == runtime) all.running.pop_back();
      all.Update();
      runtime->stage_ = FrameStage::Idle;
    }
    CurrentDuringFrame(const CurrentDuringFrame&) = delete;
    CurrentDuringFrame& operator=(const CurrentDuringFrame&) = delete;
  } current(this);

  // 1. Clocks.
  stage_ = FrameStage::Clocks;
  const double now = clock_->Now();
  // A clock that went backwards counts as no time passed.
  const double realDelta = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  ++time_.frameCount;
  realTime_ += realDelta;
  time_.realtimeSinceStartup = realTime_;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.unscaledTime = static_cast<float>(realTime_);
  // The cap applies before scaling and to game time only: after a long stall real time shows the
  // full gap while the game moves on by a limited amount.
  const double dt = std::min(realDelta, static_cast<double>(Time::kMaximumDeltaTime)) *
                    static_cast<double>(time_.timeScale);
  // Totals are kept as doubles, and the float fields are copied from them, so that small steps are
  // not lost in long runs.
  gameTime_ += dt;
  time_.deltaTime = static_cast<float>(dt);
  time_.time = static_cast<float>(gameTime_);

  // 2. First-frame calls.
  stage_ = FrameStage::FirstFrame;
  RunStarts();

  // 3. Physics steps.
  stage_ = FrameStage::PhysicsSteps;
  // Time short of a full step stays here for later frames.
  fixedAccumulator_ += dt;
  RunPhysicsSteps();

  // 4. Update.
  stage_ = FrameStage::Update;
  stages_.Run(ComponentStage::Update);

  // 5. Scheduled calls, then timed sequences.
  stage_ = FrameStage::SequencesAndCalls;
  scheduler_.RunDueCalls(gameTime_);
  scheduler_.RunDueSequences(SchedulerNow(), false);

  // 6. After-update systems, by place: tweens first, then what shows what they moved.
  stage_ = FrameStage::AfterUpdate;
  for (auto& [type, system] : systems_) system->AfterUpdate(time_.deltaTime);

  // 7. LateUpdate.
  stage_ = FrameStage::LateUpdate;
  stages_.Run(ComponentStage::LateUpdate);

  // 8. Rendering.
  stage_ = FrameStage::Render;
  for (auto& [type, system] : systems_) system->Render();

  // 9. End of frame.
  stage_ = FrameStage::EndOfFrame;
  // Destruction comes before a scene change, so objects already due are gone when the scene is
  // replaced.
  CompleteDestructions();
  PruneComponents();
  scenes_.EndOfFrame(*this);
}

Scheduler::Now Runtime::SchedulerNow() const {
  return {gameTime_, realTime_, time_.frameCount, physicsSteps_};
}

void Runtime::RunStarts() {
  std::vector<std::weak_ptr<Component>> pending;
  // Components enabled by a Start go into the fresh list and start in the next frame.
  pending.swap(pendingStart_);
  for (const auto& weak : pending) {
    auto c = weak.lock();
    // Disabling and enabling again before the first frame queues a component twice; started_ keeps
    // Start to one call.
    if (!c || c->destroyed_ || c->started_) continue;
    if (!c->enabledCalled_) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->Start();
    // Start may have disabled or destroyed its own component.
    if (c->enabledCalled_ && !c->destroyed_) stages_.Join(*c);
  }
}

void Runtime::RunPhysicsSteps() {
  const double step = Time::kFixedDeltaTime;
  int steps = 0;
  // If a step were 0.02 s, 0.05 s accumulated would run two steps and carry 0.01 s over.
  while (fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxPhysicsStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    ++physicsSteps_;
    time_.fixedTime += Time::kFixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    // Code called within the step reads the fixed step as deltaTime; the frame's own value is put
    // back afterwards.
    time_.deltaTime = Time::kFixedDeltaTime;
    time_.inFixedStep = true;
    stages_.Run(ComponentStage::FixedUpdate);
    for (auto& [type, system] : systems_) system->PhysicsStep(Time::kFixedDeltaTime);
    scheduler_.RunDueSequences(SchedulerNow(), true);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // After hitting the limit at most one step of backlog is kept, so that one slow frame doesn't
  // burden the frames after it.
  if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

// ---------------------------------------------------------------------------------- sequences

SequenceHandle Runtime::StartSequenceOn(Component& owner, TimedSequence sequence) {
  // A destroyed or inactive owner gets an empty handle, and the sequence is not started.
  if (owner.destroyed_ || !owner.object_->ActiveInHierarchy()) return {};
  return scheduler_.Start(owner, std::move(sequence));
}

void Runtime::AddScheduledCall(Component& owner, Component::MethodId id, std::function<void()> call,
                               float delay, float period) {
  // A negative delay counts as none, so the due time is not in the past.
  scheduler_.AddCall(owner, id, std::move(call), gameTime_ + std::max(0.f, delay),
                     period > 0.f ? static_cast<double>(period) : 0.0);
}

// ---------------------------------------------------------------------------------- destruction

void Runtime::CompleteDestructions() {
  if (!pendingComponentDestroy_.empty()) {
    std::vector<std::weak_ptr<Component>> list;
    // Component requests made by the callbacks below go into the fresh list and wait for the next
    // frame.
    list.swap(pendingComponentDestroy_);
    for (const auto& weak : list) {
      // This shared pointer keeps the component alive after its object lets go of it, until the
      // end of the iteration.
      auto c = weak.lock();
      if (!c || c->destroyed_) continue;
      DeactivateComponent(*c);
      scheduler_.Cancel(*c, nullptr);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      UnregisterComponent(*c);
      auto& owned = c->object_->components_;
      owned.erase(std::remove(owned.begin(), owned.end(), c), owned.end());
    }
  }
  // OnDestroy may request further destructions; those already due are handled in another round of
  // the same frame, up to 16 rounds. A round that destroys nothing means that what is left is due
  // later.
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    std::vector<std::weak_ptr<SceneObject>> list;
    list.swap(pendingDestroy_);
    bool any = false;
    for (const auto& weak : list) {
      auto object = weak.lock();
      if (!object || object->destroyed_) continue;
      if (object->destroyAt_ <= gameTime_ + kTimeEpsilon) {
        DestroyNow(*object);
        any = true;
      } else {
        pendingDestroy_.push_back(weak);
      }
    }
    if (!any) break;
  }
}

// Works in passes over the whole tree: flags first, then disabling, then OnDestroy, then the
// systems. So no OnDestroy in the tree runs before its components have been disabled, and a nested
// Destroy on these objects returns at once.
void Runtime::DestroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*> tree;
  CollectPreOrder(object, tree);
  for (SceneObject* o : tree) {
    o->destroying_ = true;
    o->destroyed_ = true;
  }
  for (SceneObject* o : tree) {
    for (const auto& c : o->components_) DeactivateComponent(*c);
  }
  for (SceneObject* o : tree) {
    for (const auto& c : o->components_) {
      scheduler_.Cancel(*c, nullptr);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      UnregisterComponent(*c);
    }
  }
  for (SceneObject* o : tree) {
    // Systems are told while the objects are still allocated and linked to their parents.
    for (auto& [type, system] : systems_) system->ObjectDestroyed(*o);
  }
  objectCount_ -= tree.size();
  // Detaching the top is enough, since it owns its children.
  DetachAndFree(object);
}

void Runtime::DetachAndFree(SceneObject& object) {
  // Holds the object while its list entry is erased, so that the parent links can still be
  // cleared; it may be freed on return.
  std::shared_ptr<SceneObject> keep = object.shared_from_this();
  auto& list = object.parent_ != nullptr ? object.parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  object.parent_ = nullptr;
  object.transform_.parent_ = nullptr;
}

void Runtime::PruneComponents() {
  if (!componentsDirty_) return;
  // The frame loops skip freed slots, so compacting can wait until they are a fair share of
  // the list: levels make and free short-lived objects (enter/exit pictures) nearly every frame.
  if (freedSlots_ * 4 < components_.size()) return;
  freedSlots_ = 0;
  componentsDirty_ = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c == nullptr) continue;
    // The index has to follow the move, or UnregisterComponent would empty another component's
    // slot. The order is kept.
    c->registryIndex_ = static_cast<std::uint32_t>(out);
    components_[out++] = c;
  }
  components_.resize(out);
}

// ---------------------------------------------------------------------------------- scenes

void Runtime::UnloadScene() {
  for (auto& [type, system] : systems_) system->SceneUnloading();
  // Copied for the same reason as in the destructor: destroying a root changes roots_.
  const auto roots = roots_;
  for (const auto& root : roots) {
    if (!root->persistent_) DestroyNow(*root);
  }
  PruneComponents();
  for (auto& [type, system] : systems_) system->SceneUnloaded();
}

void Runtime::BuildScene(const SceneDefinition& scene) {
  // The whole scene is made before the first Awake, so components can find each other whatever the
  // build order.
  BeginBuild();
  if (scene.build) scene.build(*this);
  EndBuild();
}
