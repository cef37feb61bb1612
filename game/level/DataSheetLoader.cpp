/*
 * Turns the JSON objects of a level file into data sheets by matching keys against tables of names
 * and member pointers. A loader first checks that it was given an object, copies `base`, then
 * overwrites the fields whose keys appear. ReadInt, ReadFloat and ReadSprite check type, and for
 * numbers the range, before anything is stored. The first bad key or value ends the load with a
 * DataError, so the caller gets a complete sheet or none, and `base` is untouched.
 */
#include "level/DataSheetLoader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "assets/JsonText.h"
#include "level/DataError.h"

namespace {

using nlohmann::json;

std::string Shown(const json& value) {
  return JsonText::Shown(value);
}

// Adds the key to `where`, giving messages such as: levels/level3.json, "levelData", "winReward":
// expected a whole number...
[[noreturn]] void Fail(const std::string& where, std::string_view key, const std::string& what) {
  throw DataError(where + ", \"" + std::string(key) + "\": " + what);
}

// Has to run before items(): a null would iterate as empty and pass for a sheet without changes,
// and an array would offer its indices as keys.
void RequireObject(const json& object, const std::string& where, std::string_view sheet) {
  if (!object.is_object()) {
    throw DataError(where + ": expected an object of " + std::string(sheet) + " fields, found " +
                    object.type_name() + " " + Shown(object));
  }
}

// The range a field accepts. Every number a file sets is bounded so that the game's 32-bit sums
// over it (a kill limit plus five, tenths of the time limit plus the time potion, money plus
// rewards, weights summed over every building) cannot overflow.
struct IntRange {
  // Both ends are accepted values.
  std::int32_t min;
  std::int32_t max;
};

struct FloatRange {
  float min;
  float max;
};

constexpr IntRange kCount{0, 10'000};        // people of one kind at the start
constexpr IntRange kAmount{0, 100'000'000};  // money and rewards
constexpr IntRange kHitPoints{0, 1'000'000};
constexpr IntRange kWeight{0, 10'000};  // attraction weights and detection factors
constexpr FloatRange kSeconds{0.f, 3600.f};
constexpr FloatRange kBonus{0.f, 100.f};

std::int32_t ReadInt(const json& value, const std::string& where, std::string_view key,
                     IntRange range) {
  // Compared as the 64-bit value the file holds, so 4294967313 is refused instead of read as 17.
  std::int64_t number = 0;
  bool fits = false;
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
  // as well, so this test must come first.
  if (value.is_number_unsigned()) {
    // Compared while still unsigned, because a value above the signed 64-bit maximum would turn
    // negative in the cast. This relies on range.max not being negative.
    fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(range.max);
    if (fits) number = static_cast<std::int64_t>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    number = value.get<std::int64_t>();
    fits = true;
  }
  // A fractional number such as 5.0 took neither branch and is refused here, even though its value
  // is whole; -1 took the second branch and fails the minimum.
  fits = fits && number >= range.min && number <= range.max;
  if (!fits) {
    Fail(where, key,
         "expected a whole number from " + std::to_string(range.min) + " to " +
             std::to_string(range.max) + ", found " + std::string(value.type_name()) + " " +
             Shown(value));
  }
  // Lossless, since both ends of the range are 32-bit values.
  return static_cast<std::int32_t>(number);
}

// The ranges' ends are whole numbers: "3600", not "3600.0".
std::string WholeText(float end) {
  return std::to_string(static_cast<long long>(end));
}

float ReadFloat(const json& value, const std::string& where, std::string_view key,
                FloatRange range) {
  // Whole numbers are welcome too: 3 is read as 3.0.
  if (!value.is_number()) {
    Fail(where, key,
         "expected a number, found " + std::string(value.type_name()) + " " + Shown(value));
  }
  const double number = value.get<double>();
  // Tested as a double, before rounding: 3600.00001 is refused although it would become 3600 as a
  // float. The negated form also refuses NaN, for which both comparisons are false.
  if (!(number >= range.min && number <= range.max)) {
    Fail(where, key,
         "expected a number from " + WholeText(range.min) + " to " + WholeText(range.max) +
             ", found " + Shown(value));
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

// One row ties a JSON key to the member it sets and the range it accepts, so the level and crowd
// sheets can share SetIntField.
template <class Sheet>
struct IntField {
  std::string_view name;
  std::int32_t Sheet::*member;
  IntRange range;
};

// Returns false when no row has this key and leaves the report to the caller, which knows the
// sheet's name. A known key with a bad value throws from ReadInt instead.
template <class Sheet, std::size_t N>
bool SetIntField(Sheet& sheet, const std::array<IntField<Sheet>, N>& fields, const std::string& key,
                 const json& value, const std::string& where) {
  for (const IntField<Sheet>& field : fields) {
    if (field.name == key) {
      sheet.*field.member = ReadInt(value, where, key, field.range);
      return true;
    }
  }
  return false;
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The length test comes first, as the subtraction would wrap around for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The building table: weights and detection factors ("Shop", "ShopDetect") and panel hit points
// ("ShopHP").
IntRange BuildingRange(std::string_view name) {
  // "ShopHP" may go up to 1,000,000, while "Shop" and "ShopDetect" stop at 10,000. A new field
  // without the "HP" ending gets the smaller range.
  return EndsWith(name, "HP") ? kHitPoints : kWeight;
}

// The bomb table: fuse and planting times ("Bomb3ExplodeTime") and detection bonuses.
FloatRange BombRange(std::string_view name) {
  // "Bomb3DetectBonus" may reach 100; the other names are taken as seconds, up to 3600.
  return EndsWith(name, "DetectBonus") ? kBonus : kSeconds;
}

[[noreturn]] void UnknownField(const std::string& where, const std::string& key,
                               std::string_view sheet) {
  Fail(where, key, "not a field of " + std::string(sheet));
}

// A level field can be set from a file once it has a row here; without one its key is refused as
// unknown.
constexpr std::array<IntField<LevelDataSheet>, 8> kLevelFields{{
    {"killRestriction", &LevelDataSheet::killRestriction, {0, 1'000'000}},
    {"wantedReward", &LevelDataSheet::wantedReward, kAmount},
    {"defaultMoney", &LevelDataSheet::defaultMoney, kAmount},
    {"winReward", &LevelDataSheet::winReward, kAmount},
    // Whole seconds, up to a day; counted down in tenths.
    {"countdownTime", &LevelDataSheet::countdownTime, {0, 86'400}},
    {"crowdsNumber", &LevelDataSheet::crowdsNumber, kCount},
    {"equippedNumber", &LevelDataSheet::equippedNumber, kCount},
    {"policeNumber", &LevelDataSheet::policeNumber, kCount},
}};

constexpr std::array<IntField<CrowdDataSheet>, 4> kCrowdFields{{
    {"normalCrowdFullHP", &CrowdDataSheet::normalCrowdFullHP, kHitPoints},
    {"policeFullHP", &CrowdDataSheet::policeFullHP, kHitPoints},
    {"ptuFullHP", &CrowdDataSheet::ptuFullHP, kHitPoints},
    // Compared with a draw from 0 to 19: 0 never searches, 20 always does.
    {"ptuDetectIndex", &CrowdDataSheet::ptuDetectIndex, {0, 20}},
}};

// `crowdSkins` has no row because it is a list and LoadAssetsManagerSheet handles it separately.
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

// These names serve the error message: a key found here is refused as fixed rather than as
// unknown.
constexpr std::array<std::string_view, 8> kFixedRecords{"Bomb0Data", "Bomb1Data", "Bomb2Data",
                                                        "Bomb3Data", "Bomb4Data", "Bomb5Data",
                                                        "Bomb6Data", "Tool7Data"};

}  // namespace

LevelDataSheet LoadLevelDataSheet(const json& object, const std::string& where,
                                  const LevelDataSheet& base) {
  RequireObject(object, where, "LevelDataSheet");
  // Starting from a copy is what keeps the fields the file leaves out.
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
        sheet.*field.member = ReadInt(value, where, key, BuildingRange(field.name));
        // Marks the key as used, so the bomb loop below stops at once and the checks for refused
        // keys are skipped.
        found = true;
        break;
      }
    }
    for (const auto& field : EntityManagerSheet::BombFields()) {
      if (found) break;
      if (field.name == key) {
        sheet.*field.member = ReadFloat(value, where, key, BombRange(field.name));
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
      // The file's list replaces the one from `base` instead of extending it: one name over a base
      // of three leaves one skin, and an empty list leaves none.
      std::vector<SpriteRef> skins;
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The index goes into the key, so an error points at the entry, as in "crowdSkins[2]".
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
