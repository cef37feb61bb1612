/*
 * Tests the information panel of a building. Two plain tests check the static helpers that choose
 * the panel's side and count its hearts; the rest play the first level with its buildings but an
 * empty street. They share one path: the spy is put beside a building, the information button is
 * pressed, frames are stepped, and the panel is then read through the reference its BuildingHealth
 * holds. The steps cannot be left out, because the panel slides in and refreshes over several
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "physics/CircleCollider2D.h"
#include "render/Camera.h"
#include "structures/BuildingHealth.h"
#include "structures/StructureInfoController.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {

// On this 1000 by 500 screen the dividing lines are x = 500 and y = 300, which is 60 % of the
// height. Both comparisons are strict, so one more pixel on either axis turns the placement.
TEST(StructureInfoPlacementTest, DownAndLeftInTheRightHalfOrTheTopFortyPercent) {
  const Vec2 screen{1000.f, 500.f};
  struct Case {
    Vec2 at;  // UI world position: pixels from the bottom-left, y up
    bool up;
  };
  const std::vector<Case> cases = {
      {{100.f, 100.f}, true},   // lower left
      {{500.f, 300.f}, true},   // exactly on both lines: neither is passed
      {{501.f, 100.f}, false},  // right half
      {{100.f, 301.f}, false},  // top 40 %
      {{900.f, 450.f}, false},  // top right
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StructureInfoController::IsUpPlacement(c.at, screen), c.up)
        << c.at.x << "," << c.at.y;
  }
}

TEST(StructureInfoPlacementTest, HeartsForTheKindsDisplayHitPoints) {
  // 600 gives 9 and 1200 gives 19, so a plain division by 60 would fail on these two rows although
  // it gives the right count for the other three, for example 2150 / 60 = 35.
  const std::vector<std::pair<int, int>> cases = {
      {2150, 35}, {1200, 19}, {1850, 30}, {600, 9}, {0, 0}};
  for (const auto& [hp, hearts] : cases)
    EXPECT_EQ(StructureInfoController::HeartsFor(hp), hearts) << hp;
}

// The first level with an empty street; the spy is put beside a building and presses the
// information button as a player does.
class StructureInfoPanelTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    UISystem::SetScreenSize({1280.f, 720.f});
    LevelFile level = Shipped("levels/level1.json");
    level.levelData.crowdsNumber = 0;
    level.levelData.policeNumber = 0;
    level.levelData.equippedNumber = 0;
    // The list keeps each building's name, position and size, which the helpers need after the
    // local level is gone.
    buildings = level.buildings;
    Load(level);
    StartPlay();
  }

  SceneObject& Spy() { return *Rt().Find("PlayerSpy"); }
  SceneObject& BuildingNamed(const LevelBuilding& b) { return *Rt().Find(b.name); }
  BuildingHealth& Health(const LevelBuilding& b) { return *BuildingNamed(b).Get<BuildingHealth>(); }
  // The spy ends 0.4 units below the building's lower edge: for one 2 units high, 1.4 below its
  // centre. The frames let the scene notice the move before the button is pressed.
  void StandBeside(const LevelBuilding& b) {
    Spy().GetTransform().SetPosition(b.position - Vec2{0.f, b.size.y * 0.5f + 0.4f});
    Rt().StepFrames(3);
  }
  bool PressInformation() { return LevelInterfaceButtons::Press(Rt(), "information"); }
  // A panel already marked for destruction counts as closed, although the reference may still lead
  // to it. Callers must therefore check for null.
  StructureInfoController* PanelOf(const LevelBuilding& b) {
    SceneObject* panel = Health(b).structureInfoPanelInstance.Get();
    return panel != nullptr && !panel->IsDestroying() ? panel->Get<StructureInfoController>()
                                                      : nullptr;
  }
  int OpenPanels() {
    int n = 0;
    for (const LevelBuilding& b : buildings) n += PanelOf(b) != nullptr;
    return n;
  }

  std::vector<LevelBuilding> buildings;
};

TEST_F(StructureInfoPanelTest, PressingTwiceOpensThenClosesAndOnlyTheNearBuildingOpens) {
  const LevelBuilding& shop = buildings[0];
  StandBeside(shop);
  ASSERT_TRUE(PressInformation());
  Rt().StepFrames(2);
  StructureInfoController* panel = PanelOf(shop);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(OpenPanels(), 1);
  EXPECT_EQ(panel->Object().Parent(), Rt().Find("Canvas/DeployingBombs"));
  EXPECT_EQ(panel->infoTitle.Get()->Text(), "Shop");
  // A shop: noticed 2 of 5, draws people 3 of 5.
  for (int i = 0; i < StructureInfoController::kIcons; ++i) {
    EXPECT_EQ(panel->camouflageIcons[i].Get()->sprite.Name(),
              i < 2 ? "infopanel/eye" : "infopanel/eye_faded")
        << i;
    EXPECT_EQ(panel->attractiveIcons[i].Get()->sprite.Name(),
              i < 3 ? "infopanel/magnet" : "infopanel/magnet_faded")
        << i;
  }

  ASSERT_TRUE(PressInformation());
  EXPECT_EQ(OpenPanels(), 1) << "closing slides out first";
  // Longer than the 0.3 s slide, so the object is gone and the building's reference reads null.
  Rt().StepSeconds(0.4);
  EXPECT_EQ(Health(shop).structureInfoPanelInstance.Get(), nullptr);
  EXPECT_EQ(OpenPanels(), 0);

  // Standing beside nothing, the button opens nothing.
  Spy().GetTransform().SetPosition({0.2f, 0.2f});
  Rt().StepFrames(3);
  PressInformation();
  Rt().StepFrames(2);
  EXPECT_EQ(OpenPanels(), 0);
}

TEST_F(StructureInfoPanelTest, HeartsAtFullAndHalfHealthAndNoneOnceDestroyed) {
  const LevelBuilding& shop = buildings[0];
  StandBeside(shop);
  ASSERT_TRUE(PressInformation());
  // Twelve frames give the panel time for its periodic refresh; the same wait follows each change
  // of health below.
  Rt().StepFrames(12);
  StructureInfoController& panel = *PanelOf(shop);
  // A shop's display hit points are 700: 11 hearts long.
  EXPECT_EQ(panel.maxHearts, 11);
  EXPECT_EQ(panel.healthBar.Get()->Value(), 11.f);
  EXPECT_EQ(panel.currentHealthBar.Get()->Value(), 11.f);

  BuildingHealth& health = Health(shop);
  health.hpNow = health.hp / 2;
  Rt().StepFrames(12);
  EXPECT_EQ(panel.currentHealthBar.Get()->Value(), 5.f) << "half of 11, truncated";

  health.hpNow = 0;
  Rt().StepFrames(12);
  // At zero the bar's object is switched off, so its slider value is not read any more.
  EXPECT_FALSE(panel.currentHealthBar.Get()->Object().ActiveSelf());
  EXPECT_EQ(panel.healthBar.Get()->Value(), 11.f) << "the full row stays";
}

TEST_F(StructureInfoPanelTest, ShowsTheFirstEighteenPeopleInsideAndFadedPlacesOtherwise) {
  const LevelBuilding& shop = buildings[0];
  StandBeside(shop);
  ASSERT_TRUE(PressInformation());
  Rt().StepFrames(12);
  StructureInfoController& panel = *PanelOf(shop);
  for (const Ref<Image>& face : panel.population) {
    EXPECT_EQ(face.Get()->sprite.Name(), "infopanel/face_faded");
  }

  // Twenty people inside, each with its own look.
  BuildingHealth& health = Health(shop);
  // Two more people than there are faces, so the last two must be left out. Face 17 shows person
  // 17, whose look is civilian2#17.
  for (int i = 0; i < 20; ++i) {
    SceneObject& person = Rt().CreateObject("Person" + std::to_string(i));
    // Far from the building, so the people count as inside only through the list filled below.
    person.GetTransform().SetPosition({-50.f, -50.f});
    auto& crowd = person.Add<IndividualCrowd>();
    crowd.currentSkinSprite =
        Sprite("people/civilian" + std::to_string(i % 3) + "#" + std::to_string(i));
    health.currentCrowdsInside.push_back(person.Add<CircleCollider2D>(0.1f).HandleAs<Collider2D>());
  }
  Rt().StepFrames(6);
  for (int k = 0; k < StructureInfoController::kFaces; ++k) {
    EXPECT_EQ(panel.population[k].Get()->sprite.Name(),
              "people/civilian" + std::to_string(k % 3) + "#" + std::to_string(k))
        << k;
  }
}

TEST_F(StructureInfoPanelTest, FollowsTheBuildingAndSlidesOutWhenTheSpyWalksAway) {
  const LevelBuilding& shop = buildings[2];  // the bookshop, away from the screen's edges
  StandBeside(shop);
  ASSERT_TRUE(PressInformation());
  Rt().StepSeconds(0.5);
  StructureInfoController& panel = *PanelOf(shop);
  ASSERT_EQ(panel.infoTitle.Get()->Text(), "Bookshop");
  UIRect& content = *panel.panelChildren.Get();
  EXPECT_NEAR(content.AnchoredPosition().x, 0.f, 0.5f) << "slid in";
  // The panel stands at the building's screen point plus the placement's offset.
  const Vec3 offset = panel.isUp ? panel.panelOffsetUp : panel.panelOffsetDown;
  const Vec2 expected =
      UISystem::WorldToUI(*Camera::Main(), shop.position + Vec2{offset.x, offset.y});
  EXPECT_NEAR(panel.GetTransform().Position().x, expected.x, 1.f);
  EXPECT_NEAR(panel.GetTransform().Position().y, expected.y, 1.f);

  // Just within reach the panel stays; beyond it, it is gone within six frames and 0.3 s.
  Spy().GetTransform().SetPosition(shop.position + Vec2{0.f, -1.9f});
  Rt().StepFrames(12);
  // The same address shows that the first panel stayed, rather than closed and opened again.
  ASSERT_EQ(PanelOf(shop), &panel);
  // The reach ends somewhere between 1.9 and 2.5 units below the centre. The reference to the
  // panel must not be used once it has slid out.
  Spy().GetTransform().SetPosition(shop.position + Vec2{0.f, -2.5f});
  Rt().StepFrames(6);
  Rt().StepSeconds(0.32);
  EXPECT_EQ(Health(shop).structureInfoPanelInstance.Get(), nullptr);
}

TEST_F(StructureInfoPanelTest, APanelBesideTheScreensEdgeIsMovedInToBeReadWhole) {
  const LevelBuilding& shop = buildings[0];  // the top-left shop: down and left, off the edge
  StandBeside(shop);
  ASSERT_TRUE(PressInformation());
  Rt().StepSeconds(0.5);
  StructureInfoController& panel = *PanelOf(shop);
  EXPECT_FALSE(panel.isUp);
  // Corner 0 is the lower left and corner 2 the upper right; half a pixel is allowed for rounding.
  const auto corners = panel.panelChildren.Get()->WorldCorners();
  EXPECT_GE(corners[0].x, -0.5f);
  EXPECT_GE(corners[0].y, -0.5f);
  EXPECT_LE(corners[2].x, 1280.5f);
  EXPECT_LE(corners[2].y, 720.5f);
}

}  // namespace
