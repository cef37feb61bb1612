#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "ui/LargeMapRefresh.h"

namespace {

// The large map's camera draws while its picture shows: at once when it comes into view, then
// ten times a second of game time, never while the game is paused, never while it is hidden.
class LargeMapRefreshTest : public testing::Test {
 protected:
  LargeMapRefreshTest() {
    SceneObject& o = rt_.CreateObject("LargeMapCamera");
    camera_ = &o.Add<Camera>();
    camera_->targetTexture = std::make_shared<RenderTexture>(64, 32);
    auto& refresh = o.Add<LargeMapRefresh>();
    viewer_ = &rt_.CreateObject("Map");
    viewer_->SetActive(false);
    refresh.viewers.push_back(viewer_->Handle());
    rt_.Step(1.0 / 60.0);
  }

  // How many of `frames` frames of 1/60 s the camera draws in.
  int DrawnFrames(int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      rt_.Step(1.0 / 60.0);
      drawn += camera_->Enabled() ? 1 : 0;
    }
    return drawn;
  }

  Runtime rt_;
  Camera* camera_ = nullptr;
  SceneObject* viewer_ = nullptr;
};

TEST_F(LargeMapRefreshTest, DrawsOnlyWhileShownAndAFewTimesASecond) {
  EXPECT_EQ(DrawnFrames(60), 0) << "hidden";

  viewer_->SetActive(true);
  rt_.Step(1.0 / 60.0);
  EXPECT_TRUE(camera_->Enabled()) << "the frame it comes into view";
  const int second = DrawnFrames(60);
  EXPECT_GE(second, 9);
  EXPECT_LE(second, 11);

  // Hidden and shown again: drawn again at once, whenever the last picture was.
  viewer_->SetActive(false);
  EXPECT_EQ(DrawnFrames(3), 0);
  viewer_->SetActive(true);
  rt_.Step(1.0 / 60.0);
  EXPECT_TRUE(camera_->Enabled());
}

TEST_F(LargeMapRefreshTest, APausedGameIsDrawnOnceWhenShown) {
  rt_.SetTimeScale(0.f);
  viewer_->SetActive(true);
  EXPECT_EQ(DrawnFrames(120), 1);
  rt_.SetTimeScale(1.f);
  EXPECT_GE(DrawnFrames(60), 9);
}

}  // namespace
