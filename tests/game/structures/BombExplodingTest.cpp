/*
 * Plants bombs on buildings in a simulated level, steps the clock, and checks when each bomb
 * sounds, explodes and goes, and what it damages. Most tests plant through the fixture's PlantBomb
 * and then advance time; the onlooker tests call BombExplode directly, without a fuse. Results are
 * read from state the fixture shares with the bombs, such as the controller's sound players, the
 * camera and the onlookers list. Many expectations are exact to the frame, so an added or missing
 * StepFrames call shifts their numbers.
 */
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "StructuresFixture.h"
#include "common/LevelLayers.h"

namespace {

// One row per bomb type, with frames counted from planting under DistinctFuses. GoogleTest finds
// PrintTo through the argument's type and prints the name instead of the struct's raw bytes.
struct FuseCase {
  const char* name;
  BombType type;
  int fuseStartFrame;  // frames after launch; 0: at launch
  int explodeFrame;
  bool onC4Player;
  int buildingDamage;
  int crowdDamage;
  const char* explosionClip;
  friend void PrintTo(const FuseCase& c, std::ostream* os) { *os << c.name; }
};

// Every fuse field holds its own value, so a bomb reading the wrong one explodes at the wrong
// frame (60 frames a second).
EntityManagerSheet DistinctFuses() {
  EntityManagerSheet sheet;
  sheet.Bomb0ExplodeTime = 2.5f;
  sheet.Bomb1ExplodeTime = 3.5f;
  sheet.Bomb2ExplodeTime = 4.5f;
  sheet.Bomb3ExplodeTime = 5.5f;
  sheet.Bomb4ExplodeTime = 6.5f;
  // No row below explodes after this time: Bomb5 goes by the 8.5 s of the next field (510 frames),
  // not by these 7.5 s, which would be 450.
  sheet.Bomb5ExplodeTime = 7.5f;
  sheet.Bomb6ExplodeTime = 8.5f;
  sheet.Bomb7ExplodeTime = 9.5f;
  return sheet;
}

class BombFuseTest : public StructuresTest, public ::testing::WithParamInterface<FuseCase> {};

// Counts frames from planting to the first loss of hit points. The 5000 points outlast the largest
// hit, 1550, so the exact damage can be read off without the building dying.
TEST_P(BombFuseTest, FusesForItsOwnTimeThenHitsWithItsOwnDamage) {
  const FuseCase& c = GetParam();
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  IndividualCrowd& person = AddCrowd({1.5f, 0.5f});
  rt->StepFrames(1);
  const int buildingHp = building.hpNow;
  const int personHp = person.hp;

  const Ref<SoundPlayer> explosion = PlantBomb(c.type, building, DistinctFuses()).audioEffectPlayer;
  SoundPlayer& fuse = *(c.onC4Player ? controller->c4BeepPlayer : controller->fusingPlayer).Get();
  SoundPlayer& other = *(c.onC4Player ? controller->fusingPlayer : controller->c4BeepPlayer).Get();

  // Stays empty if the fuse never sounds, so the comparison below then fails. A fuse that plays
  // before any frame was stepped counts as frame 0.
  std::optional<int> fuseStart;
  if (fuse.IsPlaying()) fuseStart = 0;
  int frame = 0;
  // The cap ends the loop for a bomb that never explodes; the longest fuse in the table takes 570
  // frames.
  while (building.hpNow == buildingHp && frame < 1000) {
    rt->StepFrames(1);
    ++frame;
    if (!fuseStart && fuse.IsPlaying()) fuseStart = frame;
  }
  EXPECT_EQ(fuseStart, c.fuseStartFrame);
  EXPECT_FALSE(other.IsPlaying());
  EXPECT_EQ(frame, c.explodeFrame);
  EXPECT_EQ(building.hpNow, buildingHp - c.buildingDamage);
  EXPECT_EQ(person.hp, personHp - c.crowdDamage);
  EXPECT_EQ(controller->toxicSmoke->ActiveSelf(), c.type == BombType::Bomb5);
  // The blast is heard with a sound the game ships.
  ASSERT_TRUE(explosion.Alive());
  EXPECT_EQ(explosion->clip, SoundClip(c.explosionClip));
  EXPECT_TRUE(std::filesystem::exists(std::string(CINDERVALE_SOURCE_ASSETS) + "/" +
                                      c.explosionClip + ".ogg"))
      << c.explosionClip;
}

// explodeFrame is the fuse time multiplied by 60. Bomb1, Bomb5 and Bomb6 sound only for their last
// two seconds, so they start 120 frames before the blast: 8.5 s gives Bomb5 the frames 390 and
// 510.
INSTANTIATE_TEST_SUITE_P(
    EachBombType, BombFuseTest,
    ::testing::Values(
        FuseCase{"Bomb0", BombType::Bomb0, 0, 150, false, 400, 50, "sounds/explosion0"},
        FuseCase{"Bomb1", BombType::Bomb1, 90, 210, false, 900, 80, "sounds/explosion1"},
        FuseCase{"Bomb2", BombType::Bomb2, 0, 270, false, 50, 15, "sounds/firework"},
        FuseCase{"Bomb3", BombType::Bomb3, 0, 330, true, 1550, 125, "sounds/explosion2"},
        FuseCase{"Bomb4", BombType::Bomb4, 0, 390, false, 100, 75, "sounds/explosion0"},
        // The dirty bomb reads the sixth fuse field, the special bomb the seventh.
        FuseCase{"Bomb5", BombType::Bomb5, 390, 510, false, 1400, 60, "sounds/explosion1"},
        FuseCase{"Bomb6", BombType::Bomb6, 450, 570, false, 1000, 0, "sounds/special_explosion"}),
    [](const auto& test) { return std::string(test.param.name); });

struct ShortFuseCase {
  const char* name;
  BombType type;
  EntityManagerSheet sheet;
  friend void PrintTo(const ShortFuseCase& c, std::ostream* os) { *os << c.name; }
};

// The member pointer selects the one field to change; the others keep their defaults.
EntityManagerSheet WithFuse(float EntityManagerSheet::*field, float seconds) {
  EntityManagerSheet sheet;
  sheet.*field = seconds;
  return sheet;
}

class ShortTwoStepFuseTest : public StructuresTest,
                             public ::testing::WithParamInterface<ShortFuseCase> {};

// A two-step bomb's first wait of zero or less ends on the next frame; its last two seconds are
// always heard in full.
TEST_P(ShortTwoStepFuseTest, SoundsFromTheNextFrameAndExplodesTwoSecondsLater) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  PlantBomb(GetParam().type, building, GetParam().sheet);
  SoundPlayer& fuse = *controller->fusingPlayer.Get();
  EXPECT_FALSE(fuse.IsPlaying());
  rt->StepFrames(1);
  EXPECT_TRUE(fuse.IsPlaying());
  // The sound began on frame 1, so the blast is due 120 frames later, on frame 121. These steps
  // end on frame 120, when nothing may be hit yet.
  rt->StepFrames(119);
  EXPECT_EQ(building.hpNow, 5000);
  rt->StepFrames(1);
  EXPECT_LT(building.hpNow, 5000);
}

// The first wait is the fuse less two seconds: 0.5 gives -1.5, 2 gives 0 and -3 gives -5. The
// Bomb5 rows set Bomb6ExplodeTime because Bomb5 reads that field. Bomb6Default holds only while
// the sheet's default for Bomb7ExplodeTime is two seconds or less.
INSTANTIATE_TEST_SUITE_P(
    FuseOfTwoSecondsOrLess, ShortTwoStepFuseTest,
    ::testing::Values(ShortFuseCase{"Bomb1Half", BombType::Bomb1,
                                    WithFuse(&EntityManagerSheet::Bomb1ExplodeTime, 0.5f)},
                      ShortFuseCase{"Bomb5Exactly2", BombType::Bomb5,
                                    WithFuse(&EntityManagerSheet::Bomb6ExplodeTime, 2.f)},
                      ShortFuseCase{"Bomb5Negative", BombType::Bomb5,
                                    WithFuse(&EntityManagerSheet::Bomb6ExplodeTime, -3.f)},
                      ShortFuseCase{"Bomb6Default", BombType::Bomb6, EntityManagerSheet{}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StructuresTest, ExplosionSparesDeadBuildingsAndDyingPeopleButHitsUncheckedRuins) {
  BuildingHealth& target = AddBuilding("Shop", {0.f, 0.f}, 500);
  BuildingHealth& ruin = AddBuilding("Park", {2.5f, 0.f}, 1000);
  IndividualCrowd& dying = AddCrowd({0.f, 2.5f});
  IndividualCrowd& walker = AddCrowd({0.f, -2.5f});
  rt->StepFrames(1);
  // The ruin keeps 700 points, so isDead alone has to spare it, and a hit would show as a lower
  // number.
  ruin.isDead = true;
  ruin.hpNow = 700;

  // Two bombs in the same frame: the second still hits a building whose points are already
  // below 0, because only the building's own check, a frame later, marks it dead.
  PlantBomb(BombType::Bomb0, target);
  PlantBomb(BombType::Bomb0, target);
  rt->StepFrames(119);
  // Set one frame before the blast, which comes on frame 120, so the person is dying but not yet
  // removed.
  dying.hp = 0;
  rt->StepFrames(1);

  EXPECT_EQ(target.hpNow, 500 - 2 * 400);
  EXPECT_FALSE(target.isDead);
  EXPECT_EQ(ruin.hpNow, 700);
  EXPECT_FALSE(ruin.hpBar->ActiveSelf());
  EXPECT_EQ(dying.hp, 0);
  EXPECT_EQ(walker.hp, 200 - 2 * 50);
  EXPECT_EQ(crowdHpBars, 2);  // the walker's two bars, none for the dying one

  rt->StepFrames(1);
  EXPECT_EQ(target.hpNow, 0);
  EXPECT_TRUE(target.isDead);
}

struct OnlookerCase {
  const char* name;
  BombData data;
  std::set<int> counts;
  friend void PrintTo(const OnlookerCase& c, std::ostream* os) { *os << c.name; }
};

class OnlookerTest : public StructuresTest, public ::testing::WithParamInterface<OnlookerCase> {};

// The number of onlookers is drawn from the lower bound up to, not including, the upper one, and
// a draw of 0 brings nobody.
TEST_P(OnlookerTest, CountStaysWithinTheRecordsBounds) {
  BombExploding& bomb = MakeBomb(BombType::Bomb0, {50.f, 50.f});
  // With at most four possible counts, 200 draws make it practically certain that each one turns
  // up. Comparing whole sets therefore catches a missing count as well as one outside the bounds.
  for (int i = 0; i < 200; ++i) bomb.BombExplode(GetParam().data);
  const std::set<int> seen(onlookers.begin(), onlookers.end());
  EXPECT_EQ(seen, GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Records, OnlookerTest,
    ::testing::Values(OnlookerCase{"NoneForEqualZeroBounds", EntityManagerSheet::kBomb0Data, {}},
                      OnlookerCase{"ZeroOrOne", EntityManagerSheet::kBomb1Data, {1}},
                      OnlookerCase{"OneToThree", EntityManagerSheet::kBomb2Data, {1, 2, 3}},
                      OnlookerCase{"TwoToFive", EntityManagerSheet::kBomb6Data, {2, 3, 4, 5}}),
    [](const auto& test) { return std::string(test.param.name); });

// Each explosion takes one scripted integer. The second uses up the 0 but adds no entry, so three
// draws leave two entries and an empty script.
TEST_F(StructuresTest, OnlookersComeAsDrawn) {
  BombExploding& bomb = MakeBomb(BombType::Bomb0, {50.f, 50.f});
  Random::ScriptInts({3, 0, 5});
  bomb.BombExplode(EntityManagerSheet::kBomb2Data);
  bomb.BombExplode(EntityManagerSheet::kBomb3Data);
  bomb.BombExplode(EntityManagerSheet::kBomb6Data);
  EXPECT_EQ(onlookers, (std::vector<int>{3, 5}));
  EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

// The bomb is removed halfway through its 2 s fuse, and the 5 s that follow run well past the time
// it was due. The camera starts away from the origin because a finished shake puts it back there:
// still being at (4, 4) shows that none ran.
TEST_F(StructuresTest, DefusedBombNeverExplodes) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 1000);
  camera->GetTransform().SetLocalPosition({4.f, 4.f});
  BombExploding& bomb = PlantBomb(BombType::Bomb0, building);
  const Ref<SceneObject> handle = bomb.Object().Handle();
  rt->StepSeconds(1.0);
  rt->Destroy(bomb.Object());
  rt->StepSeconds(5.0);
  EXPECT_FALSE(handle.Alive());
  EXPECT_EQ(building.hpNow, 1000);
  EXPECT_FALSE(building.hpBar->ActiveSelf());
  EXPECT_EQ(camera->GetTransform().LocalPosition(), (Vec2{4.f, 4.f}));
}

TEST_F(StructuresTest, ExplodedBombLeavesTheSearchAtOnceAndGoesTwoSecondsLater) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  BombExploding& bomb = MakeBomb(BombType::Bomb0, {0.f, 0.f});
  bomb.Launch(&building.Object());
  auto& physics = rt->GetOrAddSystem<PhysicsWorld2D>();
  const LayerMask bombs = LevelLayers::kBombsMask;
  // The search must find the bomb here first, or the empty result after the explosion would prove
  // nothing.
  ASSERT_EQ(physics.OverlapCircleAll({0.f, 0.f}, 1.f, bombs).size(), 1u);
  const Ref<SceneObject> bombObject = bomb.Object().Handle();
  SceneObject& sound = bomb.audioEffectPlayer->Object();
  const Ref<SceneObject> soundHandle = sound.Handle();

  bomb.BombExplodingParticleNormal("sounds/explosion0", bomb.explodingParticleNormal);

  // Within the same frame a bomb-squad search finds nothing.
  EXPECT_TRUE(physics.OverlapCircleAll({0.f, 0.f}, 1.f, bombs).empty());
  EXPECT_EQ(sound.Parent(), nullptr);
  EXPECT_EQ(bomb.audioEffectPlayer->clip, SoundClip("sounds/explosion0"));
  SceneObject* effect = building.Object().Find("Explosion");
  ASSERT_NE(effect, nullptr);
  const Ref<SceneObject> effectHandle = effect->Handle();

  // 60 frames a second: the effect goes after 1 s, the sound after 1.5 s, the bomb after 2 s.
  rt->StepFrames(59);
  EXPECT_TRUE(effectHandle.Alive());
  rt->StepFrames(1);
  EXPECT_FALSE(effectHandle.Alive());
  rt->StepFrames(29);
  EXPECT_TRUE(soundHandle.Alive());
  rt->StepFrames(1);
  EXPECT_FALSE(soundHandle.Alive());
  rt->StepFrames(29);
  EXPECT_TRUE(bombObject.Alive());
  rt->StepFrames(1);
  EXPECT_FALSE(bombObject.Alive());
}

// A search still finds this bomb after its blast, unlike one that went through
// BombExplodingParticleNormal. It is alive at 2.45 s and gone at 2.55 s, so it goes about 2.5 s
// after the blast, against 2 s in the test above.
TEST_F(StructuresTest, FireworkKeepsItsColliderUntilItGoesHalfASecondLater) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  BombExploding& bomb = PlantBomb(BombType::Bomb2, building);
  const Ref<SceneObject> bombObject = bomb.Object().Handle();
  auto& physics = rt->GetOrAddSystem<PhysicsWorld2D>();
  const LayerMask bombs = LevelLayers::kBombsMask;
  ASSERT_EQ(FramesUntil([&] { return building.hpNow < 5000; }), 120);
  EXPECT_EQ(bomb.audioEffectPlayer->clip, SoundClip("sounds/firework"));
  EXPECT_NE(building.Object().Find("Firework"), nullptr);
  EXPECT_EQ(controller->RunningSequenceCount(), 2);  // the spectacle and the onlookers' walk-in

  rt->StepSeconds(2.45);
  EXPECT_TRUE(bombObject.Alive());
  EXPECT_EQ(physics.OverlapCircleAll({0.f, 0.f}, 1.f, bombs).size(), 1u);
  rt->StepSeconds(0.1);
  EXPECT_FALSE(bombObject.Alive());
}

// The shake is centred on the rest position (0, 0) and ends there with a depth of -10. Starting at
// (4, 4) with depth 3 tells this apart from a shake that returns the camera to where it stood.
TEST_F(StructuresTest, ExplosionShakesTheCameraFromRestAndPutsItBack) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  camera->GetTransform().SetLocalPosition({4.f, 4.f});
  camera->GetTransform().SetZ(3.f);
  PlantBomb(BombType::Bomb3, building);  // shakes 0.5 s with strength (1, 2)
  ASSERT_EQ(FramesUntil([&] { return building.hpNow < 5000; }), 600);

  bool moved = false;
  // A shake of 0.5 s lasts 30 frames: 29 are checked against the strength, with a little room for
  // float rounding, and the 30th restores the camera.
  for (int i = 0; i < 29; ++i) {
    rt->StepFrames(1);
    const Vec2 p = camera->GetTransform().LocalPosition();
    moved = moved || p != Vec2{0.f, 0.f};
    EXPECT_LE(std::abs(p.x), 1.f + 1e-4f);
    EXPECT_LE(std::abs(p.y), 2.f + 1e-4f);
  }
  EXPECT_TRUE(moved);
  rt->StepFrames(1);
  EXPECT_EQ(camera->GetTransform().LocalPosition(), (Vec2{0.f, 0.f}));
  EXPECT_EQ(camera->GetTransform().Z(), -10.f);
}

TEST_F(StructuresTest, LaunchAnnouncesTheIndexFromTheNameAndFlashesTheRange) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  std::vector<std::pair<int, SceneObject*>> thrown;
  // The event belongs to the class, not to one bomb, and the handler holds a reference to a local
  // vector, so it has to be unsubscribed before the test returns.
  BombExploding::OnThrowBombImage.Subscribe(
      this, [&](int index, SceneObject* at) { thrown.emplace_back(index, at); });
  // The first tool plants a bomb of one of the seven types under index 7.
  PlantBomb(BombType::Bomb3, building, {}, 7);
  BombExploding::OnThrowBombImage.Unsubscribe(this);

  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(thrown[0].first, 7);
  EXPECT_EQ(thrown[0].second, &building.Object());
  SceneObject* flash = rt->Find("RangeFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->Parent(), nullptr);
  EXPECT_EQ(flash->Get<ParticleEffect>()->startSize, FloatRange(3.f));
  const Ref<SceneObject> flashHandle = flash->Handle();
  rt->StepSeconds(0.98);
  EXPECT_TRUE(flashHandle.Alive());
  rt->StepSeconds(0.04);
  EXPECT_FALSE(flashHandle.Alive());
}

// An unknown type still creates the flash object, but with size 0. The 15 s are 900 frames, past
// the 600 that Bomb3 needs with its default fuse.
TEST_F(StructuresTest, BombOfNoKnownTypeFlashesNothingAndNeverExplodes) {
  BuildingHealth& building = AddBuilding("Shop", {0.f, 0.f}, 5000);
  PlantBomb(static_cast<BombType>(9), building);
  SceneObject* flash = rt->Find("RangeFlash");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->Get<ParticleEffect>()->startSize, FloatRange(0.f));
  rt->StepSeconds(15.0);
  EXPECT_EQ(building.hpNow, 5000);
}

struct NameCase {
  const char* name;
  std::optional<std::int16_t> index;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class BombIndexFromNameTest : public StructuresTest,
                              public ::testing::WithParamInterface<NameCase> {};

TEST_P(BombIndexFromNameTest, ReadsASixteenBitNumberAfterTheFirstFourLetters) {
  BombExploding& bomb = MakeBomb(BombType::Bomb0, {0.f, 0.f});
  bomb.Object().SetName(GetParam().name);
  EXPECT_EQ(bomb.IndexFromName(), GetParam().index);
}

// The first four characters need not be "Bomb", and blanks around the number are accepted: "Mine
// 12 " gives 12. 32768 is one past the 16-bit range and gives no index, as do a missing number and
// a trailing letter. There is no name generator here because GoogleTest allows only letters,
// digits and underscores in test names, which "Bomb-32768" and "Mine 12 " would break.
INSTANTIATE_TEST_SUITE_P(
    Names, BombIndexFromNameTest,
    ::testing::Values(NameCase{"Bomb3", 3}, NameCase{"Bomb7", 7}, NameCase{"Bomb32767", 32767},
                      NameCase{"Bomb-32768", -32768}, NameCase{"Bomb32768", std::nullopt},
                      NameCase{"Bomb", std::nullopt}, NameCase{"Bom", std::nullopt},
                      NameCase{"Bomb3x", std::nullopt}, NameCase{"Mine 12 ", 12}));

}  // namespace
