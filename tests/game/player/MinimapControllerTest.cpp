#include <gtest/gtest.h>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "player/MinimapController.h"
#include "player/SpyPlayer.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/UIFactory.h"

namespace {

constexpr double kStep = 0.02;  // one physics step per frame

class MinimapControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    SceneObject& spyObject = rt.CreateObject("PlayerSpy");
    rt.CreateObject("Picture", &spyObject);
    spy = &spyObject.Add<SpyPlayer>();
    SceneObject& canvas = ui::CreateCanvas(rt);
    SceneObject& map = ui::CreateRect(canvas, "Minimap");
    picture = &map.Add<RawImage>();
    outline = &ui::CreateImage(map, "Outline", "", {}, {100.f, 100.f});
    controller = &map.Add<MinimapController>();
    controller->minimap = picture->HandleAs<RawImage>();
    controller->minimapOutline = outline->HandleAs<Image>();
  }

  // Steps with the spy measured at `speed`, as if it reported that speed before every step.
  void StepsAt(float speed, int steps) {
    for (int i = 0; i < steps; ++i) {
      spy->movingSpeed = speed;
      rt.StepFrames(1, kStep);
    }
  }
  void ExpectAlphas(float alpha) {
    EXPECT_NEAR(picture->Alpha(), alpha, 0.01f);
    EXPECT_NEAR(outline->Alpha(), alpha, 0.01f);
  }

  Runtime rt;
  SpyPlayer* spy = nullptr;
  RawImage* picture = nullptr;
  Image* outline = nullptr;
  MinimapController* controller = nullptr;
};

TEST_F(MinimapControllerTest, FindsTheSpyAtCreation) {
  EXPECT_EQ(controller->spyPlayer.Get(), spy);
}

TEST_F(MinimapControllerTest, FadesAfterStandingStillAndComesBackOnMoving) {
  rt.StepFrames(1, kStep);  // first frame: Start
  const int before = controller->stopFrames;
  // Fifty-one standing steps only reach the deciding count: nothing has started to fade yet.
  StepsAt(0.f, 51 - before);
  EXPECT_EQ(controller->stopFrames, 51);
  EXPECT_EQ(controller->moveFrames, 0);
  ExpectAlphas(1.f);
  // The next step starts the fade; a fresh fade every step, so the alpha settles at 30 %.
  StepsAt(0.f, 2);
  EXPECT_LT(picture->Alpha(), 1.f);
  StepsAt(0.f, 200);
  ExpectAlphas(0.3f);

  // Moving: exactly the threshold speed counts as moving. A single moving step resets the
  // standing count; fifty moving steps change nothing; after that it turns opaque again.
  StepsAt(MinimapController::kStandingSpeed, 1);
  EXPECT_EQ(controller->stopFrames, 0);
  EXPECT_EQ(controller->moveFrames, 1);
  StepsAt(1.f, 50);
  ExpectAlphas(0.3f);
  StepsAt(1.f, 200);
  ExpectAlphas(1.f);
}

TEST_F(MinimapControllerTest, AlternatingStepsNeverStartAFade) {
  picture->SetAlpha(0.6f);
  outline->SetAlpha(0.6f);
  for (int i = 0; i < 100; ++i) {
    StepsAt(0.f, 30);
    StepsAt(2.f, 30);
  }
  ExpectAlphas(0.6f);
  EXPECT_LE(controller->moveFrames, 50);
}

}  // namespace
