#include "render/AnimationController.h"

int AnimationController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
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
  controller->transitions.push_back({"Stand", "Walk", "Speed", threshold, true});
  controller->transitions.push_back({"Walk", "Stand", "Speed", threshold, false});
  return controller;
}
