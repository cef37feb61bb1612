#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "level/AssetsManagerSheet.h"
#include "level/CrowdDataSheet.h"
#include "level/EntityManagerSheet.h"
#include "level/LevelDataSheet.h"

// Reads the data sheets from the JSON objects of a level file. A file sets only what it wants to
// change: every other field keeps the value of `base` (the sheet's defaults unless the caller
// passes the game-wide sheet). Unknown keys and values of the wrong type throw DataError; `where`
// names the file and the object, e.g. "levels/level3.json, \"levelData\"".
//
// The explosion records of EntityManagerSheet belong to the game, so a file that tries to set
// them is refused rather than silently ignored.
LevelDataSheet LoadLevelDataSheet(const nlohmann::json& object, const std::string& where,
                                  const LevelDataSheet& base = {});
EntityManagerSheet LoadEntityManagerSheet(const nlohmann::json& object, const std::string& where,
                                          const EntityManagerSheet& base = {});
CrowdDataSheet LoadCrowdDataSheet(const nlohmann::json& object, const std::string& where,
                                  const CrowdDataSheet& base = {});
AssetsManagerSheet LoadAssetsManagerSheet(const nlohmann::json& object, const std::string& where,
                                          const AssetsManagerSheet& base = {});
