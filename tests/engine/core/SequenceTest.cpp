/*
 * Exercises coroutine sequences and scheduled member calls that belong to a component and are
 * driven by stepping the runtime. A test starts one, advances frames or seconds, and reads
 * counters that the resumed code changes. The component's life bounds its sequences and calls:
 * destroying its object ends both, and deactivating the object ends its sequences. Handles may
 * still be asked whether a sequence runs after its owner has gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Runtime.h"

namespace {

struct Fuse : Component {
  int exploded = 0;
  int steps = 0;
  std::vector<float> stamps;
  TimedSequence Burn(float seconds) {
    co_await Wait(seconds);
    ++exploded;
  }
  TimedSequence Stamp() {
    for (int i = 0; i < 3; ++i) {
      co_await Wait(0.5f);
      // Records the time of the resuming frame, and the next wait counts from there.
      stamps.push_back(GetRuntime().GetTime().time);
    }
  }
  TimedSequence Physics() {
    co_await NextPhysicsStep();
    ++steps;
    co_await NextPhysicsStep();
    ++steps;
  }
  TimedSequence Realtime() {
    co_await WaitRealtime(1.f);
    ++exploded;
  }
};

TEST(TimedSequence, WaitsInGameTimeAndResumesOnTheFirstFrameAfterIt) {
  Runtime rt;
  auto& fuse = rt.CreateObject("bomb").Add<Fuse>();
  fuse.StartSequence(fuse.Stamp());
  rt.StepSeconds(2.0, 0.1);
  ASSERT_EQ(fuse.stamps.size(), 3u);
  EXPECT_NEAR(fuse.stamps[0], 0.5f, 1e-4);
  EXPECT_NEAR(fuse.stamps[1], 1.0f, 1e-4);
  EXPECT_NEAR(fuse.stamps[2], 1.5f, 1e-4);
}

TEST(TimedSequence, OfADestroyedObjectNeverResumes) {
  Runtime rt;
  SceneObject& bomb = rt.CreateObject("bomb");
  auto& fuse = bomb.Add<Fuse>();
  // The plain reference fuse dies with its object, so the test asks this handle after the
  // destruction.
  Ref<Fuse> fuseRef = fuse.HandleAs<Fuse>();
  SequenceHandle h = fuse.StartSequence(fuse.Burn(1.f));
  EXPECT_TRUE(h.Running());
  rt.StepFrames(10);
  rt.Destroy(bomb);
  rt.StepFrames(1);
  EXPECT_FALSE(fuseRef.Alive());
  EXPECT_FALSE(h.Running());
  rt.StepFrames(120);  // the fuse time passes; nothing dangles, nothing explodes
  EXPECT_FALSE(h.Running());
}

TEST(TimedSequence, EndsWhenItsObjectIsDeactivatedButNotWhenTheComponentIsDisabled) {
  Runtime rt;
  SceneObject& bomb = rt.CreateObject("bomb");
  auto& fuse = bomb.Add<Fuse>();
  SequenceHandle h = fuse.StartSequence(fuse.Burn(0.5f));
  fuse.SetEnabled(false);
  rt.StepSeconds(1.0);
  // The disabled component's wait still ran out, as 1.0 s is past the 0.5 s fuse.
  EXPECT_EQ(fuse.exploded, 1);

  fuse.SetEnabled(true);
  h = fuse.StartSequence(fuse.Burn(0.5f));
  bomb.SetActive(false);
  // Deactivation ends the sequence at once, without a step.
  EXPECT_FALSE(h.Running());
  bomb.SetActive(true);
  rt.StepSeconds(1.0);
  // Reactivating does not bring the ended sequence back, so the count stays at 1.
  EXPECT_EQ(fuse.exploded, 1);
  // Starting on an inactive object does nothing.
  bomb.SetActive(false);
  EXPECT_FALSE(fuse.StartSequence(fuse.Burn(0.f)).Running());
}

TEST(TimedSequence, GameTimeWaitsHoldWhilePausedAndRealTimeWaitsDoNot) {
  Runtime rt;
  auto& fuse = rt.CreateObject("bomb").Add<Fuse>();
  fuse.StartSequence(fuse.Burn(0.5f));
  fuse.StartSequence(fuse.Realtime());
  rt.SetTimeScale(0.f);
  // 90 frames are 1.5 s of real time, past the 1 s real-time wait, while game time stands still.
  rt.StepFrames(90);
  EXPECT_EQ(fuse.exploded, 1);  // only the real-time one
  rt.SetTimeScale(1.f);
  // 40 frames are about 0.67 s of game time, enough for the 0.5 s wait that had not advanced
  // during the pause.
  rt.StepFrames(40);
  EXPECT_EQ(fuse.exploded, 2);
}

TEST(TimedSequence, StopOneOrAllAndAwaitAnother) {
  Runtime rt;
  auto& fuse = rt.CreateObject("bomb").Add<Fuse>();
  SequenceHandle a = fuse.StartSequence(fuse.Burn(0.2f));
  SequenceHandle b = fuse.StartSequence(fuse.Burn(0.2f));
  fuse.StopSequence(a);
  rt.StepSeconds(0.5);
  // Both fuses would have burnt down within 0.5 s; a count of 1 shows that stopping a left b
  // alone.
  EXPECT_EQ(fuse.exploded, 1);
  EXPECT_FALSE(b.Running());

  bool after = false;
  struct Chain : Component {
    bool* flag = nullptr;
    TimedSequence Run(SequenceHandle inner) {
      co_await inner;
      *flag = true;
    }
  };
  auto& chain = fuse.Object().Add<Chain>();
  chain.flag = &after;
  SequenceHandle inner = fuse.StartSequence(fuse.Burn(1.f));
  chain.StartSequence(chain.Run(inner));
  // The inner fuse takes 1 s: at 0.9 s the outer sequence is still held, and by 1.1 s it has gone
  // on.
  rt.StepSeconds(0.9);
  EXPECT_FALSE(after);
  rt.StepSeconds(0.2);
  EXPECT_TRUE(after);

  fuse.StartSequence(fuse.Burn(1.f));
  fuse.StartSequence(fuse.Burn(1.f));
  // Burns that finished or were stopped earlier are not counted, only the two just started.
  EXPECT_EQ(fuse.RunningSequenceCount(), 2);
  fuse.StopAllSequences();
  EXPECT_EQ(fuse.RunningSequenceCount(), 0);
}

TEST(TimedSequence, NextPhysicsStepResumesOncePerStep) {
  Runtime rt;
  auto& fuse = rt.CreateObject("bomb").Add<Fuse>();
  fuse.StartSequence(fuse.Physics());
  rt.Step(0.02);
  // A 0.02 s frame brings one physics step here, and the second await must not be satisfied by the
  // same step as the first.
  EXPECT_EQ(fuse.steps, 1);
  rt.Step(0.02);
  EXPECT_EQ(fuse.steps, 2);
}

// Lives outside the component so that ticks can still be counted once the Repeater is destroyed
// and its own fields cannot be read.
int g_totalTicks = 0;

struct Repeater : Component {
  int ticks = 0;
  int once = 0;
  void Tick() {
    ++ticks;
    ++g_totalTicks;
  }
  void Once() { ++once; }
};

TEST(ScheduledCall, OnceRepeatingAndCancelled) {
  Runtime rt;
  SceneObject& o = rt.CreateObject("controller");
  auto& r = o.Add<Repeater>();
  r.Schedule(&Repeater::Tick, 0.f, 0.5f);
  r.Schedule(&Repeater::Once, 1.f);
  EXPECT_TRUE(r.IsScheduled(&Repeater::Once));
  rt.StepSeconds(2.0, 0.05);
  EXPECT_EQ(r.ticks, 5);  // at 0, 0.5, 1, 1.5, 2
  EXPECT_EQ(r.once, 1);
  // A one-time call drops off the schedule once it has fired, without being cancelled.
  EXPECT_FALSE(r.IsScheduled(&Repeater::Once));
  r.CancelSchedule(&Repeater::Tick);
  rt.StepSeconds(2.0, 0.05);
  EXPECT_EQ(r.ticks, 5);

  r.Schedule(&Repeater::Tick, 0.5f, 0.5f);
  rt.Destroy(o);
  const int before = g_totalTicks;
  // Left alive, the repeater would tick from 0.5 s on; its object goes at the end of the first
  // frame, before that.
  rt.StepSeconds(2.0);  // the owner is gone: its calls end with it
  EXPECT_EQ(g_totalTicks, before);
}

}  // namespace
