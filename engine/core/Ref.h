#pragma once

#include <memory>

// A weak handle to a scene object or component. It never dangles: once the thing it names has
// been destroyed (at the end of the frame in which it was destroyed), `Get()` gives nullptr.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as `= nullptr`
  explicit Ref(std::weak_ptr<T> w) : weak_(std::move(w)) {}
  template <class U>
  Ref(const Ref<U>& other) : weak_(other.Weak()) {}  // NOLINT: upcast like a pointer

  // The object, or nullptr when it is gone. Valid until the end of the current frame.
  [[nodiscard]] T* Get() const { return weak_.lock().get(); }
  [[nodiscard]] bool Alive() const { return !weak_.expired(); }
  explicit operator bool() const { return Alive(); }
  T* operator->() const { return Get(); }
  [[nodiscard]] const std::weak_ptr<T>& Weak() const { return weak_; }
  void Reset() { weak_.reset(); }

  bool operator==(const Ref& o) const {
    return !weak_.owner_before(o.weak_) && !o.weak_.owner_before(weak_);
  }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  std::weak_ptr<T> weak_;
};
