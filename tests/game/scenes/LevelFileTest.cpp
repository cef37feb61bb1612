/*
 * Feeds JSON texts to the level and scene list parsers and checks either the values read or the
 * exact complaint. Most level cases start from one valid document, change a single thing in it,
 * write it back to text and parse that, so the whole path from text to error message is exercised.
 * Messages are matched by fragments that carry the place and the expectation, which makes the
 * wording part of what these tests hold fixed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "level/DataError.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneListFile.h"

namespace {

using nlohmann::json;

// A small valid level; each case below breaks one thing in it.
json ValidLevel() {
  // The numbers leave room for the cases that break them: on the 20 by 10 map, A covers x 3 to 7
  // and y 3.5 to 6.5, B covers x 12 to 16, and the spy starts clear of both. B is a hospital with
  // its special switched off, which lets a test tell an explicit choice from the kind's default.
  return json::parse(R"({
    "name": "Test Street",
    "levelData": { "countdownTime": 60, "defaultMoney": 500, "crowdsNumber": 3 },
    "crowdData": { "normalCrowdFullHP": 100, "policeFullHP": 100, "ptuFullHP": 100 },
    "map": { "width": 20, "height": 10 },
    "spyStart": [1, 1],
    "buildings": [
      { "name": "A", "kind": "Shop", "position": [5, 5], "size": [4, 3], "hp": 700 },
      { "name": "B", "kind": "Hospital", "position": [14, 5], "size": [4, 3], "hp": 800,
        "special": "none" }
    ],
    "watchers": [ { "position": [10, 8], "radius": 3 } ],
    "obstacles": [ { "layer": 19, "position": [10, 2], "size": [1, 1] } ],
    "spawnPoints": [[0, 5]]
  })");
}

// Returns an empty text when parsing succeeds, so a search for a message then fails as it should.
// Only DataError is caught: an exception of another type escapes and fails the test.
std::string ErrorOf(const std::string& text) {
  try {
    (void)LevelFile::Parse(text, "levels/test.json");
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

// One way to break the valid level, and what its error must say.
struct BrokenLevel {
  // Shown only in failure output, to tell the cases of a table apart.
  const char* what;
  std::function<void(json&)> breakIt;
  const char* message;
};

// Each broken level fails with one message naming the file and saying what was wrong.
template <std::size_t N>
void ExpectEachRefused(const BrokenLevel (&cases)[N]) {
  for (const BrokenLevel& c : cases) {
    // Built anew for each case, so one case's damage cannot cause or hide the error of the next.
    json level = ValidLevel();
    c.breakIt(level);
    const std::string error = ErrorOf(level.dump(2));
    // Searching backwards from position 0 can only match at the start, so this checks a prefix. A
    // level that was wrongly accepted gives an empty error and fails here too.
    EXPECT_EQ(error.rfind("levels/test.json, ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(LevelFileTest, ReadsEveryPartOfALevel) {
  const LevelFile level = LevelFile::Parse(ValidLevel().dump(), "levels/test.json");
  EXPECT_EQ(level.name, "Test Street");
  EXPECT_EQ(level.levelData.countdownTime, 60);
  EXPECT_EQ(level.levelData.killRestriction, 0) << "fields the file leaves out keep defaults";
  // The valid level has no entityData at all, so the whole sheet must equal a default one.
  EXPECT_EQ(level.entityData, EntityManagerSheet{});
  EXPECT_EQ(level.mapSize, (Vec2{20.f, 10.f}));
  EXPECT_EQ(level.ground, Sprite("ground/asphalt"));
  // Stops the test here if the count is wrong, since the lines below index into the list.
  ASSERT_EQ(level.buildings.size(), 2u);
  EXPECT_EQ(level.buildings[0].special, BuildingSpecial::None);
  EXPECT_EQ(level.buildings[1].special, BuildingSpecial::None) << "\"none\" overrides the kind";
  // A position is the centre and a footprint starts at its low corner: 5 - 4/2 = 3 and 5 - 3/2 =
  // 3.5.
  EXPECT_EQ(level.buildings[0].Footprint(), (Rect{3.f, 3.5f, 4.f, 3.f}));
  ASSERT_EQ(level.obstacles.size(), 1u);
  EXPECT_EQ(level.obstacles[0].layer, 19);
  EXPECT_EQ(level.obstacles[0].look, "") << "no look named: the picture follows the shape";
  EXPECT_TRUE(level.decor.empty());

  json decorated = ValidLevel();
  decorated["obstacles"][0]["look"] = "bench";
  decorated["decor"] = json::parse(
      R"([{"sprite": "ground/crossing", "position": [10, 5], "size": [1.5, 0.7], "rotation": 90}])");
  // The file name serves only for messages, so any text will do where no error is expected.
  const LevelFile withDecor = LevelFile::Parse(decorated.dump(), "x");
  EXPECT_EQ(withDecor.obstacles[0].look, "bench");
  ASSERT_EQ(withDecor.decor.size(), 1u);
  EXPECT_EQ(withDecor.decor[0].sprite, Sprite("ground/crossing"));
  EXPECT_EQ(withDecor.decor[0].size, (Vec2{1.5f, 0.7f}));
  EXPECT_EQ(withDecor.decor[0].rotation, 90.f);
  EXPECT_EQ(level.spawnPoints.size(), 1u);
  EXPECT_TRUE(level.tutorialSteps.empty());

  json hospital = ValidLevel();
  // With the explicit "none" gone, the kind alone decides the special.
  hospital["buildings"][1].erase("special");
  EXPECT_EQ(LevelFile::Parse(hospital.dump(), "x").buildings[1].special, BuildingSpecial::Hospital)
      << "a hospital heals unless told otherwise";
}

TEST(LevelFileTest, ShippedLevelsAndSceneListRead) {
  const SceneListFile list = SceneListFile::Load();
  // Three front-end scenes and at least three levels; this also guards the fixed indices below.
  ASSERT_GE(list.scenes.size(), 6u);
  EXPECT_EQ(list.scenes[0].name, "MainMenu");
  EXPECT_EQ(list.scenes[1].name, "Story");
  EXPECT_EQ(list.scenes[2].name, "LoadingScene");
  // The first three entries are front-end scenes, so level files start at index 3. Loading one
  // without a DataError is already most of the check.
  for (std::size_t i = 3; i < list.scenes.size(); ++i) {
    const LevelFile level = LevelFile::Load(list.scenes[i].levelFile);
    EXPECT_GT(level.levelData.countdownTime, 0) << level.file;
  }
}

// Each broken file fails with one message that names the file, the place and what was expected.
TEST(LevelFileTest, BrokenFilesSayWhereAndWhat) {
  // Each entry pairs one change with a fragment of the expected message. List entries are named by
  // index from 0, so buildings[1] is B.
  const BrokenLevel cases[] = {
      {"unknown top-level key", [](json& j) { j["colour"] = 1; }, "level.colour: not a field"},
      {"missing name", [](json& j) { j.erase("name"); }, "level: missing \"name\""},
      {"countdown 0", [](json& j) { j["levelData"]["countdownTime"] = 0; },
       "levelData.countdownTime: a level needs a time limit"},
      {"sheet field of the wrong type", [](json& j) { j["levelData"]["defaultMoney"] = "lots"; },
       "\"levelData\", \"defaultMoney\": expected a whole number"},
      {"zero hit points of people", [](json& j) { j["crowdData"]["policeFullHP"] = 0; },
       "crowdData.policeFullHP"},
      {"unknown kind", [](json& j) { j["buildings"][1]["kind"] = "Castle"; },
       "buildings[1].kind: expected one of Supermarket"},
      {"same name twice", [](json& j) { j["buildings"][1]["name"] = "A"; },
       "buildings[1].name: \"A\" is the name of an earlier building"},
      {"name with a slash", [](json& j) { j["buildings"][0]["name"] = "A/B"; },
       "buildings[0].name"},
      {"negative size",
       [](json& j) {
         j["buildings"][0]["size"] = json::array({4, -3});
       },
       "buildings[0].size: expected a width and a height above 0"},
      {"footprint past the edge",
       [](json& j) {
         // Centred at x = 1 with a width of 4, the building would start at x = -1.
         j["buildings"][0]["position"] = {1, 5};
       },
       "buildings[0]: the footprint reaches past the edge"},
      {"hp not whole", [](json& j) { j["buildings"][0]["hp"] = 1.5; },
       "buildings[0].hp: expected a whole number from 1 to 1000000"},
      {"no buildings", [](json& j) { j["buildings"] = json::array(); }, "buildings: a level needs"},
      {"no weighted building",
       [](json& j) {
         // Braced pairs that start with a text become a JSON object here, not a list. Both kinds
         // used in the level get weight 0, so no building is left to attract anyone.
         j["entityData"] = {{"Shop", 0}, {"Hospital", 0}};
       },
       "no building has a kind with an attraction weight"},
      {"obstacle layer", [](json& j) { j["obstacles"][0]["layer"] = 8; },
       "obstacles[0].layer: expected 17"},
      {"obstacle look empty", [](json& j) { j["obstacles"][0]["look"] = ""; },
       "obstacles[0].look: expected a non-empty text"},
      {"ground piece without a picture",
       [](json& j) { j["decor"] = json::parse(R"([{"position": [2, 2], "size": [1, 1]}])"); },
       "decor[0]: missing \"sprite\""},
      {"ground piece off the map",
       [](json& j) {
         // The map is 20 wide, so x = 30 is outside it while y = 2 is fine.
         j["decor"] = json::parse(R"([{"sprite": "ground/lawn", "position": [30, 2],
                                       "size": [1, 1]}])");
       },
       "decor[0].position: the point [30,2] lies outside the map"},
      {"point off the map",
       [](json& j) {
         j["spawnPoints"][0] = {25, 5};
       },
       "spawnPoints[0]: the point [25,5] lies outside the map"},
      {"no spawn points", [](json& j) { j["spawnPoints"] = json::array(); }, "spawnPoints:"},
      {"spy inside a building",
       [](json& j) {
         // This is the centre of A, whose footprint runs from (3, 3.5) to (7, 6.5).
         j["spyStart"] = {5, 5};
       },
       "spyStart: the spy would start inside the building \"A\""},
      {"watcher radius", [](json& j) { j["watchers"][0]["radius"] = -1; },
       "watchers[0].radius: expected a number above 0"},
      {"tutorial step not text",
       [](json& j) {
         // A text followed by a bare number becomes a two-entry list, so the first step is valid
         // and the error must name index 1.
         j["tutorial"] = {"Walk", 3};
       },
       "tutorial[1]"},
  };
  ExpectEachRefused(cases);
}

// Every number a level sets has a range the game's arithmetic carries; anything outside it is
// refused by name, never read as something else (a cut integer, infinity) and never an abort.
TEST(LevelFileTest, NumbersOutsideWhatTheGameCarriesAreRefused) {
  // Several values sit just past a limit of the number types. 214748365 seconds are 2147483650
  // tenths, over the 32-bit maximum of 2147483647. 4294967313 is 2^32 + 17, which cut to 32 bits
  // would pass as layer 17, and 4294967296 would become 0. 1e39 fits a double but not a float,
  // whose largest value is about 3.4e38.
  const BrokenLevel cases[] = {
      {"countdown whose tenths overflow",
       [](json& j) { j["levelData"]["countdownTime"] = 214748365; },
       "\"countdownTime\": expected a whole number from 0 to 86400"},
      {"negative police", [](json& j) { j["levelData"]["policeNumber"] = -5; },
       "\"policeNumber\": expected a whole number from 0 to 10000, found number -5"},
      {"huge crowd", [](json& j) { j["levelData"]["crowdsNumber"] = 2000000000; },
       "\"crowdsNumber\": expected a whole number from 0 to 10000"},
      {"kill limit at the top", [](json& j) { j["levelData"]["killRestriction"] = 2147483647; },
       "\"killRestriction\": expected a whole number from 0 to 1000000"},
      {"reward that overflows the balance",
       [](json& j) { j["levelData"]["wantedReward"] = 2147483647; },
       "\"wantedReward\": expected a whole number from 0 to 100000000"},
      {"detect index past the draw", [](json& j) { j["crowdData"]["ptuDetectIndex"] = 21; },
       "\"ptuDetectIndex\": expected a whole number from 0 to 20"},
      {"attraction weight",
       [](json& j) {
         // The inner pair makes an object with the single member "Shop"; the rest of the sheet is
         // left out.
         j["entityData"] = {{"Shop", 1000000000}};
       },
       "\"Shop\": expected a whole number from 0 to 10000"},
      {"negative fuse",
       [](json& j) {
         j["entityData"] = {{"Bomb3ExplodeTime", -1}};
       },
       "\"Bomb3ExplodeTime\": expected a number from 0 to 3600"},
      {"layer that a 32-bit read takes for 17",
       [](json& j) { j["obstacles"][0]["layer"] = 4294967313ull; },
       "obstacles[0].layer: expected 17 (walls) or 19 (trees and vans), found number 4294967313"},
      {"watcher radius past a float", [](json& j) { j["watchers"][0]["radius"] = 1e39; },
       "watchers[0].radius: expected a number, found number 1e+39"},
      {"watcher radius past the map", [](json& j) { j["watchers"][0]["radius"] = 1e9; },
       "watchers[0].radius: a watcher sees at most 400 units far"},
      {"size past a float",
       [](json& j) {
         // Only the width is too large; the height of 1 is valid, so one bad number is enough to
         // refuse the pair.
         j["buildings"][0]["size"] = {1e39, 1};
       },
       "buildings[0].size: expected two numbers [width, height]"},
      {"hit points past the range", [](json& j) { j["buildings"][0]["hp"] = 4294967296ull; },
       "buildings[0].hp: expected a whole number from 1 to 1000000"},
  };
  ExpectEachRefused(cases);
}

// Texts the JSON library would throw from (a number past a double) or that would exhaust the
// stack when shown (deep nesting) are DataErrors with a place, in a level file and a scene list.
TEST(LevelFileTest, HostileTextsAreDataErrorsWithAPlace) {
  // The brackets balance, so the text is well-formed JSON and its depth is the only thing to
  // refuse.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  // The columns can be counted out. In the first text the number begins at column 46, and 1e400 is
  // past the largest double, about 1.8e308. In the second the brackets begin at column 10 inside
  // one object, so the 64th bracket, at column 73, opens level 65.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"name": "x", "levelData": {"countdownTime": 1e400}})",
       "levels/test.json, line 1, column 46: the number 1e400 is too large"},
      {"{\"name\": " + deep + "}", "levels/test.json, line 1, column 73: nested deeper than 64"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_NE(ErrorOf(text).find(message), std::string::npos) << ErrorOf(text);
  }
  // Deep but within what parses: the bad value's rendering is cut, not walked.
  std::string nested =
      "{\"name\": \"x\", \"levelData\": " + std::string(60, '[') + std::string(60, ']') + "}";
  // One object and 60 lists make 61 levels, within the limit of 64, so this fails later, where
  // levelData is found to be a list instead of an object.
  EXPECT_NE(ErrorOf(nested).find("found array [[[["), std::string::npos) << ErrorOf(nested);

  for (const std::string& text :
       {std::string(R"({"scenes": [{"name": "MainMenu", "level": 1e999}]})"),
        "{\"scenes\": " + deep + "}"}) {
    try {
      (void)SceneListFile::Parse(text, "scenes.json");
      // Records the failure and goes on to the next text. Only 40 characters are printed because
      // the deep text is over 100000 long.
      ADD_FAILURE() << "parsed: " << text.substr(0, 40);
    } catch (const DataError& e) {
      // Checks only that a line and column follow the file name, not which column it is.
      EXPECT_EQ(std::string(e.what()).rfind("scenes.json, line 1, column ", 0), 0u) << e.what();
    }
  }
}

TEST(LevelFileTest, SyntaxErrorsGiveLineAndColumn) {
  // On the third line the number 20 ends at column 22 and its comma is column 23, so column 24 is
  // the second comma, the first character that cannot stand there.
  const std::string error = ErrorOf("{\n  \"name\": \"x\",\n  \"map\": { \"width\": 20,, }\n}");
  EXPECT_NE(error.find("levels/test.json, line 3, column 24: not valid JSON"), std::string::npos)
      << error;
  EXPECT_NE(ErrorOf("").find("not valid JSON"), std::string::npos);
}

TEST(LevelFileTest, MissingFileIsNamed) {
  try {
    (void)LevelFile::Load("levels/no-such-level.json");
    // Reached only if loading returned normally; it ends the test.
    FAIL() << "a missing level loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("levels/no-such-level.json"), std::string::npos);
  }
}

TEST(SceneListFileTest, TheFrontEndKeepsItsBuildIndices) {
  struct Case {
    const char* text;
    const char* message;
  };
  // In order: front-end scenes swapped, too few of them, a fourth scene without a level file, a
  // level name used twice, and a top level without the expected list.
  const Case cases[] = {
      {R"({"scenes": [{"name": "Story"}, {"name": "MainMenu"}, {"name": "LoadingScene"}]})",
       "scenes[0].name: build index 0 must be \"MainMenu\""},
      {R"({"scenes": [{"name": "MainMenu"}, {"name": "Story"}]})", "scenes: expected at least"},
      {R"({"scenes": [{"name": "MainMenu"}, {"name": "Story"}, {"name": "LoadingScene"},
                      {"name": "L1"}]})",
       "scenes[3].level: expected the level's file"},
      {R"({"scenes": [{"name": "MainMenu"}, {"name": "Story"}, {"name": "LoadingScene"},
                      {"name": "L1", "level": "a.json"}, {"name": "L1", "level": "b.json"}]})",
       "scenes[4].name: \"L1\" is the name of an earlier scene"},
      {R"({"levels": []})", "the top level: expected an object with a list \"scenes\""},
  };
  for (const Case& c : cases) {
    // Stays empty when parsing succeeds, and the search below then fails.
    std::string error;
    try {
      (void)SceneListFile::Parse(c.text, "scenes.json");
    } catch (const DataError& e) {
      error = e.what();
    }
    // The message must follow the file name directly: faults in the content are placed by field
    // path, not by line and column as in syntax errors.
    EXPECT_NE(error.find(std::string("scenes.json, ") + c.message), std::string::npos) << error;
  }
}

TEST(LevelFileTest, TutorialStepsAsTextsOrWithArrowsAndButtons) {
  json j = ValidLevel();
  // The four steps cover both forms, plain text and object, and both kinds of arrow: a pair of
  // numbers is a place on the map, a text names a widget.
  j["tutorial"] = json::parse(R"([
    "Walk",
    { "text": "tutorial.plant", "arrow": [5, 7], "rotation": 45, "mask": true },
    { "text": "tutorial.goal", "arrow": "countdown", "next": false, "close": true },
    { "text": "tutorial.walk", "arrow": "squad", "task": "walk" }
  ])");
  const LevelFile level = LevelFile::Parse(j.dump(), "levels/test.json");
  ASSERT_EQ(level.tutorialSteps.size(), 4u);
  const LevelTutorialStep& text = level.tutorialSteps[0];
  EXPECT_EQ(text.text, "Walk");
  EXPECT_FALSE(text.HasArrow());
  // A plain text step gets the defaults: a next button, but no mask and no close button.
  EXPECT_TRUE(text.next);
  EXPECT_FALSE(text.mask || text.close);
  const LevelTutorialStep& place = level.tutorialSteps[1];
  ASSERT_TRUE(place.arrowPlace.has_value());
  EXPECT_EQ(*place.arrowPlace, (Vec2{5.f, 7.f}));
  EXPECT_FLOAT_EQ(place.arrowRotation, 45.f);
  EXPECT_TRUE(place.mask && place.next);
  const LevelTutorialStep& widget = level.tutorialSteps[2];
  EXPECT_EQ(widget.arrowWidget, "countdown");
  // The place and the widget are separate fields, and a named widget leaves the place unset.
  EXPECT_FALSE(widget.arrowPlace.has_value());
  EXPECT_TRUE(widget.close);
  // Switching off next is accepted here because the step has a close button; a step with neither
  // is refused.
  EXPECT_FALSE(widget.next);
  EXPECT_TRUE(widget.task.empty());
  const LevelTutorialStep& task = level.tutorialSteps[3];
  EXPECT_EQ(task.task, "walk");
  EXPECT_EQ(task.arrowWidget, "squad");
  // A task does not replace the next button, which keeps its default.
  EXPECT_TRUE(task.next);
}

TEST(LevelFileTest, BrokenTutorialStepsAreReportedByPlace) {
  // Each text is a whole step used as the only one, so every message names tutorial[0]. The arrow
  // at [50, 5] has the right form but lies off the 20 wide map.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({ "arrow": "plant" })", "tutorial[0]: missing \"text\""},
      {R"({ "text": "x", "arrow": "roof" })", "tutorial[0].arrow: no widget named \"roof\""},
      {R"({ "text": "x", "arrow": [50, 5] })", "tutorial[0].arrow"},
      {R"({ "text": "x", "mask": 1 })", "tutorial[0].mask: expected true or false"},
      {R"({ "text": "x", "next": false })", "tutorial[0]: a step needs a next or a close button"},
      {R"({ "text": "x", "task": "dance" })", "tutorial[0].task: no task named \"dance\""},
      {R"({ "text": "x", "colour": "red" })", "tutorial[0].colour: not a field here"},
  };
  for (const auto& [step, message] : cases) {
    json j = ValidLevel();
    // Calling json::array states plainly that the single step is wrapped in a list; bare braces
    // around one value could be taken as a copy of it.
    j["tutorial"] = json::array({json::parse(step)});
    const std::string error = ErrorOf(j.dump());
    EXPECT_NE(error.find(message), std::string::npos) << step << ": " << error;
  }
}

}  // namespace
