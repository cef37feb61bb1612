#include "render/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime.h"
#include "render/SpriteRenderer.h"

void Animator::SetFloat(std::string_view name, float value) {
  for (auto& [key, v] : parameters_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  parameters_.emplace_back(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  for (const auto& [key, v] : parameters_) {
    if (key == name) return v;
  }
  return 0.f;
}

bool Animator::Play(std::string_view state) {
  if (!controller) return false;
  const int index = controller->FindState(state);
  if (index < 0) return false;
  state_ = index;
  frame_ = 0;
  stateTime_ = 0.f;
  ShowFrame();
  return true;
}

std::string_view Animator::CurrentState() const {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return {};
  return controller->states[static_cast<std::size_t>(state_)].name;
}

void Animator::ApplyTransitions() {
  const std::string_view current = CurrentState();
  for (const AnimationTransition& t : controller->transitions) {
    if (!t.from.empty() && t.from != current) continue;
    if (t.to == current) continue;
    const float value = GetFloat(t.parameter);
    const bool holds = t.above ? value > t.threshold : value <= t.threshold;
    if (!holds) continue;
    const int next = controller->FindState(t.to);
    if (next < 0) continue;
    state_ = next;
    frame_ = 0;
    stateTime_ = 0.f;
    return;  // one change per frame, so two opposite rules cannot flicker within it
  }
}

void Animator::Advance(float deltaTime) {
  if (!controller || controller->states.empty()) return;
  if (state_ >= static_cast<int>(controller->states.size())) state_ = 0;
  ApplyTransitions();
  const AnimationState& state = controller->states[static_cast<std::size_t>(state_)];
  stateTime_ += std::max(0.f, deltaTime * playbackSpeed);
  const int count = static_cast<int>(state.frames.size());
  if (count > 0) {
    const int raw = static_cast<int>(std::floor(stateTime_ * std::max(0.f, state.frameRate)));
    frame_ = state.loop ? raw % count : std::min(raw, count - 1);
  }
  ShowFrame();
}

SpriteRenderer* Animator::Target() {
  if (SpriteRenderer* cached = target_.Get()) return cached;
  SpriteRenderer* found = Object().Get<SpriteRenderer>();
  if (found == nullptr) found = Object().GetInChildren<SpriteRenderer>(true);
  if (found != nullptr) target_ = found->HandleAs<SpriteRenderer>();
  return found;
}

void Animator::ShowFrame() {
  if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return;
  const AnimationState& state = controller->states[static_cast<std::size_t>(state_)];
  if (state.frames.empty()) return;
  SpriteRenderer* target = Target();
  if (target == nullptr) return;
  const Sprite& frame = state.frames[static_cast<std::size_t>(frame_)];
  if (target->sprite != frame) target->sprite = frame;
}

void Animator::Start() {
  ShowFrame();
}

void Animator::LateUpdate() {
  Advance(GetRuntime().GetTime().deltaTime);
}
