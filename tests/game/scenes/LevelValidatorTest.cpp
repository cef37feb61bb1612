/*
 * Checks the level validator from both sides: a small sound level and the shipped levels must
 * pass, and levels broken on purpose must be reported with a message that names the fault. The
 * cases edit the JSON of SoundLevel, which FaultsOf turns back into text, parses as a level and
 * hands to the validator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/LevelValidator.h"

namespace {

using nlohmann::json;

// A small sound street: two buildings at the city's scale, the spy and a spawn point on it.
json SoundLevel() {
  return json::parse(R"({
    "name": "Test Street",
    "levelData": { "countdownTime": 60, "defaultMoney": 500, "crowdsNumber": 3 },
    "crowdData": { "normalCrowdFullHP": 100, "policeFullHP": 100, "ptuFullHP": 100 },
    "map": { "width": 20, "height": 10 },
    "spyStart": [1, 1],
    "buildings": [
      { "name": "Corner", "kind": "Shop", "position": [5, 5], "size": [2.4, 2.3], "hp": 700 },
      { "name": "Clinic", "kind": "Hospital", "position": [14, 5], "size": [2, 2], "hp": 800 }
    ],
    "spawnPoints": [[0.3, 5]]
  })");
}

// Going through text sends an edited level along the parser's path, so a case can change plain
// JSON without building a LevelFile.
std::vector<std::string> FaultsOf(const json& level) {
  return LevelValidator::Check(LevelFile::Parse(level.dump(), "levels/test.json"));
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

TEST(LevelValidatorTest, SoundLevelAndEveryShippedLevelPass) {
  EXPECT_EQ(Joined(FaultsOf(SoundLevel())), "");
  std::ostringstream out;
  EXPECT_EQ(LevelValidator::ValidateAll(out), 0) << out.str();
  EXPECT_NE(out.str().find("levels pass"), std::string::npos);
}

// Each case breaks one reach; the message names the thing and what does not reach.
TEST(LevelValidatorTest, EachBrokenReachIsNamed) {
  struct Case {
    const char* what;
    std::function<void(json&)> breakIt;
    std::vector<std::string> expected;  // pieces the one message must hold
  };
  const std::vector<Case> cases = {
      {"a building too large for people beside it to flee a planting",
       [](json& l) {
         l["buildings"][0]["size"] = {5, 4};
       },
       {"building \"Corner\"", "beside its south side", "beyond the 2.00 that people flee"}},
      {"a building as wide as the map's height leaves no side to stand at",
       [](json& l) {
         // The clinic now spans 0 to 9.9 of the map's height of 10 and 13.1 to 14.9 across, so it
         // cuts the new building at 18.5 off from the spy at 1.
         l["buildings"][1]["size"] = {1.8, 9.9};
         l["buildings"][1]["position"] = {14, 4.95};
         l["buildings"].push_back(json::parse(
             R"({"name": "Shut", "kind": "Shop", "position": [18.5, 5], "size": [1.8, 1.8],
                 "hp": 100})"));
       },
       {"building \"Shut\"", "no side of it can be walked to"}},
      {"a spawn point inside a building",
       [](json& l) {
         // SoundLevel already has spawn point 0, so the added one is number 1 in the message; (5,
         // 5) is the centre of the first building.
         l["spawnPoints"].push_back({5, 5});
       },
       {"spawn point 1 (5.00, 5.00)", "not on the walkable area"}},
      {"a spawn point walled off from the spy",
       [](json& l) {
         // The obstacle is as tall as the map and stands at 17.5, between the spy and the spawn
         // point added at 19.5.
         l["obstacles"] =
             json::parse(R"([{"layer": 17, "position": [17.5, 5], "size": [0.3, 10]}])");
         l["spawnPoints"].push_back({19.5, 5});
       },
       {"spawn point 1", "cannot be walked to from the spy's start"}},
  };
  for (const Case& c : cases) {
    json level = SoundLevel();
    c.breakIt(level);
    const std::vector<std::string> faults = FaultsOf(level);
    ASSERT_FALSE(faults.empty()) << c.what;
    bool named = false;
    for (const std::string& f : faults) {
      bool all = true;
      // One message must hold all the pieces; pieces spread over several messages do not count,
      // though further faults may be reported beside it.
      for (const std::string& piece : c.expected) all = all && f.find(piece) != std::string::npos;
      named = named || all;
    }
    EXPECT_TRUE(named) << c.what << ":\n" << Joined(faults);
  }
}

}  // namespace
