#pragma once

#include <string>

#include "CityFixture.h"
#include "scenes/LevelFile.h"

// The benchmark city as a level: the crowd of `people` split as a level would split it (police
// 1 in 50, bomb squad 1 in 100, the rest civilians besides the wanted target), its 20 buildings of
// every kind with their special behaviour, six watch posts, three spawn points, the spy in the
// bottom-left corner, a countdown that does not run out within a benchmark.
inline LevelFile BenchCityLevel(const CityFixture& city, int people) {
  static constexpr const char* kKinds[] = {
      "Supermarket", "Shop",         "PoliceStation", "Bookshop", "Park",
      "Hospital",    "HighBuilding", "SignalTower",   "Library",  "Factory"};
  LevelFile level;
  level.file = "bench city";
  level.name = "Bench City";
  level.mapSize = {city.map.width, city.map.height};
  level.ground = "ground/asphalt";
  level.levelData.countdownTime = 100000;
  level.levelData.killRestriction = people;
  level.levelData.defaultMoney = 1000;
  level.levelData.policeNumber = people / 50;
  level.levelData.equippedNumber = people / 100;
  level.levelData.crowdsNumber =
      people - level.levelData.policeNumber - level.levelData.equippedNumber - 1;
  level.crowdData = {150, 200, 220, 5};
  for (std::size_t i = 0; i < city.buildings.size(); ++i) {
    LevelBuilding b;
    b.name = "Building" + std::to_string(i);
    b.kind = kKinds[i % 10];
    b.position = city.buildings[i].Center();
    b.size = {city.buildings[i].width, city.buildings[i].height};
    b.hp = 1000;
    b.special = DefaultSpecialOf(b.kind);
    level.buildings.push_back(b);
  }
  for (int i = 0; i < 6; ++i) {
    level.watchers.push_back(
        {{city.map.width * (static_cast<float>(i) + 0.5f) / 6.f, city.map.height * 0.5f}, 2.2f});
  }
  // On the streets at the map's edges.
  level.spawnPoints = {{0.3f, city.map.height * 0.5f},
                       {city.map.width - 0.3f, city.map.height * 2.f / 3.f},
                       {city.map.width * 0.5f, 0.3f}};
  level.spyStart = {0.5f, 0.5f};
  return level;
}
