#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "render/AnimationController.h"

class SpriteRenderer;

// Plays an AnimationController on the SpriteRenderer of its object (or, failing that, the first
// one among its children): float parameters ("Speed") set by the game choose the state through the
// controller's transitions, and the state's frames are shown in turn in game time.
//
// Runs after the frame's updates (LateUpdate), so a parameter set during Update or a physics step
// takes effect in the same frame. A state change restarts the new state at its first frame.
// The sprite is written when the frame to show changes (and by Play, Start and a change of
// controller), not on every frame: a sprite renderer put in place of the one it drew on is drawn
// on from the next change.
class Animator final : public Component {
  // What the frame's rule test and the physics steps' parameter feed read comes first, in one or
  // two cache lines: parameter values by this animator's own numbers (first use first; the first
  // few live here), the parameter number of each rule's parameter for the controller bound last,
  // and the state shown.
  static constexpr std::size_t kInlineParameters = 4;
  std::array<float, kInlineParameters> values_{};
  std::array<int, kInlineParameters> ruleParameters_{};
  int state_ = 0;
  int frame_ = 0;
  float stateTime_ = 0.f;
  // The frame last given to the sprite: a frame that stays the same is not written again.
  int shownState_ = -1;
  int shownFrame_ = -1;
  int parameterCount_ = 0;

 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimationController> c) : controller(std::move(c)) {}

  std::shared_ptr<const AnimationController> controller;
  float playbackSpeed = 1.f;

  void SetFloat(std::string_view name, float value);
  // 0 for a parameter never set.
  [[nodiscard]] float GetFloat(std::string_view name) const;
  // A parameter's number in this animator, for setting it every step without looking its name
  // up; it stays the same for the animator's life, whatever controller it plays.
  [[nodiscard]] int ParameterIndex(std::string_view name);
  void SetFloat(int parameterIndex, float value);

  // Jumps to a state by name (from its first frame); false when the controller has no such state.
  bool Play(std::string_view state);
  [[nodiscard]] std::string_view CurrentState() const;
  [[nodiscard]] int CurrentFrame() const { return frame_; }

  // Applies the transitions, advances `deltaTime` seconds and shows the current frame.
  void Advance(float deltaTime);

  void Start() override;
  void LateUpdate() override;

 private:
  void Bind();
  [[nodiscard]] int FindIndex(std::string_view name) const;
  [[nodiscard]] float ValueAt(int index) const;
  void ApplyTransitions();
  void ShowFrame(bool always);
  [[nodiscard]] SpriteRenderer* Target();

  std::shared_ptr<const AnimationController> bound_;
  std::vector<int> moreRuleParameters_;
  std::vector<std::string> names_;
  std::vector<float> moreValues_;
  Ref<SpriteRenderer> target_;
};
