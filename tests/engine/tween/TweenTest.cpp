/*
 * Steps tweens through simulated frames and checks the values they write, the frame they end in
 * and when their callbacks run. A typical test starts a tween on a gauge or a transform, advances
 * time with Play or the runtime's own step calls, and compares the outcome with a figure worked
 * out by hand. The gauge counts writes besides holding its value, because a tween that should
 * stand still could rewrite the same number unnoticed. Tweens on gauges name no runtime, so a
 * Runtime is made before them, by the fixture or in the test body. The last tests end tweens by
 * removing the target, the scene or the runtime.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "core/Runtime.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace {

// Twenty frames make one second: Play(0.25) runs five of them.
constexpr double kFrame = 0.05;

// A value with an owner, like a widget's alpha: the tween's target is the owner.
struct Gauge {
  float value = 0.f;
  int writes = 0;
};

// The getter and setter hold a raw pointer on purpose. If they captured g, the tween's own
// closures would keep the gauge alive, and dropping the last outside owner would no longer count
// as destroying the target.
Tween TweenGauge(const std::shared_ptr<Gauge>& g, float end, float seconds) {
  Gauge* raw = g.get();
  return Tweens::To<float>(
      g, [raw] { return raw->value; },
      [raw](float v) {
        raw->value = v;
        ++raw->writes;
      },
      end, seconds);
}

struct GaugeTest : testing::Test {
  Runtime rt;
  std::shared_ptr<Gauge> gauge = std::make_shared<Gauge>();
  void Play(double seconds) { rt.StepSeconds(seconds, kFrame); }
};

TEST_F(GaugeTest, DefaultEaseIsOutQuadAndEndsExactlyOnTime) {
  int completed = 0;
  TweenGauge(gauge, 10.f, 1.f).OnComplete([&] { ++completed; });
  Play(0.25);
  EXPECT_NEAR(gauge->value, 4.375f, 1e-4);  // 1 - 0.75^2
  Play(0.25);
  EXPECT_NEAR(gauge->value, 7.5f, 1e-4);
  // This reaches 0.95 s, one frame short of the end, so the next step shows that completion comes
  // neither early nor late.
  Play(0.45);
  EXPECT_EQ(completed, 0);
  Play(0.05);
  // Compared exactly, unlike the values on the way: the last write must be the end value itself,
  // not an eased result with rounding in it.
  EXPECT_EQ(gauge->value, 10.f);
  EXPECT_EQ(completed, 1);
  Play(1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(GaugeTest, ValuesAtChosenTimesFollowTheEase) {
  struct Case {
    Ease ease;
    double at;
    float expected;  // of a tween from 0 to 10 over 1 s
  };
  // Worked by hand from the curves. InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875 of the way, so
  // 8.75; OutExpo at 0.5 is 1 - 2^-5 = 0.96875. InBack dips below the start and OutElastic passes
  // the end, so eased values must not be clamped to the 0 to 10 range.
  const Case cases[] = {
      {Ease::Linear, 0.5, 5.f},         {Ease::InQuad, 0.5, 2.5f},
      {Ease::InOutQuad, 0.75, 8.75f},   {Ease::InOutCubic, 0.25, 0.625f},
      {Ease::OutCubic, 0.5, 8.75f},     {Ease::InQuart, 0.5, 0.625f},
      {Ease::InSine, 0.5, 2.928932f},   {Ease::OutExpo, 0.5, 9.6875f},
      {Ease::InBack, 0.5, -0.876975f},  {Ease::OutElastic, 0.5, 10.15625f},
      {Ease::OutBounce, 0.5, 7.65625f}, {Ease::InOutBounce, 0.5, 5.f},
  };
  for (const Case& c : cases) {
    // A fresh runtime per case keeps cases apart. The fixture's rt exists too but is not stepped
    // here, so the case relies on a new tween joining the runtime made last.
    Runtime local;
    auto g = std::make_shared<Gauge>();
    TweenGauge(g, 10.f, 1.f).SetEase(c.ease);
    local.StepSeconds(c.at, kFrame);
    EXPECT_NEAR(g->value, c.expected, 1e-3) << "ease " << static_cast<int>(c.ease);
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on Linear being first, InOutBounce last and the values
  // between them having no gaps. An ease added outside that range would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.f), 0.f) << e;
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.f), 1.f) << e;
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 2.f), 1.f) << e;  // progress is clamped
  }
}

TEST_F(GaugeTest, ReadsItsStartWhenTheDelayIsOver) {
  TweenGauge(gauge, 10.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear);
  Play(0.25);
  EXPECT_EQ(gauge->writes, 0);
  gauge->value = 4.f;  // set by the game while the tween waits
  // The first 0.25 s uses up the rest of the delay and 0.5 s is left for the tween. Had the start
  // been read at creation, the result would be 5 instead of 7.
  Play(0.75);
  EXPECT_NEAR(gauge->value, 7.f, 1e-4);  // half way from 4 to 10
}

TEST_F(GaugeTest, FromToWritesAPlainValueThroughItsSetter) {
  std::vector<float> written;
  // With a null target there is no owner whose end could stop the tween, so what the setter
  // captures has to outlive it.
  Tweens::FromTo<float>(
      nullptr, 1.f, 0.f, [&](float v) { written.push_back(v); }, 0.3f);
  Play(0.3);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), 0.f);
  // First frame: 1/6 of the time, out-quad covers 1 - (5/6)^2 of the way down.
  EXPECT_NEAR(written.front(), (5.f / 6.f) * (5.f / 6.f), 1e-4);
}

TEST_F(GaugeTest, LoopsRestartOrYoyoAndCompleteOnceAtTheEnd) {
  struct Case {
    LoopType type;
    double at;
    float expected;
  };
  // Restart at 2.25 is a quarter into the third loop, giving 2.5. Yoyo at 1.25 is a quarter into
  // the way back, giving 7.5. At 3.0 both rest on 10: Restart must not wrap to 0, and an odd
  // number of yoyo loops ends at the far side.
  const Case cases[] = {
      {LoopType::Restart, 1.5, 5.f},  {LoopType::Restart, 2.25, 2.5f},
      {LoopType::Restart, 3.0, 10.f}, {LoopType::Yoyo, 1.25, 7.5f},
      {LoopType::Yoyo, 2.5, 5.f},     {LoopType::Yoyo, 3.0, 10.f},
  };
  for (const Case& c : cases) {
    Runtime local;
    auto g = std::make_shared<Gauge>();
    int completed = 0;
    TweenGauge(g, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] {
      ++completed;
    });
    local.StepSeconds(c.at, kFrame);
    EXPECT_NEAR(g->value, c.expected, 1e-4) << c.at;
    EXPECT_EQ(completed, c.at >= 3.0 ? 1 : 0) << c.at;
  }
}

TEST_F(GaugeTest, EndlessLoopsNeverComplete) {
  // INT_MAX loops of 0.5 s would last over a billion seconds, so for this test they are endless as
  // well.
  for (int loops : {kInfiniteLoops, INT_MAX}) {
    Runtime local;
    auto g = std::make_shared<Gauge>();
    int completed = 0;
    Tween t = TweenGauge(g, 1.f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(loops, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; });
    // That is 1201 frames of 0.25 s, two per loop: 600 whole loops and half of another. Half way
    // is 0.5 in either direction.
    local.StepSeconds(300.25, 0.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(g->value, 0.5f, 1e-3);
  }
}

TEST_F(GaugeTest, CompleteJumpsToTheEndWithOrWithoutItsCallback) {
  int completed = 0;
  Tween a = TweenGauge(gauge, 10.f, 1.f).OnComplete([&] { ++completed; });
  Play(0.2);
  a.Complete(false);
  EXPECT_EQ(gauge->value, 10.f);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(a.IsActive());

  Tween b = TweenGauge(gauge, 20.f, 1.f).SetDelay(5.f).OnComplete([&] { ++completed; });
  b.Complete();  // not even started: it reads its start now and lands on its end
  EXPECT_EQ(gauge->value, 20.f);
  EXPECT_EQ(completed, 1);
  // The tween has already ended, so a second call must not run the callback again. The 6 s that
  // follow cover its 5 s delay and 1 s length, which would expose a tween still waiting in the
  // runtime.
  b.Complete();
  Play(6.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(GaugeTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Tween t = TweenGauge(gauge, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Play(1.5);  // second loop, on the way back
  // There is no last loop to jump to, so the end of the running one counts. The second yoyo loop
  // heads back to the start, hence 0 and not 10.
  t.Complete();
  EXPECT_EQ(gauge->value, 0.f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(GaugeTest, KillStopsWhereItStandsUnlessAskedToComplete) {
  int completed = 0;
  Tween t = TweenGauge(gauge, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Play(0.5);
  t.Kill();
  Play(1.0);
  EXPECT_NEAR(gauge->value, 5.f, 1e-4);
  EXPECT_EQ(completed, 0);

  TweenGauge(gauge, 0.f, 1.f).OnComplete([&] { ++completed; });
  // The count is 1 because the tween killed above no longer belongs to the target. Passing true
  // lands this one on its end and runs its callback.
  EXPECT_EQ(Tweens::Kill(gauge, true), 1);
  EXPECT_EQ(gauge->value, 0.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(GaugeTest, TargetOperationsReachOnlyThatTarget) {
  auto other = std::make_shared<Gauge>();
  int completed = 0;
  TweenGauge(gauge, 10.f, 1.f).OnComplete([&] { ++completed; });
  TweenGauge(gauge, 10.f, 2.f).OnComplete([&] { ++completed; });
  TweenGauge(other, 10.f, 1.f);
  Play(0.5);
  // Both tweens on the gauge are ended and counted; false keeps their callbacks silent.
  EXPECT_EQ(Tweens::Complete(gauge, false), 2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(gauge->value, 10.f);
  EXPECT_FALSE(Tweens::IsTweening(gauge));
  EXPECT_TRUE(Tweens::IsTweening(other));
  EXPECT_LT(other->value, 10.f);
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_FALSE(Tweens::IsTweening(other));
}

TEST_F(GaugeTest, ATimeScaleOfZeroHoldsEveryTween) {
  // The shake and the sequence get an object each, so that they don't write to the same position.
  SceneObject& cam = rt.CreateObject("Camera");
  SceneObject& panel = rt.CreateObject("Panel");
  auto plain = std::make_shared<Gauge>();
  int completed = 0;
  auto count = [&] { ++completed; };
  TweenGauge(gauge, 10.f, 1.f).OnComplete(count);
  TweenGauge(plain, 10.f, 1.f).SetDelay(0.8f).OnComplete(count);
  Tweens::ShakePosition(cam.GetTransform(), 1.f, 2.f).OnComplete(count);
  auto seq = Tweens::Sequence();
  seq.Append(Tweens::LocalMoveX(panel.GetTransform(), 5.f, 0.5f))
      .AppendCallback(count)
      .Append(Tweens::LocalMoveY(panel.GetTransform(), 5.f, 0.5f))
      .OnComplete(count);
  Play(0.3);
  rt.SetTimeScale(0.f);
  const float g = gauge->value;
  const Vec2 shake = cam.GetTransform().LocalPosition();
  const Vec2 moved = panel.GetTransform().LocalPosition();
  const int writes = gauge->writes;
  // Sixty frames are 3 s of unscaled time, longer than any tween here and its delay, so one that
  // ignored the time scale would have moved or completed.
  rt.StepFrames(60, kFrame);
  EXPECT_EQ(gauge->value, g);
  EXPECT_EQ(gauge->writes, writes);  // nothing is even written again
  EXPECT_EQ(plain->writes, 0);
  EXPECT_EQ(cam.GetTransform().LocalPosition(), shake);
  EXPECT_EQ(panel.GetTransform().LocalPosition(), moved);
  EXPECT_EQ(completed, 0);

  rt.SetTimeScale(1.f);
  // Brings scaled time to 1.05 s. The delayed tween started at 0.8 s and ends at 1.8 s, which the
  // following 0.8 s passes.
  Play(0.75);
  EXPECT_EQ(completed, 4);  // the gauge, the shake, the sequence's callback and the sequence
  Play(0.8);
  EXPECT_EQ(completed, 5);  // the delayed one
}

TEST_F(GaugeTest, AnUnscaledTweenRunsOnWhileThePauseHolds) {
  TweenGauge(gauge, 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  rt.SetTimeScale(0.f);
  rt.StepFrames(10, kFrame);
  EXPECT_NEAR(gauge->value, 5.f, 1e-4);
}

TEST_F(GaugeTest, ADestroyedTargetEndsTheTweenQuietly) {
  SceneObject& member = rt.CreateObject("Civilian");
  Transform& t = member.GetTransform();
  int writesAfter = 0;
  bool gone = false;
  int completed = 0;
  Tween bar = Tweens::To<float>(
                  member, [&t] { return t.LocalScale().x; },
                  [&](float x) {
                    // Counts writes made once the object is gone. By then t refers to a destroyed
                    // transform, so a late call would be invalid as well as unwanted.
                    if (gone) ++writesAfter;
                    t.SetLocalScale({x, 1.f});
                  },
                  0.f, 0.3f)
                  .OnComplete([&] { ++completed; });
  Tween move = Tweens::LocalMove(t, {5.f, 5.f}, 1.f).OnComplete([&] { ++completed; });
  Play(0.1);
  rt.Destroy(member);
  rt.Step(kFrame);  // the destruction completes at the end of this frame
  gone = true;
  Play(1.0);
  EXPECT_EQ(writesAfter, 0);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(bar.IsActive());
  EXPECT_FALSE(move.IsActive());
  // Ending it again, by handle or by target, finds nothing to do.
  move.Kill(true);
  EXPECT_EQ(completed, 0);

  TweenGauge(gauge, 1.f, 1.f).OnComplete([&] { ++completed; });
  // Destroys the gauge, provided the tween holds no owning reference, which is what this part
  // checks. The raw pointer in the getter and setter dangles from here on, so neither may be
  // called again.
  gauge.reset();
  Play(1.1);
  EXPECT_EQ(completed, 0);
}

TEST_F(GaugeTest, TweensMadeInsideOnCompleteRunFromTheNextFrame) {
  std::vector<long> completedAt;
  Gauge* g = gauge.get();
  TweenGauge(gauge, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&, g] {
    completedAt.push_back(rt.GetTime().frameCount);
    // g is captured by value again because inside the outer callback it names that closure's own
    // copy, which may be gone when this inner callback runs. The vector and the fixture outlive
    // both.
    TweenGauge(gauge, 3.f, 0.5f).SetEase(Ease::Linear).OnComplete([&, g] {
      completedAt.push_back(rt.GetTime().frameCount);
      EXPECT_EQ(g->value, 3.f);
    });
    EXPECT_EQ(g->value, 1.f);  // the new tween has not moved yet
  });
  Play(0.75);
  EXPECT_NEAR(gauge->value, 2.f, 1e-4);  // half way from 1 to 3
  Play(0.25);
  ASSERT_EQ(completedAt.size(), 2u);
  EXPECT_EQ(completedAt[1] - completedAt[0], 10);  // 0.5 s of 0.05-s frames
}

TEST_F(GaugeTest, KillingOtherTweensFromACallbackStopsThemInTheSameFrame) {
  auto other = std::make_shared<Gauge>();
  TweenGauge(gauge, 1.f, 0.5f).OnComplete([&] { Tweens::KillAll(); });
  TweenGauge(other, 1.f, 1.f);
  // Stops one frame before the first tween ends. In the next frame its callback kills the other
  // tween, whose write count must not grow by even one, so the test also relies on the first-made
  // tween being updated first.
  Play(0.45);
  const int writes = other->writes;
  Play(1.0);
  EXPECT_EQ(other->writes, writes);
  EXPECT_FALSE(Tweens::IsTweening(other));
}

// Starts a tween and a wait of the same length in the same frame and records the frame number when
// each ends.
struct Panel : Component {
  std::vector<long> frames;
  void Start() override { StartSequence(Slide()); }
  TimedSequence Slide() {
    Tweens::LocalMoveX(GetTransform(), 10.f, 0.3f).OnComplete([this] {
      frames.push_back(GetRuntime().GetTime().frameCount);
    });
    co_await Wait(0.3f);
    frames.push_back(GetRuntime().GetTime().frameCount);
  }
};

TEST(TweenTiming, EndsInTheFrameInWhichAWaitOfTheSameLengthEnds) {
  // With 0.07 the length falls between frames and both end in the fifth, at 0.35 s. With the other
  // steps, whole frames add up to almost exactly 0.3 s, where rounding could push one of the two a
  // frame later.
  for (double frame : {1.0 / 60.0, 1.0 / 30.0, 0.1, 0.07}) {
    Runtime rt;
    rt.Step(frame);
    auto& panel = rt.CreateObject("Panel").Add<Panel>();  // slides from its first frame on
    rt.StepSeconds(1.0, frame);
    ASSERT_EQ(panel.frames.size(), 2u) << frame;
    EXPECT_EQ(panel.frames[0], panel.frames[1]) << frame;
    EXPECT_EQ(panel.GetTransform().LocalPosition().x, 10.f);
  }
}

TEST(TweenHandle, IsSafeAfterTheTweenEndedAndAfterItsRuntimeIsGone) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  // An empty handle must accept the whole chain: the setters do nothing but still return something
  // to call on.
  none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {}).Kill();
  none.Complete();

  Tween kept;
  {
    Runtime rt;
    SceneObject& o = rt.CreateObject("o");
    kept = Tweens::LocalMoveX(o.GetTransform(), 1.f, 0.1f);
    EXPECT_TRUE(kept.IsActive());
    // The expected value is the float 0.1f widened to double; the double 0.1 differs by more than
    // this comparison allows.
    EXPECT_DOUBLE_EQ(kept.Duration(), 0.1f);
    rt.StepFrames(5, kFrame);
    EXPECT_FALSE(kept.IsActive());
    kept.SetDelay(1.f).Kill();
    // Leaves a running tween behind, so that the handle outlives both the tween and its runtime
    // when the block closes.
    kept = Tweens::LocalMoveX(o.GetTransform(), 2.f, 1.f);
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Kill(true);
  EXPECT_EQ(kept.Duration(), 0.0);
}

TEST(TweenScenes, UnloadingASceneEndsTweensWithoutATarget) {
  Runtime rt;
  rt.Scenes().Add({"Menu", [](Runtime&) {}, {}});
  rt.Scenes().Add({"Level", [](Runtime&) {}, {}});
  rt.LoadScene(0);
  rt.Step(kFrame);
  SceneObject& music = rt.CreateObject("BackgroundMusic");
  rt.DontDestroyOnLoad(music);
  int calls = 0;
  // Having no target, this tween can't end with a destroyed object; unloading the scene has to end
  // it. Both tweens last 5 s, far longer than the frames stepped here, so neither finishes by
  // itself.
  Tween loose = Tweens::FromTo<float>(
      nullptr, 0.f, 1.f, [&](float) { ++calls; }, 5.f);
  Tween kept = Tweens::LocalMoveX(music.GetTransform(), 1.f, 5.f);
  rt.Step(kFrame);
  rt.LoadScene(1);
  rt.Step(kFrame);
  // Taken after the frame that carries out the load, since writes up to then are allowed.
  const int before = calls;
  rt.StepFrames(5, kFrame);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(loose.IsActive());
  EXPECT_TRUE(kept.IsActive());
}

}  // namespace
