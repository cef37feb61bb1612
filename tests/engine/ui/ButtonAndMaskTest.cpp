/*
 * Sends simulated presses, drags and releases to a button in the middle of a canvas and counts the
 * clicks that come out. A click needs a press and a release on a button that stays usable and
 * shown in between. The later tests put masks and images over or under that button to show what
 * stops a press. Sibling order decides which is on top, and a new object goes above those already
 * there.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputMask.h"
#include "ui/TextLabel.h"

namespace {

class ButtonTest : public UITest {
 protected:
  ButtonTest()
      : button_(ui::CreateButton(*canvas_, "Plant", "", "Plant", {}, {200.f, 200.f},
                                 [this] { ++clicks_; })) {}
  Vec2 Centre() { return DevicePointOf(*button_.Object().Get<UIRect>()); }

  int clicks_ = 0;
  Button& button_;
};

TEST_F(ButtonTest, ClicksOnReleaseOverItOnly) {
  Press(Centre());
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(button_.IsPressed());
  Release();
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_.IsPressed());

  // Pressed, then dragged off before letting go: no click.
  Press(Centre());
  Drag(Centre() + Vec2{400.f, 0.f});
  Release();
  EXPECT_EQ(clicks_, 1);

  // A press that starts elsewhere and ends on the button is no click either.
  Press(Centre() + Vec2{400.f, 0.f});
  Drag(Centre());
  Release();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, AnUnusableButtonIgnoresThePointerAndCode) {
  button_.interactable = false;
  Tap(Centre());
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(button_.Click());
  EXPECT_EQ(button_.FeedbackTint(), button_.disabledTint);
  button_.interactable = true;
  EXPECT_TRUE(button_.Click());
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, MadeUnusableWhileHeldItDoesNotClick) {
  Press(Centre());
  // The frame in between lets the UI notice the change. The button is usable again before the
  // release, so the missing click proves that the press was dropped, not merely refused at the
  // end.
  button_.interactable = false;
  Frame();
  button_.interactable = true;
  Release();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, HiddenWhileHeldItDoesNotClick) {
  Press(Centre());
  // No frame runs between hiding and showing, so the hiding itself has to cancel the press; a
  // check once per frame would miss it.
  button_.Object().SetActive(false);
  button_.Object().SetActive(true);
  Release();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, AnUnusableButtonStillCoversWhatIsUnderIt) {
  int under = 0;
  ui::CreateButton(*canvas_, "Under", "", "", {}, {400.f, 400.f}, [&under] { ++under; })
      .Object()
      .SetAsFirstSibling();
  button_.interactable = false;
  Tap(Centre());
  EXPECT_EQ(under, 0);
}

TEST_F(ButtonTest, TheLabelOnAButtonPassesThePressToIt) {
  TextLabel* label = button_.Object().Find("Text")->Get<TextLabel>();
  // Makes the label the topmost thing hit, so the press has to travel up to the button that holds
  // it.
  label->raycastTarget = true;
  Tap(Centre());
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
  // Both events arrive before the UI runs. Looking at just the final pointer state would show
  // nothing held and lose the tap.
  Input::Get().PressPointer(Centre());
  Input::Get().ReleasePointer();
  Frame();
  EXPECT_EQ(clicks_, 1);
}

class InputMaskTest : public ButtonTest {};

TEST_F(InputMaskTest, AShownMaskBlocksWhatLiesUnderIt) {
  SceneObject& mask = ui::CreateRect(*canvas_, "BombPlantingMask", {}, {1920.f, 1080.f});
  mask.Add<InputMask>();
  Tap(Centre());
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(System().IsPointerOverUI(Centre()));
  // The mask counts as UI under the pointer but is not itself a widget that takes the press.
  EXPECT_EQ(System().WidgetAt(Centre()), nullptr);

  mask.SetActive(false);
  Tap(Centre());
  EXPECT_EQ(clicks_, 1);

  // A mask only covers its own rectangle.
  mask.SetActive(true);
  mask.Get<UIRect>()->sizeDelta = {100.f, 100.f};
  // The mask now spans 550 to 650 across, while the button reaches from -100 to 100.
  mask.Get<UIRect>()->SetAnchoredPosition({600.f, 0.f});
  Tap(Centre());
  EXPECT_EQ(clicks_, 2);
}

TEST_F(InputMaskTest, AMaskUnderTheButtonDoesNotBlockIt) {
  SceneObject& mask = ui::CreateRect(*canvas_, "Mask", {}, {1920.f, 1080.f});
  mask.Add<InputMask>();
  mask.SetAsFirstSibling();
  Tap(Centre());
  EXPECT_EQ(clicks_, 1);
}

TEST_F(InputMaskTest, GraphicsBlockUnlessTheyLetThePointerThrough) {
  Image& shade = ui::CreateImage(*canvas_, "Shade", "", {}, {1920.f, 1080.f}, {0, 0, 0, 0.f});
  Tap(Centre());
  EXPECT_EQ(clicks_, 0);  // even a transparent shade catches presses
  shade.raycastTarget = false;
  Tap(Centre());
  EXPECT_EQ(clicks_, 1);
  shade.raycastTarget = true;
  shade.SetEnabled(false);
  Tap(Centre());
  EXPECT_EQ(clicks_, 2);
}

}  // namespace
