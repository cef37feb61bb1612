#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class Collider2D;

// Keeps which pairs of colliders touch in trigger areas and turns changes into enter and leave
// calls at fixed points. Each physics step the world marks the pairs that overlap (`Touch`
// between `BeginStep` and `EndStep`); `Dispatch` then compares each changed pair with what its
// colliders were last told, so a pair that stopped touching and started again in between (a
// collider switched off and on, a shape rebuilt) sends nothing.
//
// Order of one dispatch: every leave call first, then every enter call; within each, pairs by the
// creation order of their earlier collider, then of the other. For a pair, the earlier
// collider's object hears first, then the other's; on an object, its components in their order
// (a component's own enabled flag does not matter: the area is the object's). An object hears
// only while it is active and not being destroyed. The pairs of a collider whose object is being
// destroyed stand still: no enter starts, and its leaves wait for `Flush`, when the destruction
// completes.
class TriggerTracker {
 public:
  void BeginStep() { ++step_; }
  void Touch(Collider2D& a, Collider2D& b);
  // Pairs not touched since `BeginStep` stop touching.
  void EndStep();
  // `collider` left the world: its pairs stop touching (quietly dropped while quiet).
  void Removed(const Collider2D& collider);

  // Sends the calls for every pair that changed since the last dispatch.
  void Dispatch();
  // Sends the leave calls owed by `collider` now (it is about to be freed) and forgets it.
  void Flush(const Collider2D& collider);
  // Forgets `collider` without a call (it is being freed where no game code may run).
  void Drop(const Collider2D& collider);
  // While quiet (a scene being torn down) nothing is sent and removed colliders' pairs go at once.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  [[nodiscard]] std::size_t PairCount() const { return pairs_.size(); }
  // Whether the current step already found `a` and `b` overlapping.
  [[nodiscard]] bool Touching(const Collider2D& a, const Collider2D& b) const;
  // Whether `a` and `b` have been told that they touch.
  [[nodiscard]] bool Reported(const Collider2D& a, const Collider2D& b) const;

 private:
  using Key = std::uint64_t;
  struct Pair {
    Collider2D* first = nullptr;  // the earlier-created collider
    Collider2D* second = nullptr;
    std::uint64_t touchedAt = 0;  // the step that last found them overlapping
    bool touching = false;
    bool reported = false;
    bool queued = false;
  };

  static Key KeyOf(const Collider2D& a, const Collider2D& b);
  void Queue(Key key, Pair& pair);
  void Process(std::vector<Key>& keys);
  void Erase(Key key);
  void Unlink(const Collider2D* collider, Key key);
  static void Deliver(Collider2D& self, Collider2D& other, bool enter);

  std::unordered_map<Key, Pair> pairs_;
  std::unordered_map<const Collider2D*, std::vector<Key>> byCollider_;
  std::vector<Key> changed_;
  std::uint64_t step_ = 0;
  bool quiet_ = false;
};
