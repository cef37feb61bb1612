#include "render/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Runtime.h"
#include "render/SpriteRenderer.h"

void Animator::Bind() {
  if (bound_ == controller) return;
  // Carry every value over to the new controller's layout, by name.
  std::vector<NamedValue> all = std::move(otherValues_);
  otherValues_.clear();
  if (bound_) {
    const auto& names = bound_->Rules().parameters;
    // Parameters past the inline ones already live in `otherValues_`.
    for (std::size_t i = 0; i < names.size() && i < kInlineParameters; ++i) {
      all.push_back({names[i], ruleValues_[i]});
    }
  }
  bound_ = controller;
  ruleValues_.fill(0.f);
  for (NamedValue& v : all) {
    if (float* slot = Slot(v.name)) {
      *slot = v.value;
    } else {
      otherValues_.push_back(std::move(v));
    }
  }
}

float* Animator::Slot(std::string_view name) {
  return const_cast<float*>(std::as_const(*this).Slot(name));
}

const float* Animator::Slot(std::string_view name) const {
  if (bound_) {
    const int index = bound_->FindParameter(name);
    if (index >= 0 && static_cast<std::size_t>(index) < kInlineParameters) {
      return &ruleValues_[static_cast<std::size_t>(index)];
    }
  }
  for (const NamedValue& v : otherValues_) {
    if (v.name == name) return &v.value;
  }
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  Bind();
  if (float* slot = Slot(name)) {
    *slot = value;
    return;
  }
  otherValues_.push_back({std::string(name), value});
}

float Animator::GetFloat(std::string_view name) const {
  // Before a new controller is bound, the values are still laid out for the old one, and
  // `Slot` reads them that way.
  const float* slot = Slot(name);
  return slot != nullptr ? *slot : 0.f;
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
  const auto& compiled = bound_->Rules();
  for (const AnimationController::Rule& rule : compiled.rules) {
    if (rule.to < 0 || rule.to == state_) continue;
    if (rule.from >= 0 && rule.from != state_) continue;
    const auto p = static_cast<std::size_t>(rule.parameter);
    const float value = p < kInlineParameters ? ruleValues_[p] : GetFloat(compiled.parameters[p]);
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
  if (state_ >= static_cast<int>(controller->states.size())) state_ = 0;
  Bind();
  ApplyTransitions();
  const AnimationState& state = controller->states[static_cast<std::size_t>(state_)];
  stateTime_ += std::max(0.f, deltaTime * playbackSpeed);
  const int count = static_cast<int>(state.frames.size());
  if (count > 0) {
    const int raw = static_cast<int>(std::floor(stateTime_ * std::max(0.f, state.frameRate)));
    frame_ = state.loop ? raw % count : std::min(raw, count - 1);
  }
  ShowFrame(false);
}

SpriteRenderer* Animator::Target() {
  if (SpriteRenderer* cached = target_.Get()) return cached;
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
  shownState_ = state_;
  shownFrame_ = frame_;
}

void Animator::Start() {
  ShowFrame(true);
}

void Animator::LateUpdate() {
  Advance(GetRuntime().GetTime().deltaTime);
}
