#pragma once

#include <memory>

#include "tween/TweenHandle.h"

// A handle to one running tween or shake (see TweenHandle for the controls and Tweens.h for how
// tweens are made). A default-made handle names no tween and is simply ended.
class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  // Engine use: a handle to a tween already started on its system.
  explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};
