/*
 * Picks animation states from float parameters and writes their frames to a sprite renderer.
 * LateUpdate hands the frame's time to Advance, which binds the controller, takes at most one
 * transition, moves the state's time on and lets ShowFrame write the sprite. Parameter numbers
 * belong to the animator and outlast a controller; Bind maps the controller's own numbers to them,
 * so it must run before ApplyTransitions.
 */
#include "render/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime.h"
#include "render/SpriteRenderer.h"

int Animator::FindIndex(std::string_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::ParameterIndex(std::string_view name) {
  const int found = FindIndex(name);
  if (found >= 0) return found;
  names_.emplace_back(name);
  // Keeps moreValues_ exactly kInlineParameters shorter than names_: the fifth name gets number 4
  // and its value sits in moreValues_[0].
  if (names_.size() > kInlineParameters) moreValues_.push_back(0.f);
  parameterCount_ = static_cast<int>(names_.size());
  return parameterCount_ - 1;
}

float Animator::ValueAt(int index) const {
  const auto i = static_cast<std::size_t>(index);
  if (i < kInlineParameters) return values_[i];
  return i - kInlineParameters < moreValues_.size() ? moreValues_[i - kInlineParameters] : 0.f;
}

void Animator::SetFloat(int parameterIndex, float value) {
  if (parameterIndex < 0 || parameterIndex >= parameterCount_) return;
  const auto i = static_cast<std::size_t>(parameterIndex);
  if (i < kInlineParameters) {
    values_[i] = value;
  } else {
    moreValues_[i - kInlineParameters] = value;
  }
}

void Animator::SetFloat(std::string_view name, float value) {
  // An unknown name is registered here, so a value set before any controller is bound is found
  // when Bind looks up the same name.
  SetFloat(ParameterIndex(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  const int index = FindIndex(name);
  return index < 0 ? 0.f : ValueAt(index);
}

void Animator::Bind() {
  // bound_ shares ownership, so the old controller's address cannot be reused by a new one and
  // mistaken for it.
  if (bound_ == controller) return;
  bound_ = controller;
  shownState_ = -1;  // the same state and frame numbers show other sprites now
  moreRuleParameters_.clear();
  if (!bound_) return;
  const auto& names = bound_->Rules().parameters;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int index = ParameterIndex(names[i]);
    if (i < kInlineParameters) {
      ruleParameters_[i] = index;
    } else {
      moreRuleParameters_.push_back(index);
    }
  }
}

bool Animator::Play(std::string_view state) {
  if (!controller) return false;
  const int index = controller->FindState(state);
  if (index < 0) return false;
  state_ = index;
  frame_ = 0;
  stateTime_ = 0.f;
  ShowFrame(true);
  return true;
}

std::string_view Animator::CurrentState() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return {};
  return controller->states[static_cast<std::size_t>(state_)].name;
}

void Animator::ApplyTransitions() {
  // Rules are tested in the order of the transitions, and the first that holds wins.
  for (const AnimationController::Rule& rule : bound_->Rules().rules) {
    // Without the second test, a rule from any state would restart its own target every frame for
    // as long as it holds.
    if (rule.to < 0 || rule.to == state_) continue;
    if (rule.from >= 0 && rule.from != state_) continue;
    const auto p = static_cast<std::size_t>(rule.parameter);
    const float value = ValueAt(p < kInlineParameters ? ruleParameters_[p]
                                                      : moreRuleParameters_[p - kInlineParameters]);
    const bool holds = rule.above ? value > rule.threshold : value <= rule.threshold;
    if (!holds) continue;
    state_ = rule.to;
    frame_ = 0;
    stateTime_ = 0.f;
    return;  // one change per frame, so two opposite rules cannot flicker within it
  }
}

void Animator::Advance(float deltaTime) {
  if (!controller || controller->states.empty()) return;
  // A controller swapped in may have fewer states than the last one; playback then falls back to
  // its first.
  if (state_ >= static_cast<int>(controller->states.size())) state_ = 0;
  Bind();
  ApplyTransitions();
  const AnimationState& state = controller->states[static_cast<std::size_t>(state_)];
  // A negative speed holds the animation still, which also keeps the frame number below from going
  // negative.
  stateTime_ += std::max(0.f, deltaTime * playbackSpeed);
  const int count = static_cast<int>(state.frames.size());
  if (count > 0) {
    // At 8 frames per second, 0.4 seconds give 3.2, so raw is 3. With three frames a looping state
    // shows frame 0 and any other holds frame 2.
    const int raw = static_cast<int>(std::floor(stateTime_ * std::max(0.f, state.frameRate)));
    frame_ = state.loop ? raw % count : std::min(raw, count - 1);
  }
  ShowFrame(false);
}

SpriteRenderer* Animator::Target() {
  if (SpriteRenderer* cached = target_.Get()) return cached;
  // The object's own renderer comes first, then its children's; the find is kept in target_ to
  // spare the search next time.
  SpriteRenderer* found = Object().Get<SpriteRenderer>();
  if (found == nullptr) found = Object().GetInChildren<SpriteRenderer>(true);
  if (found != nullptr) target_ = found->HandleAs<SpriteRenderer>();
  return found;
}

void Animator::ShowFrame(bool always) {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return;
  if (!always && state_ == shownState_ && frame_ == shownFrame_) return;
  const AnimationState& state = controller->states[static_cast<std::size_t>(state_)];
  if (state.frames.empty()) return;
  SpriteRenderer* target = Target();
  if (target == nullptr) return;
  const Sprite& frame = state.frames[static_cast<std::size_t>(frame_)];
  if (target->sprite != frame) target->sprite = frame;
  // Recorded only after a renderer was found, so while there is none, later calls keep trying the
  // same frame.
  shownState_ = state_;
  shownFrame_ = frame_;
}

void Animator::Start() {
  ShowFrame(true);
}

void Animator::LateUpdate() {
  Advance(GetRuntime().GetTime().deltaTime);
}
