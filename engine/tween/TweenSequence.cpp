/*
 * Forwards each placement call on a sequence handle to the timeline behind it. Live() gives null
 * once the sequence has ended, so a late call places nothing and still returns the handle for
 * chaining.
 */
#include "tween/TweenSequence.h"

#include "tween/SequenceTimeline.h"

namespace {
// The handle stores only the base type, hence the cast; a null core stays null, which the callers
// test for.
std::shared_ptr<tween_detail::SequenceTimeline> TimelineOf(
    const std::shared_ptr<tween_detail::TweenCore>& core) {
  return std::dynamic_pointer_cast<tween_detail::SequenceTimeline>(core);
}
}  // namespace

// Core() locks a weak reference, so the timeline receives null when the tween's core no longer
// exists.
TweenSequence& TweenSequence::Append(const Tween& tween) {
  if (const auto s = TimelineOf(Live())) s->Append(tween.Core());
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  if (const auto s = TimelineOf(Live())) s->Join(tween.Core());
  return *this;
}

TweenSequence& TweenSequence::Insert(float seconds, const Tween& tween) {
  if (const auto s = TimelineOf(Live())) s->Insert(seconds, tween.Core());
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (const auto s = TimelineOf(Live())) s->AppendInterval(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (const auto s = TimelineOf(Live())) s->AppendCallback(std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> callback) {
  if (const auto s = TimelineOf(Live())) s->InsertCallback(seconds, std::move(callback));
  return *this;
}
