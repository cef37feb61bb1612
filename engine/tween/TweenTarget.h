#pragma once

#include <cstddef>
#include <memory>

#include "core/Ref.h"

class Component;
class SceneObject;
class Transform;

// What a tween animates, for two purposes: the tween ends quietly once its target is gone (so a
// setter never writes into a destroyed object), and all tweens of one target can be completed or
// killed together. Any object held by a shared pointer can be a target; identity is the owning
// object, so a scene object and each of its components are distinct targets.
class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}  // NOLINT: "no target" reads naturally as nullptr
  template <class T>
  TweenTarget(const Ref<T>& ref) : weak_(ref.Weak()), set_(true) {}  // NOLINT: implicit by design
  template <class T>
  TweenTarget(const std::weak_ptr<T>& weak) : weak_(weak), set_(true) {}  // NOLINT
  template <class T>
  TweenTarget(const std::shared_ptr<T>& shared) : weak_(shared), set_(true) {}  // NOLINT
  TweenTarget(SceneObject& object);                                             // NOLINT
  // A transform stands for its scene object.
  TweenTarget(Transform& transform);  // NOLINT
  TweenTarget(Component& component);  // NOLINT

  // False for "no target".
  [[nodiscard]] bool IsSet() const { return set_; }
  // A target that was set and has since been destroyed is not alive; no target always is.
  [[nodiscard]] bool Alive() const { return !set_ || !weak_.expired(); }
  [[nodiscard]] bool SameAs(const TweenTarget& other) const {
    return set_ && other.set_ && !weak_.owner_before(other.weak_) &&
           !other.weak_.owner_before(weak_);
  }

 private:
  std::weak_ptr<const void> weak_;
  bool set_ = false;
};
