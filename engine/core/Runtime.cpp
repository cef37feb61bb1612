#include "core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace {
Runtime* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxPhysicsStepsPerFrame = 16;
}  // namespace

namespace sequence_detail {
SequenceState& StateOf(std::coroutine_handle<TimedSequence::promise_type> h) {
  return *h.promise().state;
}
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
  lastClock_ = clock_->Now();
  previousCurrent_ = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  // Objects go first, with their disable and destroy callbacks, so that no handler is left on a
  // program-wide event; the systems they used go after them.
  for (auto& [type, system] : systems_) system->SceneUnloading();
  const auto roots = roots_;
  for (const auto& root : roots) DestroyNow(*root);
  roots_.clear();
  for (auto& state : sequences_) {
    if (state->handle) state->handle.destroy();
    state->handle = nullptr;
  }
  sequences_.clear();
  scheduled_.clear();
  while (!systems_.empty()) systems_.pop_back();
  if (g_current == this) g_current = previousCurrent_;
}

Runtime& Runtime::Current() {
  return *g_current;
}
bool Runtime::HasCurrent() {
  return g_current != nullptr;
}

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
    if (parent->destroying_) MarkDestroying(ref);
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

SceneObject& Runtime::Instantiate(const Template& tmpl, Vec2 position, float rotation,
                                  SceneObject* parent) {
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
  if (--buildDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingActivation_);
  for (Component* c : pending) {
    if (!c->destroyed_) ActivateComponent(*c);
  }
}

void Runtime::RegisterComponent(Component& component) {
  component.registryIndex_ = static_cast<std::uint32_t>(components_.size());
  component.sequence_ = nextSequence_++;
  components_.push_back(&component);
}

void Runtime::UnregisterComponent(Component& c) {
  components_[c.registryIndex_] = nullptr;
  LeaveStages(c);
  componentsDirty_ = true;
  ++freedSlots_;
}

void Runtime::JoinStages(Component& c) {
  for (int stage = 0; stage < 3; ++stage) {
    const auto bit = static_cast<std::uint8_t>(1u << stage);
    if ((c.stages_ & bit) == 0 || c.stageIndex_[stage] != Component::kNotListed ||
        (c.pendingStages_ & bit) != 0) {
      continue;
    }
    c.pendingStages_ |= bit;
    stagePending_[stage].push_back(&c);
  }
}

void Runtime::LeaveStages(Component& c) {
  for (int stage = 0; stage < 3; ++stage) {
    const auto bit = static_cast<std::uint8_t>(1u << stage);
    if (c.stageIndex_[stage] != Component::kNotListed) {
      stageLists_[stage][c.stageIndex_[stage]] = nullptr;
      c.stageIndex_[stage] = Component::kNotListed;
      ++stageHoles_[stage];
    }
    if ((c.pendingStages_ & bit) != 0) {
      c.pendingStages_ = static_cast<std::uint8_t>(c.pendingStages_ & ~bit);
      std::erase(stagePending_[stage], &c);
    }
  }
}

void Runtime::MergeStage(int stage) {
  auto& list = stageLists_[stage];
  auto& pending = stagePending_[stage];
  if (pending.empty() && stageHoles_[stage] * 4 < list.size() + 16) return;
  const auto bit = static_cast<std::uint8_t>(1u << stage);
  const auto bySequence = [](const Component* a, const Component* b) {
    return a->sequence_ < b->sequence_;
  };
  std::sort(pending.begin(), pending.end(), bySequence);
  std::vector<Component*> merged;
  merged.reserve(list.size() - stageHoles_[stage] + pending.size());
  std::size_t p = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    while (p < pending.size() && pending[p]->sequence_ < c->sequence_)
      merged.push_back(pending[p++]);
    merged.push_back(c);
  }
  while (p < pending.size()) merged.push_back(pending[p++]);
  for (std::size_t i = 0; i < merged.size(); ++i) {
    merged[i]->stageIndex_[stage] = static_cast<std::uint32_t>(i);
    merged[i]->pendingStages_ = static_cast<std::uint8_t>(merged[i]->pendingStages_ & ~bit);
  }
  pending.clear();
  list.swap(merged);
  stageHoles_[stage] = 0;
}

void Runtime::RunStage(int stage) {
  MergeStage(stage);
  auto& list = stageLists_[stage];
  // Components that join during the stage are visited from its next run on.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->enabledCalled_ || !c->started_) continue;
    switch (stage) {
      case 0:
        c->Update();
        break;
      case 1:
        c->LateUpdate();
        break;
      default:
        c->FixedUpdate();
        break;
    }
  }
}

void Runtime::ActivateComponent(Component& c) {
  if (c.destroyed_ || !c.object_->ActiveInHierarchy()) return;
  if (buildDepth_ > 0) {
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
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_) {
      pendingStart_.push_back(c.weak_from_this());
    } else if (c.enabledCalled_) {
      JoinStages(c);
    }
  }
}

void Runtime::DeactivateComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    LeaveStages(c);
    c.OnDisable();
  }
  StopSequencesOf(c);
}

void Runtime::MarkDestroying(SceneObject& object) {
  object.destroying_ = true;
  for (const auto& child : object.children_) MarkDestroying(*child);
}

void Runtime::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  const double at = gameTime_ + std::max(0.f, delay);
  if (object.destroyAt_ >= 0.0 && object.destroyAt_ <= at) return;  // already due sooner
  object.destroyAt_ = at;
  if (delay <= 0.f) MarkDestroying(object);
  pendingDestroy_.push_back(object.weak_from_this());
}

void Runtime::Destroy(Component& component) {
  pendingComponentDestroy_.push_back(component.weak_from_this());
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  root->persistent_ = true;
}

namespace {
void CollectPreOrder(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.Children()) CollectPreOrder(*child, out);
}

const SceneObject* FindActiveByName(const std::vector<std::shared_ptr<SceneObject>>& list,
                                    std::string_view name) {
  for (const auto& o : list) {
    if (!o->ActiveSelf() || o->IsDestroying()) continue;
    if (o->Name() == name) return o.get();
    if (const SceneObject* found = FindActiveByName(o->Children(), name)) return found;
  }
  return nullptr;
}
}  // namespace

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
  const double end = gameTime_ + seconds - kTimeEpsilon;
  int guard = 0;
  while (gameTime_ < end && !quitRequested_ && ++guard < 100000000) Step(secondsPerFrame);
}

void Runtime::Frame() {
  // The runtime running a frame is the current one for its duration (a tool may keep two
  // runtimes and step them in turn); afterwards the one that was current before is again.
  struct CurrentDuringFrame {
    Runtime* previous;
    explicit CurrentDuringFrame(Runtime* now) : previous(g_current) { g_current = now; }
    ~CurrentDuringFrame() { g_current = previous; }
    CurrentDuringFrame(const CurrentDuringFrame&) = delete;
    CurrentDuringFrame& operator=(const CurrentDuringFrame&) = delete;
  } current(this);

  // 1. Clocks.
  const double now = clock_->Now();
  const double realDelta = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  ++time_.frameCount;
  realTime_ += realDelta;
  time_.realtimeSinceStartup = realTime_;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.unscaledTime = static_cast<float>(realTime_);
  const double dt = std::min(realDelta, static_cast<double>(Time::kMaximumDeltaTime)) *
                    static_cast<double>(time_.timeScale);
  gameTime_ += dt;
  time_.deltaTime = static_cast<float>(dt);
  time_.time = static_cast<float>(gameTime_);

  // 2. First-frame calls.
  RunStarts();

  // 3. Physics steps.
  fixedAccumulator_ += dt;
  RunPhysicsSteps();

  // 4. Update.
  RunStage(0);

  // 5. Scheduled calls, then timed sequences.
  RunScheduledCalls();
  RunSequences(false);

  // 6. Tweens and other after-update systems.
  for (auto& [type, system] : systems_) system->AfterUpdate(time_.deltaTime);

  // 7. LateUpdate.
  RunStage(1);

  // 8. Rendering.
  for (auto& [type, system] : systems_) system->Render();

  // 9. End of frame.
  CompleteDestructions();
  PruneComponents();
  AdvancePendingLoad();
  if (requestedScene_ >= 0) ActivateScene();
}

void Runtime::RunStarts() {
  std::vector<std::weak_ptr<Component>> pending;
  pending.swap(pendingStart_);
  for (const auto& weak : pending) {
    auto c = weak.lock();
    if (!c || c->destroyed_ || c->started_) continue;
    if (!c->enabledCalled_) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->Start();
    if (c->enabledCalled_ && !c->destroyed_) JoinStages(*c);
  }
}

void Runtime::RunPhysicsSteps() {
  const double step = Time::kFixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxPhysicsStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    ++physicsSteps_;
    time_.fixedTime += Time::kFixedDeltaTime;
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = Time::kFixedDeltaTime;
    time_.inFixedStep = true;
    RunStage(2);
    for (auto& [type, system] : systems_) system->PhysicsStep(Time::kFixedDeltaTime);
    RunSequences(true);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

// ---------------------------------------------------------------------------------- sequences

SequenceHandle Runtime::StartSequenceOn(Component& owner, TimedSequence sequence) {
  if (owner.destroyed_ || !owner.object_->ActiveInHierarchy()) return {};
  auto state = std::make_shared<SequenceState>();
  auto handle = sequence.Release();
  handle.promise().state = state.get();
  state->handle = handle;
  state->owner = &owner;
  ++owner.sequenceCount_;
  sequences_.push_back(state);
  SequenceHandle result{state};
  Resume(state);
  return result;
}

void Runtime::Resume(const std::shared_ptr<SequenceState>& state) {
  state->running = true;
  state->wait = SequenceWait::None;
  state->handle.resume();
  state->running = false;
  if (state->handle.done() || state->stopped) {
    if (!state->stopped) {
      state->finished = true;
      --state->owner->sequenceCount_;
    }
    state->handle.destroy();
    state->handle = nullptr;
  }
}

void Runtime::StopSequence(const SequenceHandle& handle) {
  auto state = handle.State().lock();
  if (!state || state->finished || state->stopped) return;
  state->stopped = true;
  --state->owner->sequenceCount_;
  if (!state->running && state->handle) {
    state->handle.destroy();
    state->handle = nullptr;
  }
}

void Runtime::StopSequencesOf(const Component& owner) {
  if (owner.sequenceCount_ == 0) return;
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    auto state = sequences_[i];
    if (state->owner == &owner) StopSequence(SequenceHandle{state});
  }
}

int Runtime::SequenceCountOf(const Component& owner) const {
  return owner.sequenceCount_;
}

void Runtime::RunSequences(bool physicsStage) {
  const long frame = time_.frameCount;
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<SequenceState> state = sequences_[i];
    if (!state->handle || state->running || state->finished || state->stopped) continue;
    bool due = false;
    switch (state->wait) {
      case SequenceWait::NextPhysicsStep:
        due = physicsStage && state->physicsStepSuspended < physicsSteps_;
        break;
      case SequenceWait::GameTime:
        due = !physicsStage && state->frameSuspended < frame &&
              gameTime_ + kTimeEpsilon >= state->wakeAt;
        break;
      case SequenceWait::RealTime:
        due = !physicsStage && state->frameSuspended < frame &&
              realTime_ + kTimeEpsilon >= state->wakeAt;
        break;
      case SequenceWait::NextFrame:
        due = !physicsStage && state->frameSuspended < frame;
        break;
      case SequenceWait::OtherSequence: {
        auto other = state->awaited.lock();
        due = !physicsStage && (!other || other->finished || other->stopped);
        break;
      }
      case SequenceWait::None:
        break;
    }
    if (due) Resume(state);
  }
  if (!physicsStage) {
    std::erase_if(sequences_, [](const auto& s) { return !s->handle; });
  }
}

// ---------------------------------------------------------------------------------- schedules

void Runtime::AddScheduledCall(Component& owner, Component::MethodId id, std::function<void()> call,
                               float delay, float period) {
  ScheduledEntry entry{&owner,
                       id,
                       std::move(call),
                       gameTime_ + std::max(0.f, delay),
                       period > 0.f ? static_cast<double>(period) : 0.0,
                       scheduleOrder_++};
  scheduled_.push_back(std::move(entry));
  ++owner.scheduleCount_;
}

void Runtime::CancelScheduledCall(const Component& owner, const Component::MethodId* id) {
  if (owner.scheduleCount_ == 0) return;
  for (auto& e : scheduled_) {
    if (!e.cancelled && e.owner == &owner && (id == nullptr || e.id == *id)) {
      e.cancelled = true;
      --e.owner->scheduleCount_;
    }
  }
}

bool Runtime::HasScheduledCall(const Component& owner, const Component::MethodId& id) const {
  if (owner.scheduleCount_ == 0) return false;
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const ScheduledEntry& e) {
    return !e.cancelled && e.owner == &owner && e.id == id;
  });
}

void Runtime::RunScheduledCalls() {
  // Due calls run in the order of their due time, ties in the order they were scheduled; a
  // repeating call whose period is shorter than the frame catches up within the frame.
  for (int round = 0; round < 64; ++round) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
      const auto& e = scheduled_[i];
      if (!e.cancelled && gameTime_ + kTimeEpsilon >= e.due) due.push_back(i);
    }
    if (due.empty()) break;
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
      const auto& ea = scheduled_[a];
      const auto& eb = scheduled_[b];
      return ea.due != eb.due ? ea.due < eb.due : ea.order < eb.order;
    });
    for (std::size_t index : due) {
      if (scheduled_[index].cancelled) continue;
      std::function<void()> call = scheduled_[index].call;
      if (scheduled_[index].period > 0.0) {
        scheduled_[index].due += scheduled_[index].period;
      } else {
        scheduled_[index].cancelled = true;
        --scheduled_[index].owner->scheduleCount_;
      }
      call();
    }
  }
  std::erase_if(scheduled_, [](const ScheduledEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------------------------- destruction

void Runtime::CompleteDestructions() {
  if (!pendingComponentDestroy_.empty()) {
    std::vector<std::weak_ptr<Component>> list;
    list.swap(pendingComponentDestroy_);
    for (const auto& weak : list) {
      auto c = weak.lock();
      if (!c || c->destroyed_) continue;
      DeactivateComponent(*c);
      CancelScheduledCall(*c, nullptr);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      UnregisterComponent(*c);
      auto& owned = c->object_->components_;
      owned.erase(std::remove(owned.begin(), owned.end(), c), owned.end());
    }
  }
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
      CancelScheduledCall(*c, nullptr);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      UnregisterComponent(*c);
    }
  }
  for (SceneObject* o : tree) {
    for (auto& [type, system] : systems_) system->ObjectDestroyed(*o);
  }
  objectCount_ -= tree.size();
  DetachAndFree(object);
}

void Runtime::DetachAndFree(SceneObject& object) {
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
    c->registryIndex_ = static_cast<std::uint32_t>(out);
    components_[out++] = c;
  }
  components_.resize(out);
}

// ---------------------------------------------------------------------------------- scenes

void Runtime::LoadScene(int buildIndex) {
  if (scenes_.At(buildIndex) == nullptr) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  requestedScene_ = buildIndex;
}

void Runtime::LoadScene(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"" + name + "\"");
    return;
  }
  requestedScene_ = index;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  const SceneDefinition* def = scenes_.At(buildIndex);
  if (def == nullptr) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return op;
  }
  pendingLoad_ = op;
  pendingPrepare_ = def->prepare ? def->prepare() : std::function<float()>{};
  return op;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) {
    Log::Error("no scene named \"" + name + "\"");
    auto op = std::make_shared<AsyncOperation>();
    return op;
  }
  return LoadSceneAsync(index);
}

std::string Runtime::ActiveSceneName() const {
  const SceneDefinition* def = scenes_.At(activeScene_);
  return def != nullptr ? def->name : std::string{};
}

void Runtime::AdvancePendingLoad() {
  if (!pendingLoad_ || requestedScene_ >= 0) return;
  float prepared = 1.f;
  if (pendingPrepare_) prepared = std::clamp(pendingPrepare_(), 0.f, 1.f);
  pendingLoad_->progress = 0.9f * prepared;
  if (prepared >= 1.f && pendingLoad_->allowSceneActivation) {
    requestedScene_ = pendingLoad_->buildIndex;
  }
}

void Runtime::ActivateScene() {
  const int index = requestedScene_;
  requestedScene_ = -1;
  const SceneDefinition* def = scenes_.At(index);
  if (def == nullptr) return;
  std::shared_ptr<AsyncOperation> op;
  if (pendingLoad_ && pendingLoad_->buildIndex == index) {
    op = pendingLoad_;
    pendingLoad_.reset();
    pendingPrepare_ = nullptr;
  }

  for (auto& [type, system] : systems_) system->SceneUnloading();
  const auto roots = roots_;
  for (const auto& root : roots) {
    if (!root->persistent_) DestroyNow(*root);
  }
  PruneComponents();
  for (auto& [type, system] : systems_) system->SceneUnloaded();

  activeScene_ = index;
  BeginBuild();
  if (def->build) def->build(*this);
  EndBuild();
  if (op) {
    op->progress = 1.f;
    op->isDone = true;
  }
}
