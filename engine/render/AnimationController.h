#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Sprite.h"

// One state of an animation: a list of sprite frames shown at `frameRate` frames per second.
struct AnimationState {
  std::string name;
  std::vector<Sprite> frames;
  float frameRate = 8.f;
  bool loop = true;  // otherwise it holds its last frame
};

// Moves from state `from` (empty: from any state) to `to` while the float parameter `parameter`
// is above `threshold` (or, with `above` false, at or below it).
struct AnimationTransition {
  std::string from;
  std::string to;
  std::string parameter;
  float threshold = 0.f;
  bool above = true;
};

// The shared definition of an animation (states and the rules between them), used by every
// Animator that plays it: a crowd of thousands shares one controller per look.
class AnimationController {
 public:
  std::vector<AnimationState> states;  // the first one is where every Animator starts
  std::vector<AnimationTransition> transitions;

  [[nodiscard]] int FindState(std::string_view name) const;

  // The transitions with states and parameters as indices, for the animators to test every
  // frame without comparing names. Made on first use: set the states and transitions up before
  // an animator plays the controller.
  struct Rule {
    int from = -1;  // -1: from any state
    int to = -1;    // -1: no such state, never taken
    int parameter = 0;
    float threshold = 0.f;
    bool above = true;
  };
  struct Compiled {
    std::vector<std::string> parameters;  // every parameter a transition reads, first use first
    std::vector<Rule> rules;              // one per transition, same order
  };
  [[nodiscard]] const Compiled& Rules() const;
  // Index in Rules().parameters, or -1.
  [[nodiscard]] int FindParameter(std::string_view name) const;

  // The walking look every person of the city uses: "Walk" while "Speed" is above `threshold`,
  // "Stand" otherwise.
  static std::shared_ptr<AnimationController> WalkCycle(std::vector<Sprite> standFrames,
                                                        std::vector<Sprite> walkFrames,
                                                        float walkFrameRate = 8.f,
                                                        float threshold = 0.01f);

 private:
  mutable std::shared_ptr<const Compiled> compiled_;
};
