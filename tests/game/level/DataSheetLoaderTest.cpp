/*
 * Feeds JSON documents to the four sheet loaders and checks the sheets they return or the
 * DataError they throw. A loader starts from a base sheet, either the defaults or one handed in,
 * and replaces the fields the document names. Rejected documents are listed in one table and run
 * through the same loop, which compares the wording of the message rather than just the fact of a
 * failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/DataError.h"
#include "level/DataSheetLoader.h"

namespace {

using nlohmann::json;

// Passed to the loaders as the place of the data; the failure test requires error messages to
// begin with exactly this text.
const std::string kWhere = "levels/level3.json, \"entityData\"";

TEST(DataSheetLoaderTest, AFileChangesOnlyWhatItSets) {
  const EntityManagerSheet entity = LoadEntityManagerSheet(
      json::parse(R"({"Park": 0, "ShopHP": 650, "Bomb3DeployTime": 2.5, "Bomb4ExplodeTime": 2})"),
      kWhere);
  // Built from the defaults plus the same four changes, so comparing whole sheets also catches a
  // field the loader touched without being told to. Bomb4ExplodeTime shows that a float field
  // accepts a whole number.
  EntityManagerSheet expected;
  expected.Park = 0;
  expected.ShopHP = 650;
  expected.Bomb3DeployTime = 2.5f;
  expected.Bomb4ExplodeTime = 2.f;
  EXPECT_EQ(entity, expected);
  // Editing the deploy time of bomb 3 leaves its fixed explosion record as it was.
  EXPECT_EQ(entity.Bomb3Data(), EntityManagerSheet::kBomb3Data);

  const LevelDataSheet level = LoadLevelDataSheet(
      json::parse(R"({"countdownTime": 180, "killRestriction": 3, "defaultMoney": 1500})"), kWhere);
  // The values are positional: killRestriction is first, defaultMoney third and countdownTime
  // fifth. Fields the document leaves out stay 0.
  EXPECT_EQ(level, (LevelDataSheet{3, 0, 1500, 0, 180, 0, 0, 0}));
  // An empty object is valid input and gives the default sheet.
  EXPECT_EQ(LoadLevelDataSheet(json::object(), kWhere), LevelDataSheet{});

  const CrowdDataSheet crowd = LoadCrowdDataSheet(
      json::parse(R"({"normalCrowdFullHP": 100, "policeFullHP": 150, "ptuFullHP": 200,
                      "ptuDetectIndex": 4})"),
      kWhere);
  EXPECT_EQ(crowd, (CrowdDataSheet{100, 150, 200, 4}));

  const AssetsManagerSheet assets = LoadAssetsManagerSheet(
      json::parse(R"({"crowdSkins": ["walker_a", "walker_b"], "crowdFaded": "crowd_faded"})"),
      kWhere);
  EXPECT_EQ(assets.crowdSkins, (std::vector<SpriteRef>{"walker_a", "walker_b"}));
  EXPECT_EQ(assets.crowdFaded, "crowd_faded");
  EXPECT_EQ(assets.policeSkin, "");
}

TEST(DataSheetLoaderTest, ALevelOverridesTheGameWideSheet) {
  EntityManagerSheet game;
  game.Library = 1;
  game.Bomb0DetectBonus = 0.9f;
  // The three checks cover the three sources: Library comes from the document, Bomb0DetectBonus
  // from the game-wide sheet, and Shop from the built-in default, which neither of them changed.
  const EntityManagerSheet level =
      LoadEntityManagerSheet(json::parse(R"({"Library": 4})"), kWhere, game);
  EXPECT_EQ(level.Library, 4);
  EXPECT_EQ(level.Bomb0DetectBonus, 0.9f);
  EXPECT_EQ(level.Shop, 3);
}

TEST(DataSheetLoaderTest, BadValuesFailWithOneMessageNamingThePlaceAndTheExpectation) {
  struct Case {
    const char* sheet;
    const char* document;
    std::vector<std::string> mentions;
  };
  // The two ParkHP numbers lie one step outside the 32-bit range, which ends at 2147483647 and
  // -2147483648. 1e300 is a valid JSON number, so it is the range of 0 to 3600 that rejects it.
  // Field names are matched by case, as "countdowntime" shows, and a bad list entry is named with
  // its index counted from 0.
  const std::vector<Case> cases = {
      {"entity", R"({"Parc": 2})", {"\"Parc\"", "not a field of EntityManagerSheet"}},
      {"entity", R"({"Bomb0Data": {"range": 9}})", {"\"Bomb0Data\"", "fixed"}},
      {"entity", R"({"Tool7Data": 1})", {"\"Tool7Data\"", "fixed"}},
      {"entity", R"({"Park": "5"})", {"\"Park\"", "whole number", "string"}},
      {"entity", R"({"Park": 2.5})", {"\"Park\"", "whole number", "2.5"}},
      {"entity", R"({"ParkHP": 2147483648})", {"\"ParkHP\"", "whole number", "2147483648"}},
      {"entity", R"({"ParkHP": -2147483649})", {"\"ParkHP\"", "whole number"}},
      {"entity", R"({"Bomb0DeployTime": "fast"})", {"\"Bomb0DeployTime\"", "expected a number"}},
      {"entity", R"({"Bomb0DeployTime": 1e300})", {"\"Bomb0DeployTime\"", "from 0 to 3600"}},
      {"entity", R"({"Bomb7DetectBonus": 1})", {"\"Bomb7DetectBonus\"", "not a field"}},
      {"entity", R"([1, 2])", {"expected an object of EntityManagerSheet fields", "array"}},
      {"level", R"({"countdownTime": null})", {"\"countdownTime\"", "whole number", "null"}},
      {"level", R"({"countdowntime": 60})", {"\"countdowntime\"", "LevelDataSheet"}},
      {"level", R"(60)", {"expected an object of LevelDataSheet fields"}},
      {"crowd", R"({"ptuDetectIndex": true})", {"\"ptuDetectIndex\"", "whole number"}},
      {"crowd", R"({"ptuHP": 1})", {"\"ptuHP\"", "CrowdDataSheet"}},
      {"assets", R"({"policeSkin": 3})", {"\"policeSkin\"", "sprite name"}},
      {"assets", R"({"crowdSkins": "walker"})", {"\"crowdSkins\"", "list of sprite names"}},
      {"assets", R"({"crowdSkins": ["a", 1]})", {"\"crowdSkins[1]\"", "sprite name"}},
      {"assets", R"({"skin": "a"})", {"\"skin\"", "AssetsManagerSheet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const json document = json::parse(c.document);
    try {
      const std::string sheet = c.sheet;
      if (sheet == "entity") (void)LoadEntityManagerSheet(document, kWhere);
      if (sheet == "level") (void)LoadLevelDataSheet(document, kWhere);
      if (sheet == "crowd") (void)LoadCrowdDataSheet(document, kWhere);
      if (sheet == "assets") (void)LoadAssetsManagerSheet(document, kWhere);
      // Reached when the loader returns without throwing. It records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "expected a DataError";
    } catch (const DataError& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the very start, so the result is 0
      // for a message with this prefix and npos otherwise.
      EXPECT_EQ(message.rfind(kWhere, 0), 0u) << message;
      // The parts may stand anywhere in the message, in any order, but all of them must be in the
      // same one.
      for (const std::string& part : c.mentions) {
        EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
      }
    }
  }
}

}  // namespace
