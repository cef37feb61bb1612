#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// A weak handle to a scene object or component. It never dangles: once the thing it names has
// been destroyed (at the end of the frame in which it was destroyed), `Get()` gives nullptr.
//
// Scene objects and components live and die on the game's thread only, so `Get()` asks whether
// the thing is still owned and returns the pointer kept beside the handle, instead of locking
// the weak pointer: a lock is two atomic read-modify-writes, and the frame loops take thousands
// of these handles every frame.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as `= nullptr`
  explicit Ref(std::weak_ptr<T> w) : weak_(std::move(w)), raw_(weak_.lock().get()) {}
  template <class U>
  Ref(const Ref<U>& other)  // NOLINT: upcast like a pointer
      : weak_(other.Weak()), raw_(other.Get()) {}

  // The object, or nullptr when it is gone. Valid until the end of the current frame.
  [[nodiscard]] T* Get() const { return weak_.expired() ? nullptr : raw_; }
  [[nodiscard]] bool Alive() const { return !weak_.expired(); }
  explicit operator bool() const { return Alive(); }
  T* operator->() const { return Get(); }
  [[nodiscard]] const std::weak_ptr<T>& Weak() const { return weak_; }
  void Reset() {
    weak_.reset();
    raw_ = nullptr;
  }

  bool operator==(const Ref& o) const {
    return !weak_.owner_before(o.weak_) && !o.weak_.owner_before(weak_);
  }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

// Scene objects and components count their own ends here (in their destructors). A handle can
// only have gone dead when the count has changed since it was last seen alive.
class RefTargets {
 public:
  [[nodiscard]] static std::uint64_t EndedCount() { return ended_.load(std::memory_order_relaxed); }
  static void CountEnd() { ended_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::uint64_t> ended_{0};
};
