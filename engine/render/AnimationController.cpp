/*
 * Turns transitions written with names into rules that use indices, and builds a two-state walking
 * controller. Rules compiles on its first call and keeps the result, so later changes to states or
 * transitions do not reach it; FindParameter calls it and triggers the same compilation.
 */
#include "render/AnimationController.h"

#include <algorithm>

int AnimationController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationController::Compiled& AnimationController::Rules() const {
  if (compiled_) return *compiled_;
  auto compiled = std::make_shared<Compiled>();
  for (const AnimationTransition& t : transitions) {
    Rule rule;
    rule.from = t.from.empty() ? -1 : FindState(t.from);
    // A rule from a state that does not exist can never apply.
    if (!t.from.empty() && rule.from < 0)
      rule.to = -1;
    else
      rule.to = FindState(t.to);
    auto& names = compiled->parameters;
    auto it = std::find(names.begin(), names.end(), t.parameter);
    // Taken before the push_back, which may invalidate the iterator. For a new name the distance
    // equals the current size, the very slot the name is about to fill.
    rule.parameter = static_cast<int>(it - names.begin());
    if (it == names.end()) names.push_back(t.parameter);
    rule.threshold = t.threshold;
    rule.above = t.above;
    compiled->rules.push_back(rule);
  }
  compiled_ = std::move(compiled);
  return *compiled_;
}

int AnimationController::FindParameter(std::string_view name) const {
  const auto& names = Rules().parameters;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<AnimationController> AnimationController::WalkCycle(std::vector<Sprite> standFrames,
                                                                    std::vector<Sprite> walkFrames,
                                                                    float walkFrameRate,
                                                                    float threshold) {
  auto controller = std::make_shared<AnimationController>();
  controller->states.push_back({"Stand", std::move(standFrames), 1.f, true});
  controller->states.push_back({"Walk", std::move(walkFrames), walkFrameRate, true});
  // The two rules share one threshold and complement each other: at 0.01 a speed of 0.02 walks,
  // while exactly 0.01 stands.
  controller->transitions.push_back({"Stand", "Walk", "Speed", threshold, true});
  controller->transitions.push_back({"Walk", "Stand", "Speed", threshold, false});
  return controller;
}
