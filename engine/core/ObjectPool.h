#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

// Storage for scene objects and components: one pool per stored type, carved out of large
// blocks, with freed slots reused first.
//
// Why: the frame loops visit thousands of components of the same kind every frame (every path
// agent, every animator, every person's own component). From the general heap, each lands
// between the names, lists and hidden children made with it, so a loop over one kind reads a
// little of a great many cache lines. From its own pool a kind packs tightly and is read nearly
// in order. Under AddressSanitizer the plain heap is used, so that use after free stays visible.
namespace object_pool {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

// Fixed-size slots of `Size` bytes aligned to `Align`. Blocks are never given back: a pool only
// grows to the most objects of its kind alive at once, and reusing the same memory keeps it
// warm. The pools themselves are never destroyed, so objects freed during program exit still
// find theirs.
template <std::size_t Size, std::size_t Align>
class SlotPool {
 public:
  static SlotPool& Instance() {
    static auto* pool = new SlotPool();  // never destroyed, see above
    return *pool;
  }

  void* Allocate() {
    std::lock_guard lock(mutex_);
    if (free_ == nullptr) Grow();
    FreeSlot* slot = free_;
    free_ = slot->next;
    return slot;
  }

  void Free(void* p) {
    std::lock_guard lock(mutex_);
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free_;
    free_ = slot;
  }

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  // Objects of a cache line or more start on a line of their own: the reference counts and the
  // first fields, which the frame loops read, then share one line.
  static constexpr std::size_t kCacheLine = 64;
  static constexpr std::size_t kMinAlign = Size >= kCacheLine ? kCacheLine : alignof(FreeSlot);
  static constexpr std::size_t kAlign = Align < kMinAlign ? kMinAlign : Align;
  static constexpr std::size_t kBytes = Size < sizeof(FreeSlot) ? sizeof(FreeSlot) : Size;
  static constexpr std::size_t kSlot = (kBytes + kAlign - 1) / kAlign * kAlign;
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kSlotsPerBlock = kBlockBytes / kSlot > 0 ? kBlockBytes / kSlot : 1;

  // A new block's slots are handed out in address order, so objects made one after another
  // sit one after another.
  void Grow() {
    auto* block =
        static_cast<std::byte*>(::operator new (kSlotsPerBlock* kSlot, std::align_val_t{kAlign}));
    blocks_.push_back(block);
    for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
      auto* slot = reinterpret_cast<FreeSlot*>(block + i * kSlot);
      slot->next = free_;
      free_ = slot;
    }
  }

  std::mutex mutex_;
  FreeSlot* free_ = nullptr;
  std::vector<std::byte*> blocks_;  // kept so the memory stays reachable
};

// An allocator for `std::allocate_shared`: the object and its reference counts share one slot
// of the pool for their combined type.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design

  T* allocate(std::size_t n) {
    if (!kPooled || n != 1) return static_cast<T*>(::operator new(n * sizeof(T), Alignment()));
    return static_cast<T*>(SlotPool<sizeof(T), alignof(T)>::Instance().Allocate());
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (!kPooled || n != 1) {
      ::operator delete(p, Alignment());
      return;
    }
    SlotPool<sizeof(T), alignof(T)>::Instance().Free(p);
  }

  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::align_val_t Alignment() { return std::align_val_t{alignof(T)}; }
};

}  // namespace object_pool
