/*
 * Ties a scene object to one walker in the crowd. Enabling joins the crowd and disabling leaves
 * it; in between, setters store their value here and pass it on while joined, so a later Join can
 * hand it over again. In Update the object's transform goes into the crowd if it was moved, the
 * crowd walks if it has not yet this frame, and the new position comes back out.
 */
#include "nav/PathAgent.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "nav/NavigationSystem.h"

NavigationSystem* PathAgent::System() const {
  // Asked on every physics step: the lookup, once per agent, stays out of this path.
  if (system_ == nullptr) [[unlikely]]
    system_ = FindSystem();
  return system_;
}

NavigationSystem* PathAgent::FindSystem() const {
  return &GetRuntime().GetOrAddSystem<NavigationSystem>();
}

void PathAgent::Join() {
  if (joined_) return;
  CrowdSystem& crowd = System()->Crowd();
  CrowdAgentDef def;
  def.position = GetTransform().Position();
  def.radius = radius_;
  def.maxSpeed = maxSpeed_;
  agent_ = crowd.Add(def);
  joined_ = true;
  if (hasDestination_) crowd.SetDestination(agent_, destination_);
  lastWritten_ = crowd.Position(agent_);
  // The crowd may place the walker elsewhere than asked, so the object takes over the position it
  // reports.
  GetTransform().SetPosition(lastWritten_);
  velocityVersion_ = kStale;
}

void PathAgent::Leave() {
  if (!joined_) return;
  joined_ = false;
  velocityVersion_ = kStale;
  NavigationSystem* system = System();
  // Crowd() would build a default area just to remove an agent from it, hence the check first.
  if (system->HasArea()) system->Crowd().Remove(agent_);
  agent_ = {};
}

void PathAgent::OnEnable() {
  Join();
}
void PathAgent::OnDisable() {
  Leave();
}

void PathAgent::SetDestination(Vec2 point) {
  destination_ = point;
  hasDestination_ = true;
  if (joined_) System()->Crowd().SetDestination(agent_, point);
  velocityVersion_ = kStale;
}

void PathAgent::ClearDestination() {
  hasDestination_ = false;
  if (joined_) System()->Crowd().ClearDestination(agent_);
  velocityVersion_ = kStale;
}

bool PathAgent::HasArrived() const {
  return joined_ && System()->Crowd().HasArrived(agent_);
}

void PathAgent::SetMaxSpeed(float speed) {
  maxSpeed_ = speed;
  if (joined_) System()->Crowd().SetMaxSpeed(agent_, speed);
  velocityVersion_ = kStale;
}

Vec2 PathAgent::Velocity() const {
  if (!joined_) return {};
  NavigationSystem* system = System();
  // The crowd is read again only after its version has moved on or a setter has marked the copy
  // stale.
  if (velocityVersion_ != system->CrowdVersion()) {
    velocity_ = system->Crowd().Velocity(agent_);
    velocityVersion_ = system->CrowdVersion();
  }
  return velocity_;
}

void PathAgent::Update() {
  NavigationSystem* system = System();
  CrowdSystem& crowd = system->Crowd();
  if (!joined_ || !crowd.IsValid(agent_)) {
    // Join returns at once while joined_ is set, so a handle the crowd no longer knows must clear
    // it first.
    joined_ = false;
    Join();
  }
  // Placed by hand since the last frame: the walker follows its object there.
  const Vec2 placed = GetTransform().Position();
  if (!(placed == lastWritten_)) crowd.SetPosition(agent_, placed);

  const long frame = GetRuntime().GetTime().frameCount;
  if (system->LastWalkedFrame() != frame) {
    system->MarkWalked(frame);
    system->Walk(GetRuntime().GetTime().deltaTime);
  }
  lastWritten_ = crowd.Position(agent_);
  GetTransform().SetPosition(lastWritten_);
  velocity_ = crowd.Velocity(agent_);
  velocityVersion_ = system->CrowdVersion();
}
