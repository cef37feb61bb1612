/*
 * Loads shipped level files into a running scene and checks that the objects, templates, sounds
 * and camera come out as the level's rules need them. A test usually parses a level with Shipped,
 * hands it to Load, then reads the scene through Controller() and through object paths given to
 * Find. The first group compares the scene with the parsed file; later ones instantiate templates,
 * step frames or inflict damage and look at the result. ASSERT guards what later lines dereference
 * or index, while EXPECT lets a test go on to report further differences.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/Assets.h"
#include "assets/SoundAsset.h"
#include "audio/AudioDevice.h"
#include "audio/SoundPlayer.h"
#include "common/BombIndex.h"
#include "common/LevelLayers.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/PoliceSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "game/support/LevelSceneFixture.h"
#include "nav/NavigationSystem.h"
#include "nav/PathAgent.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "player/SpyPlayer.h"
#include "render/Animator.h"
#include "render/Camera.h"
#include "render/LineRenderer.h"
#include "render/ParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "scenes/AutoplayBot.h"
#include "scenes/CameraBounds.h"
#include "scenes/LevelTemplates.h"
#include "structures/BombExploding.h"
#include "structures/BuildingHealth.h"
#include "structures/HighBuildingSpecial.h"
#include "structures/HospitalSpecial.h"
#include "ui/InGameUIManager.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"

namespace {

// The parameter is the path of a level file, so one TEST_P body runs once for each path in the
// instantiation further down.
class LevelSceneBuilderTest : public LevelSceneTest,
                              public ::testing::WithParamInterface<const char*> {};

// Every building carries what the level's rules look up on it, by name and by layer.
TEST_P(LevelSceneBuilderTest, BuildingsCarryWhatTheRulesLookUp) {
  const LevelFile level = Shipped(GetParam());
  Runtime& rt = Load(level);
  InLevelController& controller = Controller();
  // The loop below indexes attractiveObjective with the file's building index, so the sizes must
  // agree first; a shorter list would be read past its end.
  ASSERT_EQ(controller.attractiveObjective.size(), level.buildings.size());
  for (std::size_t i = 0; i < level.buildings.size(); ++i) {
    const LevelBuilding& b = level.buildings[i];
    SCOPED_TRACE(b.name);
    SceneObject* o = rt.Find("Scene/Objectives/" + b.name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(controller.attractiveObjective[i].Get(), o) << "the file's order is the list's";
    EXPECT_EQ(o->Tag(), b.kind);
    EXPECT_EQ(o->Layer(), 8);
    auto* area = o->Get<BoxCollider2D>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsTrigger());
    EXPECT_EQ(area->Size(), b.size);
    auto* health = o->Get<BuildingHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->hp, b.hp);
    // A building starts undamaged: its full and its current hit points both come from the file's
    // hp.
    EXPECT_EQ(health->hpNow, b.hp);
    EXPECT_TRUE(health->hpLeftBar.Alive()) << "HPbar/HPbarFiller";
    EXPECT_TRUE(health->hpValueDisplayer.Alive()) << "HPbar/HPtext";
    EXPECT_TRUE(health->bombsDeployingPanel.Alive()) << "Canvas/DeployingBombs";
    EXPECT_TRUE(health->oneShotPlayer.Alive());
    EXPECT_TRUE(static_cast<bool>(health->bombImage));
    EXPECT_TRUE(static_cast<bool>(health->crowdEnterExitAnim));
    EXPECT_NE(o->Find("Light"), nullptr);
    ASSERT_NE(o->Find("MinimapIcon"), nullptr);
    EXPECT_NE(o->Find("MinimapIcon")->Get<SpriteRenderer>(), nullptr);
    SceneObject* smoke = rt.Find("Scene/Objectives/" + b.name + "/SmokeParticle");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(smoke->Get<ParticleEffect>(), nullptr);
    EXPECT_FALSE(smoke->Get<ParticleEffect>()->IsPlaying()) << "smokes only while planting";
    // Comparing two booleans checks both directions: the component is there on a building of its
    // kind and absent from a building of another kind.
    EXPECT_EQ(o->Get<HighBuildingSpecial>() != nullptr, b.kind == "HighBuilding");
    EXPECT_EQ(o->Get<HospitalSpecial>() != nullptr, b.kind == "Hospital");
  }
}

TEST_P(LevelSceneBuilderTest, ControllerFieldsAndSharedObjectsAreSet) {
  const LevelFile level = Shipped(GetParam());
  Runtime& rt = Load(level);
  InLevelController& c = Controller();
  EXPECT_EQ(c.levelData, level.levelData);
  EXPECT_EQ(c.money, level.levelData.defaultMoney);
  // The countdown runs in tenths of the file's unit: a countdownTime of 60 must give a
  // countDownNum of 600.
  EXPECT_EQ(c.countDownNum, level.levelData.countdownTime * 10);
  ASSERT_TRUE(c.mainCam.Alive());
  EXPECT_NE(c.mainCam.Get()->Get<Camera>(), nullptr);
  EXPECT_EQ(c.mainCam.Get()->Parent(), c.mainCamParent.Get()) << "the camera hangs under its rig";
  EXPECT_EQ(c.playerSpy.Get(), rt.Find("PlayerSpy"));
  // The loop goes over addresses, so the references are looked at in place and a new player joins
  // the check by adding its field to the braces.
  for (const auto* player : {&c.cashPlayer, &c.cashErrorPlayer, &c.fusingPlayer, &c.c4BeepPlayer,
                             &c.oneShotPlayer, &c.sirenPlayer}) {
    EXPECT_TRUE(player->Alive());
  }
  ASSERT_TRUE(c.toxicSmoke.Alive());
  ASSERT_TRUE(c.healingSmoke.Alive());
  // Both smokes exist from the start but are switched off, so finding them alive is not enough: an
  // active one would show before anything set it off.
  EXPECT_FALSE(c.toxicSmoke.Get()->ActiveSelf());
  EXPECT_FALSE(c.healingSmoke.Get()->ActiveSelf());
  // Indices 0 to 7 are used directly on this list by the bomb template test below, so a change in
  // the count has to be made there too.
  EXPECT_EQ(c.bombs.size(), 8u);
  EXPECT_EQ(c.bombImages.size(), 8u);
  EXPECT_FALSE(c.policeSounds.empty());
  EXPECT_FALSE(c.policeSiren.empty());
  EXPECT_EQ(c.randomSpawnPoints, level.spawnPoints);
  EXPECT_EQ(c.crowdsMask, LevelLayers::kCrowdsMask);
  for (const Ref<SceneObject>* parent :
       {&c.crowdBackground, &c.setBombBackground, &c.hpBarParent, &c.speechBubbleParent}) {
    EXPECT_TRUE(parent->Alive());
  }
  EXPECT_TRUE(c.hpBarTemplate && c.speechBubbleTemplate && c.bombRadiusVisualiser);

  SceneObject* spy = rt.Find("PlayerSpy");
  ASSERT_NE(spy, nullptr);
  EXPECT_EQ(spy->Layer(), LevelLayers::kSpy) << "what plantations fade for";
  ASSERT_NE(spy->Child(0), nullptr);
  EXPECT_NE(spy->Child(0)->Get<Animator>(), nullptr) << "the picture child animates";
  EXPECT_TRUE(spy->Get<SpyPlayer>()->spyAnimator.Alive());
  ASSERT_NE(rt.Find("DeathPlayer"), nullptr);
  EXPECT_NE(rt.Find("DeathPlayer")->Get<SoundPlayer>(), nullptr);
  ASSERT_NE(rt.Find("Canvas"), nullptr);
  EXPECT_NE(rt.Find("Canvas")->Get<InGameUIManager>(), nullptr);
  EXPECT_EQ(rt.Find("BackgroundMusic"), nullptr) << "the menu's music is not the level's";
  // The scene must hold as many RayTest components as the file has watchers; the check is on the
  // number alone, not on where they stand.
  EXPECT_EQ(rt.FindObjectsOfType<RayTest>().size(), level.watchers.size());
}

// The starting population as the controller places it from the templates.
TEST_P(LevelSceneBuilderTest, PeopleAreMadeFromTheirTemplates) {
  const LevelFile level = Shipped(GetParam());
  Load(level);
  InLevelController& c = Controller();
  // Civilians and the target; one more than the level's number may step into a building and
  // leave at once (people start next to buildings), never more.
  EXPECT_GE(c.currentCivilianCount, level.levelData.crowdsNumber);
  // With a crowdsNumber of 30, for example, a count of 30 or 31 passes, while 29 or 32 fails.
  EXPECT_LE(c.currentCivilianCount, level.levelData.crowdsNumber + 1);
  EXPECT_EQ(c.currentPoliceCount, level.levelData.policeNumber);
  EXPECT_EQ(c.currentPTUCount, level.levelData.equippedNumber);
  int targets = 0;
  // The list keeps its entries after a person is gone, so an entry can resolve to null and must be
  // tested before use.
  for (const Ref<SceneObject>& entry : c.crowds) {
    SceneObject* member = entry.Get();
    if (member == nullptr) continue;  // left the level
    EXPECT_EQ(member->Tag(), "Crowd");
    EXPECT_TRUE(c.crowdsMask.Contains(member->Layer()));
    EXPECT_NE(member->Get<CircleCollider2D>(), nullptr);
    EXPECT_NE(member->Get<PathAgent>(), nullptr);
    auto* crowd = member->Get<IndividualCrowd>();
    ASSERT_NE(crowd, nullptr);
    EXPECT_GT(crowd->hp, 0);
    ASSERT_TRUE(crowd->deathEffect.Alive());
    // The death effect has to be the last child, because the looks are counted below as the
    // children that come before it.
    EXPECT_EQ(crowd->deathEffect.Get(), member->Child(member->ChildCount() - 1));
    EXPECT_FALSE(crowd->deathEffect.Get()->ActiveSelf());
    EXPECT_FALSE(crowd->currentSkinSprite.Empty());
    EXPECT_TRUE(crowd->crowdAnimator.Alive());
    // The casts sort people by their special type. Police and the target get checks of their own,
    // a PTU member only the common ones above, and whoever is left is treated as a civilian.
    if (auto* police = dynamic_cast<PoliceSpecialCrowd*>(crowd)) {
      ASSERT_TRUE(police->searchLight.Alive());
      EXPECT_FALSE(police->searchLight.Get()->ActiveSelf());
    } else if (auto* target = dynamic_cast<TargetCrowd*>(crowd)) {
      ++targets;
      ASSERT_TRUE(target->targetCamera.Alive());
      EXPECT_NE(target->targetCamera.Get()->Get<Camera>()->targetTexture, nullptr)
          << "the photo never draws over the screen";
      // Three of the target's children are not looks, against one for a civilian: with eight
      // children it must list five skins.
      EXPECT_EQ(target->crowdSkins.size(), member->ChildCount() - 3);
    } else if (dynamic_cast<PTUSpecialCrowd*>(crowd) == nullptr) {
      // A civilian: all children but the last are looks, exactly one of them shown.
      ASSERT_EQ(crowd->crowdSkins.size(), member->ChildCount() - 1);
      // Counting the active looks catches both errors: 0 means a person without a picture, 2 or
      // more means pictures drawn over one another.
      int shown = 0;
      for (const auto& skin : crowd->crowdSkins) shown += skin.Get()->ActiveSelf() ? 1 : 0;
      EXPECT_EQ(shown, 1);
    }
  }
  // The target is made along with the civilians, so the loop counts it by type; the level needs
  // exactly one.
  EXPECT_EQ(targets, 1);
}

TEST_P(LevelSceneBuilderTest, WalkableAreaIsTheStreets) {
  const LevelFile level = Shipped(GetParam());
  Runtime& rt = Load(level);
  const WalkableArea& area = rt.GetSystem<NavigationSystem>()->Area();
  EXPECT_EQ(area.Map(), level.Map());
  // A building's position must be blocked, which shows that buildings were cut out of the area and
  // not merely drawn on it.
  for (const LevelBuilding& b : level.buildings) {
    EXPECT_FALSE(area.IsWalkable(b.position)) << b.name;
  }
  for (const LevelObstacle& o : level.obstacles) EXPECT_FALSE(area.IsWalkable(o.position));
  // A spawn point is tested after moving it to the nearest walkable point, whereas the spy's start
  // must be walkable exactly as the file gives it.
  for (Vec2 p : level.spawnPoints) EXPECT_TRUE(area.IsWalkable(area.NearestWalkable(p)));
  EXPECT_TRUE(area.IsWalkable(level.spyStart));
}

// The list is written out by hand, so a new level is covered by the tests above only once its path
// is added here.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelSceneBuilderTest,
                         ::testing::Values("levels/level1.json", "levels/level2.json",
                                           "levels/level3.json"));

class LevelTemplatesTest : public LevelSceneTest {};

TEST_F(LevelTemplatesTest, BombsCarryTheirTypeAndTheLayerTheSquadSearches) {
  Load(Shipped("levels/level1.json"));
  InLevelController& c = Controller();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    SceneObject& bomb = Rt().Instantiate(c.bombs[static_cast<std::size_t>(i)], Vec2{1.f, 1.f});
    auto* exploding = bomb.Get<BombExploding>();
    ASSERT_NE(exploding, nullptr);
    // All eight templates must carry BombExploding, but only at an index that IsBomb accepts does
    // the bomb type have to equal the index.
    if (BombIndex::IsBomb(i)) {
      EXPECT_EQ(static_cast<int>(exploding->bombType), i);
    }
    EXPECT_EQ(bomb.Layer(), 16);
    EXPECT_NE(bomb.Get<CircleCollider2D>(), nullptr);
    ASSERT_TRUE(exploding->audioEffectPlayer.Alive());
    // The player sits on a child of this very instance. Comparing with the new bomb's address
    // proves that the copied reference points into the copy and not back at the template.
    EXPECT_EQ(exploding->audioEffectPlayer.Get()->Object().Parent(), &bomb);
    EXPECT_EQ(exploding->crowdsMask, LevelLayers::kCrowdsMask);
    EXPECT_EQ(exploding->buildingsMask, LevelLayers::kBuildingsMask);
    EXPECT_TRUE(exploding->inLevelController.Alive());
    EXPECT_EQ(exploding->mainCam.Get(), c.mainCam.Get());
    EXPECT_TRUE(exploding->explodingParticleNormal && exploding->fireworkParticle &&
                exploding->dirtyBombParticle && exploding->bombRadiusVisualiser);
  }
}

TEST_F(LevelTemplatesTest, BubblesAndBarsHaveTheirParts) {
  Load(Shipped("levels/level1.json"));
  InLevelController& c = Controller();
  SceneObject& bubble = Rt().Instantiate(c.speechBubbleTemplate, Vec2{});
  EXPECT_EQ(bubble.Layer(), 10);
  ASSERT_NE(bubble.Get<CircleCollider2D>(), nullptr);
  EXPECT_TRUE(bubble.Get<CircleCollider2D>()->IsTrigger());
  auto* controller = bubble.Get<IndividualSpeechBubbleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->arrow.Alive());
  for (const auto* picture :
       {&controller->questionImage, &controller->exclaminationImage, &controller->defuseImage,
        &controller->happyImage, &controller->defuseFailedImage, &controller->defuseSuccessImage}) {
    ASSERT_TRUE(picture->Alive());
    // All six pictures start hidden, so a fresh bubble shows none until one is chosen.
    EXPECT_FALSE(picture->Get()->ActiveSelf());
  }
  SceneObject* bar = c.HPBarInstantiator();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->Child(0), nullptr);
  EXPECT_NE(bar->Child(0)->Get<SpriteRenderer>(), nullptr) << "the first child is the filled part";
}

// A scene change takes every subscriber of the level with it, after real play: people walking,
// bombs fusing and exploding, bubbles over fleeing people.
TEST_F(LevelTemplatesTest, LeavingALevelLeavesNoHandlerBehind) {
  // The added bot plants bombs without any input, which makes the level subscribe and spawn as it
  // would in play.
  Load(Shipped("levels/level2.json"),
       [](Runtime& rt, const LevelFile&) { rt.CreateObject("AutoplayBot").Add<AutoplayBot>(); });
  Rt().StepSeconds(25.0);
  // This and the next check keep the test from passing emptily: had the level subscribed nothing
  // or no bomb been planted, equal counts after Unload would prove nothing.
  EXPECT_GT(EventBase::HandlersOnAllEvents(), HandlersBefore());
  EXPECT_GT(Rt().FindObjectOfType<AutoplayBot>()->BombsPlanted(), 0);
  Unload();
  EXPECT_EQ(Rt().Find("MainController"), nullptr);
  // The count must return to exactly its earlier value; a higher one means some subscriber
  // outlived the level.
  EXPECT_EQ(EventBase::HandlersOnAllEvents(), HandlersBefore());
}

}  // namespace

namespace {

// The loudest sample of a clip, as a share of full scale, decoded the way the game plays it.
float PeakOf(const std::string& clip) {
  const auto asset = Assets::Get().GetSound(clip);
  // No real peak is negative, so -1 marks a clip that could not be loaded, and the lower bound on
  // the explosion clips below rejects it.
  if (asset == nullptr || asset->chunk == nullptr) return -1.f;
  int peak = 0;
  // alen counts bytes, so 8 bytes are 4 samples; the samples of all channels are scanned together.
  const std::size_t count = asset->chunk->alen / sizeof(std::int16_t);
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t v = 0;
    // Copying the bytes avoids reading the byte buffer through a 16-bit pointer, which the
    // language's aliasing and alignment rules do not allow in general.
    std::memcpy(&v, asset->chunk->abuf + i * sizeof(v), sizeof(v));
    // The sample is widened to int first because the magnitude of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  // A sample of -32768 gives 1.0 and one of 16384 gives 0.5.
  return static_cast<float>(peak) / 32768.f;
}

class BlastSoundTest : public LevelSceneTest {
 protected:
  // The destructor runs after TearDown, and also when the test was skipped or stopped at an
  // ASSERT, so the device is closed in those cases too.
  ~BlastSoundTest() override { AudioDevice::Close(); }
};

// One blast at its worst: the loudest explosion, a building's crash and a death start together.
// The mixer adds them; at the players' volumes the sum stays below full scale, so it never clips.
TEST_F(BlastSoundTest, ABlastsSoundsTogetherStayBelowFullScale) {
  Runtime& rt = Load(Shipped("levels/level1.json"));
  if (!AudioDevice::Open()) GTEST_SKIP() << "no sound output, not even SDL's dummy one";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  // PeakOf reads the decoded bytes as 16-bit samples in native order, so its numbers mean
  // something only if this format holds.
  ASSERT_EQ(format, AUDIO_S16SYS);

  InLevelController& controller = Controller();
  SceneObject& bomb = rt.Instantiate(controller.bombs[0], Vec2{1.f, 1.f});
  const SoundPlayer* blast = bomb.Find("AudioEffect")->Get<SoundPlayer>();
  const SoundPlayer* crash = controller.oneShotPlayer.Get();
  const SoundPlayer* death = rt.Find("DeathPlayer")->Get<SoundPlayer>();
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(crash, nullptr);
  ASSERT_NE(death, nullptr);

  float loudestBlast = 0.f;
  for (const char* clip : {"sounds/explosion0", "sounds/explosion1", "sounds/explosion2",
                           "sounds/special_explosion", "sounds/firework"}) {
    const float peak = PeakOf(clip);
    ASSERT_GT(peak, 0.1f) << clip;
    loudestBlast = std::max(loudestBlast, peak);
  }
  // Adding the peaks assumes that all three fall on the same instant, the worst case. Peaks of
  // 0.9, 0.8 and 0.7 at volumes 0.5, 0.3 and 0.3 would sum to 0.45 + 0.24 + 0.21 = 0.90 and pass.
  const float sum = loudestBlast * blast->volume + PeakOf("sounds/building_crash") * crash->volume +
                    PeakOf("sounds/death") * death->volume;
  EXPECT_LT(sum, 1.f) << "explosion " << loudestBlast << " x " << blast->volume;
  EXPECT_GE(blast->volume, crash->volume) << "the explosion is the loudest of the three";
}

// A fallen building shows its ruin over its darkened picture; a standing one does not.
TEST_F(LevelSceneTest, FallenBuildingShowsItsRuin) {
  Runtime& rt = Load(Shipped("levels/level1.json"));
  InLevelController& controller = Controller();
  SceneObject* first = controller.attractiveObjective[0].Get();
  SceneObject* second = controller.attractiveObjective[1].Get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  SceneObject* ruin = first->Find("Ruin");
  ASSERT_NE(ruin, nullptr);
  EXPECT_FALSE(ruin->ActiveSelf());
  auto* picture = ruin->Get<SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite.Name(), BuildingSprite(first->Tag()).Name() + "_ruin");
  EXPECT_GT(picture->sortingOrder, first->Get<SpriteRenderer>()->sortingOrder);

  // The amount is meant to bring the building down in one call; isDead below confirms that it did.
  // The second building is left alone as the comparison.
  first->Get<BuildingHealth>()->HPController(100000, 2.5f);
  rt.StepFrames(3);
  EXPECT_TRUE(first->Get<BuildingHealth>()->isDead);
  EXPECT_TRUE(ruin->ActiveSelf());
  EXPECT_FALSE(second->Find("Ruin")->ActiveSelf());
}

}  // namespace

namespace {

// A speech bubble's tail starts on the bubble and ends at the speaker's head, with the bubble
// to the speaker's right (where it first appears) and after it has given way to the left.
TEST_F(LevelSceneTest, SpeechBubbleTailJoinsBubbleAndSpeaker) {
  Runtime& rt = Load(Shipped("levels/level1.json"));
  SceneObject& bubble = rt.Instantiate(Controller().speechBubbleTemplate, Vec2{0.f, 0.f});
  auto* controller = bubble.Get<IndividualSpeechBubbleController>();
  ASSERT_NE(controller, nullptr);
  LineRenderer* tail = controller->arrow.Get();
  ASSERT_NE(tail, nullptr);
  const Vec2 half = bubble.Get<SpriteRenderer>()->size * 0.5f;
  // The point is compared with the half size directly, which is right only because the bubble was
  // placed at the origin.
  auto onBubble = [&](Vec2 p) { return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y; };
  // The speaker's head seen from the bubble, placed right of it and then left of it.
  const Vec2 right = Vec2{0.f, 0.f} - Vec2{0.6f, 0.8f} + Vec2{0.05f, 0.05f};
  // The sums give (-0.55, -0.75) for right and (0.55, -0.75) for left, mirror images across the
  // bubble's vertical axis.
  const Vec2 left = Vec2{0.f, 0.f} - Vec2{-0.6f, 0.8f} + Vec2{-0.05f, 0.05f};

  EXPECT_TRUE(onBubble(tail->WorldPoint(0)));
  EXPECT_LT(Vec2::Distance(tail->WorldPoint(1), right), 0.05f);
  // Only the tail's end is moved, so the start point has to lie on the bubble for both sides.
  tail->SetPosition(1, {IndividualSpeechBubbleController::arrowOffset.x,
                        IndividualSpeechBubbleController::arrowOffset.y});
  EXPECT_TRUE(onBubble(tail->WorldPoint(0)));
  EXPECT_LT(Vec2::Distance(tail->WorldPoint(1), left), 0.05f);
}

}  // namespace

namespace {

// The camera follows the spy but never shows outside the map: wherever the spy stands, the
// view lies on the map; a map narrower than the view is shown centred.
TEST_F(LevelSceneTest, CameraFollowsTheSpyAndKeepsToTheMap) {
  const LevelFile level = Shipped("levels/level2.json");
  Runtime& rt = Load(level);
  SceneObject* spy = rt.Find("PlayerSpy");
  Camera* camera = rt.Find("CameraRig/MainCamera")->Get<Camera>();
  ASSERT_NE(spy, nullptr);
  ASSERT_NE(camera, nullptr);
  const Vec2 map = level.mapSize;
  // orthographicSize is half the view's height; times the aspect it gives half the width. A size
  // of 4.5 at 16:9 makes a half view of 8 by 4.5.
  const Vec2 half{camera->orthographicSize * camera->Aspect(), camera->orthographicSize};
  ASSERT_LT(2.f * half.x, map.x) << "the level is wider than the view";
  // Three corners push the view against the map's edges. The middle must stay last, because the
  // check after the loop reads the camera where the final pass left it.
  for (Vec2 at :
       {Vec2{0.3f, 0.3f}, Vec2{map.x - 0.3f, map.y - 0.3f}, Vec2{0.3f, map.y - 0.3f}, map * 0.5f}) {
    SCOPED_TRACE(testing::Message() << "spy at " << at.x << ", " << at.y);
    spy->GetTransform().SetPosition(at);
    rt.StepFrames(2);
    const Vec2 c = camera->GetTransform().Position();
    EXPECT_GE(c.x - half.x, -0.001f);
    EXPECT_LE(c.x + half.x, map.x + 0.001f);
    EXPECT_GE(c.y - half.y, -0.001f);
    EXPECT_LE(c.y + half.y, map.y + 0.001f);
  }
  // In the middle of the map the view is centred on the spy.
  EXPECT_LT(Vec2::Distance(camera->GetTransform().Position(), map * 0.5f), 0.01f);
}

TEST(CameraBoundsTest, ClampKeepsTheViewOnTheMapAndCentresANarrowSide) {
  const Rect map{0.f, 0.f, 30.f, 8.f};
  const Vec2 half{10.f, 4.5f};  // taller than the map: centred on its height
  // The view's centre may lie between 10 and 30 - 10 = 20 across, so 1 is raised to 10. The view
  // is 9 high on a map of 8, so the height becomes 8 / 2 = 4 whatever was asked.
  EXPECT_EQ(CameraBounds::Clamp({1.f, 1.f}, half, map), (Vec2{10.f, 4.f}));
  EXPECT_EQ(CameraBounds::Clamp({29.f, 7.f}, half, map), (Vec2{20.f, 4.f}));
  // 15 is already between 10 and 20 and stays; only the height changes.
  EXPECT_EQ(CameraBounds::Clamp({15.f, 2.f}, half, map), (Vec2{15.f, 4.f}));
}

}  // namespace
