/*
 * Pins down the default values of EntityManagerSheet and the ways to read them: by field name, by
 * bomb index and through the lists of member pointers. Tests of defaults use a fresh sheet, while
 * tests of lookups first edit a sheet, so that a lookup returning a constant or a neighbouring
 * field is caught. Names and indices outside the known set have fixed answers: no value for a
 * building name, 0 for a deploy time, 1 for a detect bonus and null for an explosion record. The
 * explosion records stay the same however the fields are edited.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "level/EntityManagerSheet.h"

namespace {

// One building kind with its three values, stored in the sheet under the bare kind, the kind plus
// "Detect" and the kind plus "HP".
struct BuildingRow {
  std::string kind;
  int attraction;
  int detect;
  int hp;
};

const std::vector<BuildingRow> kBuildings = {
    {"Supermarket", 5, 1, 1200},  {"Shop", 3, 2, 700},         {"PoliceStation", 2, 5, 1500},
    {"Bookshop", 3, 3, 600},      {"Park", 5, 2, 1000},        {"Hospital", 2, 1, 800},
    {"HighBuilding", 4, 1, 1850}, {"SignalTower", 1, 5, 1450}, {"Library", 3, 4, 1400},
    {"Factory", 2, 1, 2150},
};

TEST(EntityManagerSheetTest, ANewSheetHoldsTheBuildingDefaultsReadableByFieldName) {
  const EntityManagerSheet sheet;
  for (const BuildingRow& row : kBuildings) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(sheet.GetBuildingValue(row.kind), row.attraction);
    EXPECT_EQ(sheet.GetBuildingValue(row.kind + "Detect"), row.detect);
    EXPECT_EQ(sheet.GetBuildingValue(row.kind + "HP"), row.hp);
  }
  // The panel's health bar for the two kinds the game checks: floor(HP / 2150 * 35).
  EXPECT_EQ(static_cast<int>(std::floor(*sheet.GetBuildingValue("FactoryHP") / 2150.f * 35.f)), 35);
  // 600 / 2150 * 35 is about 9.77, which the floor turns into 9. FactoryHP is the 2150 of the
  // formula itself and so fills the whole bar of 35.
  EXPECT_EQ(static_cast<int>(std::floor(*sheet.GetBuildingValue("BookshopHP") / 2150.f * 35.f)), 9);
}

TEST(EntityManagerSheetTest, LookupReadsTheSheetItIsAskedAndKnowsOnlyTheThirtyNames) {
  EntityManagerSheet sheet;
  // None of these three values is the default of its field, so the lookup has to read this sheet.
  sheet.Park = 0;
  sheet.SignalTowerDetect = 9;
  sheet.FactoryHP = 1;
  EXPECT_EQ(sheet.GetBuildingValue("Park"), 0);
  EXPECT_EQ(sheet.GetBuildingValue("SignalTowerDetect"), 9);
  EXPECT_EQ(sheet.GetBuildingValue("FactoryHP"), 1);
  // Names must match exactly: wrong case, a trailing space or both suffixes at once find nothing.
  // Bomb fields exist in the sheet but are not building values, so they are refused as well.
  for (const char* name : {"", "park", "Crowd", "Untagged", "ParkHp", "Park ", "ParkDetectHP",
                           "Bomb0DeployTime", "Bomb0Data", "Tree"}) {
    EXPECT_EQ(sheet.GetBuildingValue(name), std::nullopt) << name;
  }
  // Ten kinds with three fields each.
  EXPECT_EQ(EntityManagerSheet::BuildingFields().size(), 30u);
}

TEST(EntityManagerSheetTest, ANewSheetHoldsTheBombDefaults) {
  struct BombRow {
    int index;
    float explode;
    float deploy;
    float detect;  // NaN: the index has no detect bonus
  };
  // NaN is unequal even to itself, so the loop below has to test for it with isnan instead of
  // comparing.
  const float none = std::nanf("");
  const std::vector<BombRow> rows = {
      {0, 2, 1.5f, 0.8f}, {1, 3, 2, 0.6f}, {2, 2, 1.5f, 0.8f}, {3, 10, 3, 1},   {4, 1, 0.5f, 0.5f},
      {5, 5, 3, 1},       {6, 4, 1, 0.5f}, {7, 1, 1, none},    {8, 1, 1, none}, {9, 1, 1, none},
  };
  const EntityManagerSheet sheet;
  const auto fields = EntityManagerSheet::BombFields();
  // Finds a bomb field by name and reads it from `sheet` through its member pointer. An unknown
  // name gives an empty optional, which equals no number, so a missing field fails the comparisons
  // below.
  auto field = [&](const std::string& name) -> std::optional<float> {
    for (const auto& f : fields) {
      if (f.name == name) return sheet.*f.member;
    }
    return std::nullopt;
  };
  for (const BombRow& row : rows) {
    const std::string n = std::to_string(row.index);
    SCOPED_TRACE(n);
    EXPECT_EQ(field("Bomb" + n + "ExplodeTime"), row.explode);
    EXPECT_EQ(field("Bomb" + n + "DeployTime"), row.deploy);
    EXPECT_EQ(sheet.GetDeployTimeFromIndex(row.index), row.deploy);
    if (std::isnan(row.detect)) {
      EXPECT_EQ(field("Bomb" + n + "DetectBonus"), std::nullopt);
    } else {
      EXPECT_EQ(field("Bomb" + n + "DetectBonus"), row.detect);
    }
  }
}

TEST(EntityManagerSheetTest, DeployTimeOutsideTheTenIndicesIsZero) {
  EntityManagerSheet sheet;
  // Both ends of the valid range get values other than their defaults, to show that 0 and 9 still
  // read the sheet while their neighbours -1 and 10 give 0.
  sheet.Bomb9DeployTime = 4.25f;
  sheet.Bomb0DeployTime = 0.75f;
  EXPECT_EQ(sheet.GetDeployTimeFromIndex(9), 4.25f);
  EXPECT_EQ(sheet.GetDeployTimeFromIndex(0), 0.75f);
  for (int index : {10, -1, 11, 100, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(sheet.GetDeployTimeFromIndex(index), 0.f) << index;
  }
}

// Each index reads the field that carries its digit; an edited sheet tells the fields apart where
// the defaults repeat.
TEST(EntityManagerSheetTest, PerIndexAccessorsReadTheFieldOfTheirDigit) {
  EntityManagerSheet sheet;
  const auto fields = EntityManagerSheet::BombFields();
  for (const auto& f : fields) {
    const std::string_view name = f.name;
    // "Bomb" fills positions 0 to 3, so position 4 holds the digit: "Bomb7DeployTime" gives '7' -
    // '0' = 7 and its field becomes 27. This relies on indices of a single digit.
    const float digit = static_cast<float>(name[4] - '0');
    if (name.ends_with("DeployTime")) sheet.*f.member = 20.f + digit;
    if (name.ends_with("DetectBonus")) sheet.*f.member = 30.f + digit;
  }
  for (int index = 0; index <= 9; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(sheet.GetDeployTimeFromIndex(index), 20.f + static_cast<float>(index));
    // Detect bonuses exist for 0 to 6. From 7 on the answer is 1, which leaves a product
    // unchanged.
    EXPECT_EQ(sheet.GetDetectBonusFromIndex(index),
              index <= 6 ? 30.f + static_cast<float>(index) : 1.f);
  }
  for (int index : {-1, 10, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(sheet.GetDetectBonusFromIndex(index), 1.f) << index;
    EXPECT_EQ(sheet.GetBombDataFromIndex(index), nullptr) << index;
  }

  // The position in the list is the bomb index, so the order matters; index 7 belongs to
  // Tool7Data.
  const std::vector<const BombData* (*)(const EntityManagerSheet&)> records = {
      [](const EntityManagerSheet& s) { return &s.Bomb0Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb1Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb2Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb3Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb4Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb5Data(); },
      [](const EntityManagerSheet& s) { return &s.Bomb6Data(); },
      [](const EntityManagerSheet& s) { return &s.Tool7Data(); },
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Compares addresses, not contents: the index lookup must hand out the same record as the
    // named accessor, not an equal copy.
    EXPECT_EQ(sheet.GetBombDataFromIndex(static_cast<std::int32_t>(i)), records[i](sheet)) << i;
  }
  // The time and earthquake potions have no explosion record.
  EXPECT_EQ(sheet.GetBombDataFromIndex(8), nullptr);
  EXPECT_EQ(sheet.GetBombDataFromIndex(9), nullptr);
}

TEST(EntityManagerSheetTest, TheExplosionRecordsAreFixed) {
  // Pairs a pointer to an accessor with the record it must return, so one loop can call the
  // accessors on different sheets.
  struct Row {
    const BombData& (EntityManagerSheet::*record)() const;
    BombData expected;
  };
  const std::vector<Row> rows = {
      {&EntityManagerSheet::Bomb0Data, {400, 50, 0, 0, 0.3f, 0.5f, 2.5f, 3}},
      {&EntityManagerSheet::Bomb1Data, {900, 80, 0, 2, 0.6f, 0.5f, 2.5f, 3}},
      {&EntityManagerSheet::Bomb2Data, {50, 15, 1, 4, 0.5f, 2, 2.5f, 3}},
      {&EntityManagerSheet::Bomb3Data, {1550, 125, 0, 3, 1, 0.5f, 2.5f, 3}},
      {&EntityManagerSheet::Bomb4Data, {100, 75, 0, 0, 0.2f, 0.5f, 2.5f, 3}},
      {&EntityManagerSheet::Bomb5Data, {1400, 60, 0, 0, 0.6f, 1, 2.5f, 3}},
      {&EntityManagerSheet::Bomb6Data, {1000, 0, 2, 6, 0.3f, 1, 2.5f, 3}},
      {&EntityManagerSheet::Tool7Data, {0, 0, 0, 0, 0, 0, 1, 6}},
  };
  // Whatever the editable fields say, the records do not move.
  EntityManagerSheet edited;
  // Neither -7 nor 99 occurs in the expected records, so a record that took a value from an
  // editable field would show it.
  for (const auto& f : EntityManagerSheet::BuildingFields()) edited.*f.member = -7;
  for (const auto& f : EntityManagerSheet::BombFields()) edited.*f.member = 99.f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((EntityManagerSheet().*rows[i].record)(), rows[i].expected);
    EXPECT_EQ((edited.*rows[i].record)(), rows[i].expected);
  }
  // The accessors hand back the constructor's values in field order.
  const BombData& b2 = EntityManagerSheet().Bomb2Data();
  // The eight values of this record all differ, so two accessors that were swapped could not both
  // pass.
  EXPECT_EQ(b2.damageToBuilding(), 50);
  EXPECT_EQ(b2.damageToCrowd(), 15);
  EXPECT_EQ(b2.addRangeMin(), 1);
  EXPECT_EQ(b2.addRangeMax(), 4);
  EXPECT_EQ(b2.shakeForce(), 0.5f);
  EXPECT_EQ(b2.shakeDuration(), 2.f);
  EXPECT_EQ(b2.waitSecondsTodestroy(), 2.5f);
  EXPECT_EQ(b2.range(), 3.f);
}

}  // namespace
