/*
 * Follows the photo cycle of TargetCrowd through its static events: a refresh is announced, half a
 * second later the camera is on for one frame, then a random countdown is announced and the next
 * refresh waits for it. The fixture's logs record events and times, and RunWatchingCamera adds
 * what the camera did in between. The tests compare the two, and also check the range of the
 * countdown and what a death stops.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrowdTestScene.h"

namespace {

class TargetCrowdTest : public CrowdTestScene {
 protected:
  float Now() const { return rt->GetTime().time; }

  // Steps frame by frame until `until`, noting the frames after which the camera is on.
  void RunWatchingCamera(const TargetCrowd& target, float until) {
    // A handle of its own, taken before the loop, because the target may be destroyed while the
    // frames run; from then on Alive() guards each access.
    Ref<SceneObject> camera = target.targetCamera;
    while (Now() < until) {
      rt->StepFrames(1);
      if (camera.Alive() && camera->ActiveSelf()) {
        cameraOnFrames.push_back(rt->GetTime().frameCount);
        cameraOnTimes.push_back(Now());
        cameraRotations.push_back(camera->GetTransform().Rotation());
      }
    }
  }

  // The logs are members so that they listen before a test body spawns its target. The first
  // refresh is announced during creation and would be missed otherwise.
  EventLog<> refreshLog{TargetCrowd::OnRefreshTargetPhoto};
  EventLog<int> countdownLog{TargetCrowd::OnWatchCountDownRefresh};
  EventLog<> deathLog{TargetCrowd::OnTargetDeath};
  std::vector<long> cameraOnFrames;
  std::vector<float> cameraOnTimes;
  std::vector<float> cameraRotations;
};

// Things happen on frame boundaries, so a wait may end up to one frame late but not early; this is
// the width of the windows below.
constexpr float kFrame = 1.f / 60.f;

TEST_F(TargetCrowdTest, APhotoEveryFewSecondsWithTheCameraOnForOneFrame) {
  Random::ScriptInts({0, 10, 29, 17});  // the look, then three countdowns
  TargetCrowd& target = Spawn<TargetCrowd>(TargetTemplate(), {4.f, 2.f});
  const float t0 = Now();
  ASSERT_EQ(refreshLog.calls.size(), 1u);  // announced at creation
  // Turned on purpose, so that the rotation of 0 expected below shows that it is reset for the
  // photo.
  target.targetCamera->GetTransform().SetLocalRotation(30.f);

  // Three half-second delays and the first two countdowns, 40.5 s, plus 0.1 s for waits that end
  // on a later frame. The third countdown, 17, is announced but does not run out, so there are
  // three refreshes and not four.
  RunWatchingCamera(target, t0 + 0.5f + 10.f + 0.5f + 29.f + 0.5f + 0.1f);

  ASSERT_EQ(countdownLog.calls.size(), 3u);
  EXPECT_EQ(std::get<0>(countdownLog.calls[0]), 10);
  EXPECT_EQ(std::get<0>(countdownLog.calls[1]), 29);
  EXPECT_EQ(std::get<0>(countdownLog.calls[2]), 17);
  ASSERT_EQ(refreshLog.calls.size(), 3u);
  ASSERT_EQ(cameraOnFrames.size(), 3u);
  for (std::size_t i = 0; i + 1 < cameraOnFrames.size(); ++i) {
    // A second lit frame in a row would be recorded as the previous number plus one.
    EXPECT_GT(cameraOnFrames[i + 1], cameraOnFrames[i] + 1) << "on for more than one frame";
  }
  for (float rotation : cameraRotations) EXPECT_FLOAT_EQ(rotation, 0.f);

  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Half a second after the announcement the camera takes its one frame...
    EXPECT_GE(cameraOnTimes[i], refreshLog.times[i] + 0.5f - 1e-4f);
    EXPECT_LT(cameraOnTimes[i], refreshLog.times[i] + 0.5f + kFrame);
    // ...and the next frame it is off again and the countdown is announced.
    EXPECT_NEAR(countdownLog.times[i], cameraOnTimes[i] + kFrame, 1e-4f);
    if (i + 1 < 3) {
      const float wait = static_cast<float>(std::get<0>(countdownLog.calls[i]));
      EXPECT_GE(refreshLog.times[i + 1], countdownLog.times[i] + wait - 1e-4f);
      EXPECT_LT(refreshLog.times[i + 1], countdownLog.times[i] + wait + kFrame);
    }
  }
}

TEST_F(TargetCrowdTest, TheCountdownNeverReachesTheUpperBound) {
  struct Case {
    int min;
    int max;
  };
  for (const Case& c : {Case{10, 30}, Case{3, 4}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    // The log is shared by both cases, so the countdowns of the case before must go.
    countdownLog.calls.clear();
    TargetCrowd& target = Spawn<TargetCrowd>(TargetTemplate(c.min, c.max));
    rt->StepSeconds(400.0, 0.05);
    // The longest round is 0.5 + 29 s and a few steps of 0.05 s, so 400 s hold at least 13
    // countdowns even if each draw is the largest.
    ASSERT_GE(countdownLog.calls.size(), 12u);
    for (const auto& [seconds] : countdownLog.calls) {
      EXPECT_GE(seconds, c.min);
      EXPECT_LE(seconds, c.max - 1);
    }
    // A target left over from the first case would go on announcing 10 to 29 s into the second,
    // where only 3 is allowed.
    rt->Destroy(target.Object());
    rt->StepFrames(1);
  }
}

TEST_F(TargetCrowdTest, KilledBeforeItsFirstPhotoItStillDiesOnceAndStopsTakingPhotos) {
  TargetCrowd& target = Spawn<TargetCrowd>(TargetTemplate());
  Ref<SceneObject> ref = target.Object().Handle();
  rt->StepFrames(1);
  // One frame after creation, well before the half second at which the first photo is due.
  target.HPController(150, 2);
  rt->StepFrames(1);
  EXPECT_EQ(deathLog.calls.size(), 1u);
  EXPECT_EQ(controller->killedNumber, 1);

  RunWatchingCamera(target, Now() + 40.f);
  EXPECT_FALSE(ref.Alive());
  EXPECT_EQ(deathLog.calls.size(), 1u);
  // This one is the announcement made at creation.
  EXPECT_EQ(refreshLog.calls.size(), 1u);
  EXPECT_LE(countdownLog.calls.size(), 1u);
  EXPECT_EQ(controller->killedNumber, 1);
}

}  // namespace
