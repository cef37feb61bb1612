#include "level/DataSheetLoader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "level/DataError.h"

namespace {

using nlohmann::json;

std::string Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

[[noreturn]] void Fail(const std::string& where, std::string_view key, const std::string& what) {
  throw DataError(where + ", \"" + std::string(key) + "\": " + what);
}

void RequireObject(const json& object, const std::string& where, std::string_view sheet) {
  if (!object.is_object()) {
    throw DataError(where + ": expected an object of " + std::string(sheet) + " fields, found " +
                    object.type_name() + " " + Shown(object));
  }
}

std::int32_t ReadInt(const json& value, const std::string& where, std::string_view key) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  bool fits = false;
  if (value.is_number_unsigned()) {
    fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  } else if (value.is_number_integer()) {
    fits = value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
  }
  if (!fits) {
    Fail(where, key,
         "expected a whole number from -2147483648 to 2147483647, found " +
             std::string(value.type_name()) + " " + Shown(value));
  }
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

float ReadFloat(const json& value, const std::string& where, std::string_view key) {
  if (!value.is_number()) {
    Fail(where, key,
         "expected a number, found " + std::string(value.type_name()) + " " + Shown(value));
  }
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    Fail(where, key, "the number " + Shown(value) + " is too large for this field");
  }
  return static_cast<float>(number);
}

SpriteRef ReadSprite(const json& value, const std::string& where, std::string_view key) {
  if (!value.is_string()) {
    Fail(where, key,
         "expected a sprite name (text), found " + std::string(value.type_name()) + " " +
             Shown(value));
  }
  return value.get<std::string>();
}

template <class Sheet, std::size_t N>
bool SetIntField(Sheet& sheet,
                 const std::array<std::pair<std::string_view, std::int32_t Sheet::*>, N>& fields,
                 const std::string& key, const json& value, const std::string& where) {
  for (const auto& [name, member] : fields) {
    if (name == key) {
      sheet.*member = ReadInt(value, where, key);
      return true;
    }
  }
  return false;
}

[[noreturn]] void UnknownField(const std::string& where, const std::string& key,
                               std::string_view sheet) {
  Fail(where, key, "not a field of " + std::string(sheet));
}

constexpr std::array<std::pair<std::string_view, std::int32_t LevelDataSheet::*>, 8> kLevelFields{{
    {"killRestriction", &LevelDataSheet::killRestriction},
    {"wantedReward", &LevelDataSheet::wantedReward},
    {"defaultMoney", &LevelDataSheet::defaultMoney},
    {"winReward", &LevelDataSheet::winReward},
    {"countdownTime", &LevelDataSheet::countdownTime},
    {"crowdsNumber", &LevelDataSheet::crowdsNumber},
    {"equippedNumber", &LevelDataSheet::equippedNumber},
    {"policeNumber", &LevelDataSheet::policeNumber},
}};

constexpr std::array<std::pair<std::string_view, std::int32_t CrowdDataSheet::*>, 4> kCrowdFields{{
    {"normalCrowdFullHP", &CrowdDataSheet::normalCrowdFullHP},
    {"policeFullHP", &CrowdDataSheet::policeFullHP},
    {"ptuFullHP", &CrowdDataSheet::ptuFullHP},
    {"ptuDetectIndex", &CrowdDataSheet::ptuDetectIndex},
}};

constexpr std::array<std::pair<std::string_view, SpriteRef AssetsManagerSheet::*>, 7> kSpriteFields{
    {
        {"policeSkin", &AssetsManagerSheet::policeSkin},
        {"ptuSkin", &AssetsManagerSheet::ptuSkin},
        {"crowdFaded", &AssetsManagerSheet::crowdFaded},
        {"camouflageIcon", &AssetsManagerSheet::camouflageIcon},
        {"camouflageIconFaded", &AssetsManagerSheet::camouflageIconFaded},
        {"attractIcon", &AssetsManagerSheet::attractIcon},
        {"attractIconFaded", &AssetsManagerSheet::attractIconFaded},
    }};

constexpr std::array<std::string_view, 8> kFixedRecords{"Bomb0Data", "Bomb1Data", "Bomb2Data",
                                                        "Bomb3Data", "Bomb4Data", "Bomb5Data",
                                                        "Bomb6Data", "Tool7Data"};

}  // namespace

LevelDataSheet LoadLevelDataSheet(const json& object, const std::string& where,
                                  const LevelDataSheet& base) {
  RequireObject(object, where, "LevelDataSheet");
  LevelDataSheet sheet = base;
  for (const auto& [key, value] : object.items()) {
    if (!SetIntField(sheet, kLevelFields, key, value, where)) {
      UnknownField(where, key, "LevelDataSheet");
    }
  }
  return sheet;
}

CrowdDataSheet LoadCrowdDataSheet(const json& object, const std::string& where,
                                  const CrowdDataSheet& base) {
  RequireObject(object, where, "CrowdDataSheet");
  CrowdDataSheet sheet = base;
  for (const auto& [key, value] : object.items()) {
    if (!SetIntField(sheet, kCrowdFields, key, value, where)) {
      UnknownField(where, key, "CrowdDataSheet");
    }
  }
  return sheet;
}

EntityManagerSheet LoadEntityManagerSheet(const json& object, const std::string& where,
                                          const EntityManagerSheet& base) {
  RequireObject(object, where, "EntityManagerSheet");
  EntityManagerSheet sheet = base;
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (const auto& field : EntityManagerSheet::BuildingFields()) {
      if (field.name == key) {
        sheet.*field.member = ReadInt(value, where, key);
        found = true;
        break;
      }
    }
    for (const auto& field : EntityManagerSheet::BombFields()) {
      if (found) break;
      if (field.name == key) {
        sheet.*field.member = ReadFloat(value, where, key);
        found = true;
      }
    }
    if (found) continue;
    for (std::string_view record : kFixedRecords) {
      if (record == key) {
        Fail(where, key, "the explosion records are fixed by the game and cannot be set");
      }
    }
    UnknownField(where, key, "EntityManagerSheet");
  }
  return sheet;
}

AssetsManagerSheet LoadAssetsManagerSheet(const json& object, const std::string& where,
                                          const AssetsManagerSheet& base) {
  RequireObject(object, where, "AssetsManagerSheet");
  AssetsManagerSheet sheet = base;
  for (const auto& [key, value] : object.items()) {
    if (key == "crowdSkins") {
      if (!value.is_array()) {
        Fail(where, key,
             "expected a list of sprite names, found " + std::string(value.type_name()) + " " +
                 Shown(value));
      }
      std::vector<SpriteRef> skins;
      for (std::size_t i = 0; i < value.size(); ++i) {
        skins.push_back(ReadSprite(value[i], where, key + "[" + std::to_string(i) + "]"));
      }
      sheet.crowdSkins = std::move(skins);
      continue;
    }
    bool found = false;
    for (const auto& [name, member] : kSpriteFields) {
      if (name == key) {
        sheet.*member = ReadSprite(value, where, key);
        found = true;
        break;
      }
    }
    if (!found) UnknownField(where, key, "AssetsManagerSheet");
  }
  return sheet;
}
