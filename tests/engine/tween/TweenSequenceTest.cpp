/*
 * Builds timelines out of tweens, pauses and callbacks and checks values and firing order as the
 * runtime steps through them. Parts act on a panel's transform or a label's alpha, and callbacks
 * append letters to a shared log, so one string shows what fired, how often and in which order.
 * The tests cover placement, looping, killing, completing early, nesting, targets that disappear
 * and parts that are refused. Once placed, a tween is driven by its sequence and no longer follows
 * its own handle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/Runtime.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace {

constexpr double kFrame = 0.05;

// A text label's alpha, as the interface would tween it.
struct Label {
  float alpha = 1.f;
};

// The label is handed over as the tween's target while the accessors hold a raw pointer. If they
// captured the shared_ptr, they would keep the label alive and a test could not make the target
// disappear.
Tween Fade(const std::shared_ptr<Label>& label, float alpha, float seconds) {
  Label* raw = label.get();
  return Tweens::To<float>(
             label, [raw] { return raw->alpha; }, [raw](float a) { raw->alpha = a; }, alpha,
             seconds)
      .SetEase(Ease::Linear);
}

// The log belongs to the fixture, so callbacks that capture it by reference stay valid for the
// whole test.
struct Sequences : testing::Test {
  Runtime rt;
  std::shared_ptr<Label> text = std::make_shared<Label>();
  SceneObject& panel = rt.CreateObject("Panel");
  Transform& t = panel.GetTransform();
  std::string log;
  void Play(double seconds) { rt.StepSeconds(seconds, kFrame); }
};

TEST_F(Sequences, PlacesPartsByAppendJoinInsertIntervalAndCallback) {
  TweenSequence s = Tweens::Sequence();
  s.Append(Tweens::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear))
      .Join(Tweens::LocalMoveY(t, 5.f, 1.f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log += "c"; })
      .Append(Tweens::LocalMoveX(t, 0.f, 1.f).SetEase(Ease::Linear))
      .Insert(0.5f, Fade(text, 0.f, 0.5f))
      .OnComplete([&] { log += "done"; });
  // 1 s of movement, 0.5 s of pause and 1 s back. The joined move runs beside the first, and the
  // inserted fade ends at 1.0, so neither adds length.
  EXPECT_DOUBLE_EQ(s.Duration(), 2.5);
  Play(0.5);
  EXPECT_NEAR(t.LocalPosition().x, 5.f, 1e-4);
  EXPECT_NEAR(t.LocalPosition().y, 2.5f, 1e-4);
  EXPECT_EQ(text->alpha, 1.f);  // inserted at 0.5: starts now
  Play(0.25);
  EXPECT_NEAR(text->alpha, 0.5f, 1e-4);
  Play(0.5);
  EXPECT_EQ(t.LocalPosition(), Vec2(10.f, 5.f));  // the interval holds
  EXPECT_EQ(log, "");
  Play(0.25);
  // The clock now stands at exactly 1.5 s, where the callback sits; the second move starts from
  // the same moment.
  EXPECT_EQ(log, "c");
  Play(0.5);
  EXPECT_NEAR(t.LocalPosition().x, 5.f, 1e-4);  // the second move read its start, 10, at 1.5 s
  Play(0.5);
  EXPECT_EQ(t.LocalPosition().x, 0.f);
  EXPECT_EQ(log, "cdone");
  EXPECT_FALSE(s.IsActive());
}

// One loop lasts 2 s: from 1 to 0.7, then to 0. Each new loop must begin again at 1, the alpha
// before the first loop, and not at the 0 where the last one ended.
TEST_F(Sequences, EndlessBlinkLoopsFromItsFirstStartAndNeverCompletes) {
  bool completed = false;
  TweenSequence blink = Tweens::Sequence();
  blink.Append(Fade(text, 0.7f, 1.f))
      .Append(Fade(text, 0.f, 1.f))
      .SetLoops(INT_MAX)
      .OnComplete([&] { completed = true; });
  Play(1.0);
  EXPECT_NEAR(text->alpha, 0.7f, 1e-4);
  Play(1.0);
  EXPECT_NEAR(text->alpha, 0.f, 1e-4);
  Play(0.5);
  EXPECT_NEAR(text->alpha, 0.85f, 1e-4);  // back to 1, half way to 0.7
  Play(1.0);
  // 3.5 s in, the second loop is half way through its second fade, from 0.7 to 0.
  EXPECT_NEAR(text->alpha, 0.35f, 1e-4);
  // A whole number of 2 s loops leaves the blink at the same phase, so the alpha must match the
  // one before, with a little more room for accumulated rounding.
  Play(598.0);  // 300 more loops
  EXPECT_NEAR(text->alpha, 0.35f, 1e-3);
  EXPECT_TRUE(blink.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(Sequences, AKilledSequenceDoesNotComplete) {
  Tween first = Fade(text, 0.f, 1.f);
  TweenSequence s = Tweens::Sequence();
  s.Append(first)
      .AppendCallback([&] { log += "half"; })
      .Append(Tweens::LocalMoveX(t, 4.f, 1.f))
      .AppendCallback([&] { log += "end"; })
      .OnComplete([&] { log += "done"; });
  Play(0.5);
  // Keeps a handle to a placed part, to show that it is active while its sequence plays and ends
  // together with it.
  EXPECT_TRUE(first.IsActive());
  s.Kill();
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(first.IsActive());
  // The alpha stays where the kill found it: the fade is neither finished nor put back.
  const float alpha = text->alpha;
  Play(3.0);
  EXPECT_EQ(text->alpha, alpha);
  EXPECT_EQ(t.LocalPosition().x, 0.f);
  EXPECT_EQ(log, "");
  s.Complete();  // ended: nothing happens
  EXPECT_EQ(log, "");
}

// The kill comes from inside the sequence's own step. The callback logging "c" sits at the same
// 0.5 s as the one that kills, so it would fire in that very step if the sequence looked for the
// kill only between frames.
TEST_F(Sequences, KillingItFromItsOwnCallbackStopsAtOnce) {
  TweenSequence s = Tweens::Sequence();
  s.AppendCallback([&] { log += "a"; })
      .AppendInterval(0.5f)
      .AppendCallback([&] {
        log += "b";
        s.Kill();
      })
      .AppendCallback([&] { log += "c"; })
      .Append(Fade(text, 0.f, 0.5f))
      .OnComplete([&] { log += "done"; });
  Play(2.0);
  EXPECT_EQ(log, "ab");
  EXPECT_EQ(text->alpha, 1.f);
}

// The jump runs what is left in timeline order: the fade's own completion, the callback behind it,
// then the sequence's completion. The "a" fired at the start and must not fire again.
TEST_F(Sequences, CompleteWithCallbacksFiresWhatWasAheadOnce) {
  TweenSequence s = Tweens::Sequence();
  s.AppendCallback([&] { log += "a"; })
      .Append(Fade(text, 0.f, 1.f).OnComplete([&] { log += "f"; }))
      .AppendCallback([&] { log += "b"; })
      .Append(Tweens::LocalMoveX(t, 4.f, 1.f))
      .OnComplete([&] { log += "done"; });
  Play(0.5);
  EXPECT_EQ(log, "a");
  s.Complete(true);
  EXPECT_EQ(log, "afbdone");
  EXPECT_EQ(text->alpha, 0.f);
  EXPECT_EQ(t.LocalPosition().x, 4.f);
  Play(2.0);
  EXPECT_EQ(log, "afbdone");
}

TEST_F(Sequences, CompleteWithoutCallbacksOnlyJumpsToTheEnd) {
  TweenSequence s = Tweens::Sequence();
  s.Append(Fade(text, 0.f, 1.f).OnComplete([&] { log += "f"; }))
      .AppendCallback([&] { log += "b"; })
      .Append(Tweens::LocalMoveX(t, 4.f, 1.f))
      .OnComplete([&] { log += "done"; })
      .SetTarget(panel);
  Play(0.5);
  EXPECT_EQ(Tweens::Complete(panel, false), 1);
  EXPECT_EQ(log, "");
  EXPECT_EQ(text->alpha, 0.f);
  EXPECT_EQ(t.LocalPosition().x, 4.f);
  EXPECT_FALSE(s.IsActive());
}

// At 1.25 s the second loop is a quarter second in: x is half way to 2 again, and the log holds
// "se" from the first loop and "s" from the second.
TEST_F(Sequences, RestartLoopsPutPartsBackAndFireTheirCallbacksEachLoop) {
  TweenSequence s = Tweens::Sequence();
  s.AppendCallback([&] { log += "s"; })
      .Append(Tweens::LocalMoveX(t, 2.f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { log += "e"; })
      .Append(Tweens::LocalMoveY(t, 2.f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3)
      .OnComplete([&] { log += "!"; });
  Play(1.25);
  EXPECT_NEAR(t.LocalPosition().x, 1.f, 1e-4);
  EXPECT_EQ(t.LocalPosition().y, 0.f);  // put back at the loop's start, not left at 2
  EXPECT_EQ(log, "ses");
  // This brings the clock to 3 s, the end of the third loop. The completion fires once, after the
  // last loop, and the final pose stays.
  Play(1.75);
  EXPECT_EQ(log, "sesese!");
  EXPECT_EQ(t.LocalPosition(), Vec2(2.f, 2.f));
}

// The loop opens with a pause, in which no part writes the alpha. The restart itself must
// therefore put back 0.9, or the label would stay at 0 until the first fade began.
TEST_F(Sequences, AfterARestartTheEarliestPartsStartIsShown) {
  text->alpha = 0.9f;
  TweenSequence s = Tweens::Sequence();
  s.AppendInterval(0.5f).Append(Fade(text, 0.7f, 0.5f)).Append(Fade(text, 0.f, 0.5f)).SetLoops(2);
  Play(1.5);
  // At exactly 1.5 s the end of the first loop is still shown; the restart becomes visible on a
  // later step.
  EXPECT_EQ(text->alpha, 0.f);
  Play(0.25);
  EXPECT_EQ(text->alpha, 0.9f);  // the interval of the second loop shows the first fade's start
}

// The second pass runs the timeline from its end to its start: y goes back during 1.0 to 1.5 s,
// the callback is passed again at 1.5 s, then x goes back and the panel ends where it began.
TEST_F(Sequences, YoyoPlaysBackwardsAndPassesEachCallbackOncePerPass) {
  TweenSequence s = Tweens::Sequence();
  s.Append(Tweens::LocalMoveX(t, 2.f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { log += "m"; })
      .Append(Tweens::LocalMoveY(t, 2.f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Play(1.0);
  EXPECT_EQ(t.LocalPosition(), Vec2(2.f, 2.f));
  EXPECT_EQ(log, "m");
  Play(0.25);
  EXPECT_NEAR(t.LocalPosition().y, 1.f, 1e-4);
  EXPECT_EQ(t.LocalPosition().x, 2.f);
  Play(0.5);
  EXPECT_EQ(log, "mm");
  EXPECT_NEAR(t.LocalPosition().x, 1.f, 1e-4);
  Play(0.25);
  EXPECT_EQ(t.LocalPosition(), Vec2(0.f, 0.f));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ASequenceInASequenceAndADelay) {
  TweenSequence inner = Tweens::Sequence();
  inner.Append(Fade(text, 0.f, 0.5f)).AppendCallback([&] { log += "i"; });
  TweenSequence outer = Tweens::Sequence();
  outer.Append(Tweens::LocalMoveX(t, 1.f, 0.5f)).Append(inner).SetDelay(0.5f).OnComplete([&] {
    log += "o";
  });
  // The delay counts: 0.5 s of waiting, 0.5 s of movement and the inner sequence's 0.5 s.
  EXPECT_DOUBLE_EQ(outer.Duration(), 1.5);
  Play(0.5);
  EXPECT_EQ(t.LocalPosition().x, 0.f);
  Play(0.75);
  // At 1.25 s the inner fade, which began at 1.0 s, is half way.
  EXPECT_NEAR(text->alpha, 0.5f, 1e-4);
  Play(0.25);
  // Both callbacks fall on 1.5 s; the inner one fires before the outer sequence completes.
  EXPECT_EQ(log, "io");
  outer.Append(Fade(text, 1.f, 1.f));  // ended: placing more does nothing
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(Sequences, EndsQuietlyOnceThePartsTargetsAreGone) {
  TweenSequence s = Tweens::Sequence();
  s.Append(Fade(text, 0.f, 1.f)).AppendCallback([&] { log += "late"; }).OnComplete([&] {
    log += "done";
  });
  Play(0.5);
  // Drops the fixture's hold on the label in mid-fade. The accessors' raw pointer is no longer
  // valid from here, so the fade must not call them again, and neither the callback nor the
  // completion may fire.
  text.reset();
  Play(2.0);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, APartAlreadyPlacedOrTheSequenceItselfIsRefused) {
  Tween move = Tweens::LocalMoveX(t, 1.f, 1.f);
  TweenSequence a = Tweens::Sequence();
  TweenSequence b = Tweens::Sequence();
  a.Append(move);
  // The move already belongs to a and is refused, so b's 1 s comes from a alone; accepting both
  // would make it 2 s.
  b.Append(move).Append(a);
  a.Append(a).Append(b);  // b holds a: placing b in a would loop
  EXPECT_DOUBLE_EQ(a.Duration(), 1.0);
  EXPECT_DOUBLE_EQ(b.Duration(), 1.0);
  // Killing the placed move through its own handle has no effect: x still reaches 1.
  move.Kill();  // a placed tween follows its sequence
  Play(1.0);
  EXPECT_EQ(t.LocalPosition().x, 1.f);

  TweenSequence c = Tweens::Sequence();
  c.Append(Fade(text, 0.f, 1.f).SetLoops(kInfiniteLoops)).Append(Fade(text, 1.f, 1.f));
  // One pass of the endless fade and one of the second, 1 s each; otherwise the second fade would
  // have no time to start at.
  EXPECT_DOUBLE_EQ(c.Duration(), 2.0);  // an endless part plays once
}

}  // namespace
