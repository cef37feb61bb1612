/*
 * Plays tweens and callbacks along a shared playhead. GotoTime turns the sequence's own time into
 * a loop and a time within it, and plays the loops in between one by one. PlayLoop maps loop times
 * to timeline positions through yoyo and ease, and Move then drives the entries between two
 * positions. loop_ and local_ hold the playhead between calls, so each call plays only the stretch
 * since the last one.
 */
#include "tween/SequenceTimeline.h"

#include <algorithm>
#include <utility>

namespace tween_detail {

SequenceTimeline::SequenceTimeline(TweenSystem& system) : TweenCore(system, 0.f, Ease::Linear) {}

// A part that encloses this sequence is refused because GotoTime calls down into the parts and
// would come back to itself.
bool SequenceTimeline::Accepts(const std::shared_ptr<TweenCore>& part) const {
  if (!part || part.get() == this || part->Nested() || part->Done()) return false;
  if (&part->System() != &System()) return false;
  return !part->Encloses(*this);
}

void SequenceTimeline::Place(double at, const std::shared_ptr<TweenCore>& part) {
  at = std::max(0.0, at);
  // shared_from_this needs a shared_ptr that already owns this sequence, so parts cannot be placed
  // from the constructor.
  part->NestIn(shared_from_this());
  // upper_bound lands after entries of equal time, which keeps them in the order they were added;
  // Move relies on this sorting.
  const auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                    [](double t, const Entry& e) { return t < e.at; });
  entries_.insert(pos, Entry{at, part, nullptr});
  length_ = std::max(length_, at + part->TotalLength());
}

void SequenceTimeline::PlaceCallback(double at, std::function<void()> callback) {
  at = std::max(0.0, at);
  const auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                    [](double t, const Entry& e) { return t < e.at; });
  entries_.insert(pos, Entry{at, nullptr, std::move(callback)});
  length_ = std::max(length_, at);
}

bool SequenceTimeline::Append(const std::shared_ptr<TweenCore>& part) {
  if (!Accepts(part)) return false;
  // Taken before Place lengthens the sequence: after appending 2 s and then 1 s parts, lastStart_
  // is 2 and a Join also starts at 2. Insert, intervals and callbacks leave it alone.
  lastStart_ = length_;
  Place(length_, part);
  return true;
}

bool SequenceTimeline::Join(const std::shared_ptr<TweenCore>& part) {
  if (!Accepts(part)) return false;
  Place(lastStart_, part);
  return true;
}

bool SequenceTimeline::Insert(double at, const std::shared_ptr<TweenCore>& part) {
  if (!Accepts(part)) return false;
  Place(at, part);
  return true;
}

void SequenceTimeline::AppendInterval(double seconds) {
  length_ += std::max(0.0, seconds);
}

void SequenceTimeline::AppendCallback(std::function<void()> callback) {
  PlaceCallback(length_, std::move(callback));
}

void SequenceTimeline::InsertCallback(double at, std::function<void()> callback) {
  PlaceCallback(at, std::move(callback));
}

// The sequence's own target decides when set. Otherwise one living part target is enough, and a
// sequence with no targets at all counts as alive.
bool SequenceTimeline::Alive() const {
  if (target.IsSet()) return target.Alive();
  bool anyTarget = false;
  for (const Entry& e : entries_) {
    if (!e.part || !e.part->HasAnyTarget()) continue;
    if (e.part->Alive()) return true;
    anyTarget = true;
  }
  return !anyTarget;
}

bool SequenceTimeline::HasAnyTarget() const {
  if (target.IsSet()) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.part && e.part->HasAnyTarget(); });
}

double SequenceTimeline::Position(long long loop, double local) const {
  // An empty sequence has no length to divide by.
  if (length_ <= 0.0) return 0.0;
  auto f = static_cast<float>(local / length_);
  if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.f - f;
  return length_ * static_cast<double>(Eased(f));
}

void SequenceTimeline::GotoTime(double t, bool callbacks) {
  t = std::clamp(t, 0.0, TotalLength());
  SetOwnTime(t);
  if (!Alive()) return;
  const double p = t - std::max(0.f, delay);
  if (p < 0.0 && !Started()) return;
  if (!Started()) {
    MarkStarted();
    loop_ = 0;
    local_ = 0.0;
    fresh_ = true;
  }
  // A started sequence rewound into its delay has a negative p, which is held at the start of loop
  // 0.
  const LoopPosition to = LoopAt(std::max(0.0, p), length_, loops);
  const bool forward = to.loop > loop_ || (to.loop == loop_ && to.local >= local_);
  if (forward) {
    while (loop_ < to.loop) {
      // Taking the flag clears it, so callbacks at 0 fire once at the start of a pass. Restart
      // sets it again for the next loop; a yoyo does not, since its way back already fires them.
      const bool fresh = std::exchange(fresh_, false);
      PlayLoop(loop_, local_, length_, true, fresh, callbacks);
      if (Stopped()) return;
      ++loop_;
      local_ = 0.0;
      if (loopType == LoopType::Restart) {
        ResetParts(true);
        fresh_ = true;
      }
    }
    const bool fresh = std::exchange(fresh_, false);
    const double from = local_;
    local_ = to.local;
    PlayLoop(loop_, from, to.local, true, fresh, callbacks);
  } else {
    // Only an enclosing sequence plays a sequence backwards (rewinding it, or a yoyo).
    while (loop_ > to.loop) {
      PlayLoop(loop_, local_, 0.0, false, false, callbacks);
      if (Stopped()) return;
      --loop_;
      local_ = length_;
      // The earlier loop is entered at its end, so the started parts are put at their ends first.
      if (loopType == LoopType::Restart) ResetParts(false);
    }
    const double from = local_;
    local_ = to.local;
    PlayLoop(loop_, from, to.local, false, false, callbacks);
    // Back at the very start, a later forward pass must fire the callbacks at 0 again.
    if (loop_ == 0 && local_ <= 0.0) fresh_ = true;
  }
  if (Stopped()) return;
  FireUpdate(callbacks);
  UpdateCompletion(callbacks);
}

void SequenceTimeline::PlayLoop(long long loop, double from, double to, bool timeForward,
                                bool fresh, bool callbacks) {
  const double qa = Position(loop, from);
  const double qb = Position(loop, to);
  const bool loopForward = !(loopType == LoopType::Yoyo && loop % 2 == 1);
  // Direction is judged on the timeline, not in time: an odd yoyo loop played forwards has a
  // falling position. When the position does not change, the loop's own direction decides.
  const bool forward = qb > qa || (qb == qa && loopForward == timeForward);
  Move(qa, qb, forward, fresh && forward, callbacks);
}

void SequenceTimeline::Move(double qa, double qb, bool forward, bool fresh, bool callbacks) {
  const double lo = std::min(qa, qb);
  const double hi = std::max(qa, qb);
  // The count is fixed before callbacks run, so entries they add do not lengthen this walk.
  const std::size_t count = entries_.size();
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t i = forward ? n : count - 1 - n;
    if (i >= entries_.size()) break;
    const double at = entries_[i].at;
    if (const auto part = entries_[i].part) {
      const double end = at + part->TotalLength();
      // A part passed over in one step still gets its end: with a part at 1 lasting 2, a move from
      // 0.5 to 4 sends it to 2, not 3.
      if (hi >= at && lo <= end) part->GotoTime(std::clamp(qb - at, 0.0, end - at), callbacks);
    } else if (callbacks && entries_[i].callback) {
      // The end of a move counts and its start does not, so steps 1 to 2 and 2 to 3 fire a
      // callback at 2 once. Only a fresh pass includes its start.
      const bool passed =
          forward ? (qa < at && at <= qb) || (fresh && at == qa) : (qb <= at && at < qa);
      if (passed) {
        const auto fn = entries_[i].callback;  // a callback may add to this sequence
        fn();
      }
    }
    if (Stopped()) return;
  }
}

void SequenceTimeline::ResetParts(bool toStart) {
  const std::size_t count = entries_.size();
  for (std::size_t n = 0; n < count; ++n) {
    // To the start in reverse order, so the earliest part's start value is the one left shown.
    const std::size_t i = toStart ? count - 1 - n : n;
    const auto part = entries_[i].part;
    // Parts not yet started are skipped, as they have read no start value to return to.
    if (part && part->Started()) part->GotoTime(toStart ? 0.0 : part->TotalLength(), false);
  }
}

}  // namespace tween_detail
