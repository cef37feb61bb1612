/*
 * Answers lookups on the sheet by bomb index or by field name, through constant tables of member
 * pointers. The index getters go through RowOf, which turns an index outside the table into null,
 * and each then picks its own fallback. The name tables serve GetBuildingValue here and the sheet
 * loader through BuildingFields and BombFields. The tables hold no values of a sheet, so edits to
 * one are seen by the next lookup.
 */
#include "level/EntityManagerSheet.h"

#include <array>

namespace {

using Sheet = EntityManagerSheet;

// Weights, detection factors and hit points for ten kinds make thirty rows. Name and member must
// agree, since a mismatched pair would compile and quietly read or set another field.
constexpr std::array<Sheet::IntField, 30> kBuildingFields{{
    {"Supermarket", &Sheet::Supermarket},
    {"Shop", &Sheet::Shop},
    {"PoliceStation", &Sheet::PoliceStation},
    {"Bookshop", &Sheet::Bookshop},
    {"Park", &Sheet::Park},
    {"Hospital", &Sheet::Hospital},
    {"HighBuilding", &Sheet::HighBuilding},
    {"SignalTower", &Sheet::SignalTower},
    {"Library", &Sheet::Library},
    {"Factory", &Sheet::Factory},
    {"SupermarketDetect", &Sheet::SupermarketDetect},
    {"ShopDetect", &Sheet::ShopDetect},
    {"PoliceStationDetect", &Sheet::PoliceStationDetect},
    {"BookshopDetect", &Sheet::BookshopDetect},
    {"ParkDetect", &Sheet::ParkDetect},
    {"HospitalDetect", &Sheet::HospitalDetect},
    {"HighBuildingDetect", &Sheet::HighBuildingDetect},
    {"SignalTowerDetect", &Sheet::SignalTowerDetect},
    {"LibraryDetect", &Sheet::LibraryDetect},
    {"FactoryDetect", &Sheet::FactoryDetect},
    {"SupermarketHP", &Sheet::SupermarketHP},
    {"ShopHP", &Sheet::ShopHP},
    {"PoliceStationHP", &Sheet::PoliceStationHP},
    {"BookshopHP", &Sheet::BookshopHP},
    {"ParkHP", &Sheet::ParkHP},
    {"HospitalHP", &Sheet::HospitalHP},
    {"HighBuildingHP", &Sheet::HighBuildingHP},
    {"SignalTowerHP", &Sheet::SignalTowerHP},
    {"LibraryHP", &Sheet::LibraryHP},
    {"FactoryHP", &Sheet::FactoryHP},
}};

// Ten fuse times, ten planting times and seven bonuses; indices 7-9 have no bonus field. A field
// without a row here cannot be set from a file.
constexpr std::array<Sheet::FloatField, 27> kBombFields{{
    {"Bomb0ExplodeTime", &Sheet::Bomb0ExplodeTime}, {"Bomb1ExplodeTime", &Sheet::Bomb1ExplodeTime},
    {"Bomb2ExplodeTime", &Sheet::Bomb2ExplodeTime}, {"Bomb3ExplodeTime", &Sheet::Bomb3ExplodeTime},
    {"Bomb4ExplodeTime", &Sheet::Bomb4ExplodeTime}, {"Bomb5ExplodeTime", &Sheet::Bomb5ExplodeTime},
    {"Bomb6ExplodeTime", &Sheet::Bomb6ExplodeTime}, {"Bomb7ExplodeTime", &Sheet::Bomb7ExplodeTime},
    {"Bomb8ExplodeTime", &Sheet::Bomb8ExplodeTime}, {"Bomb9ExplodeTime", &Sheet::Bomb9ExplodeTime},
    {"Bomb0DeployTime", &Sheet::Bomb0DeployTime},   {"Bomb1DeployTime", &Sheet::Bomb1DeployTime},
    {"Bomb2DeployTime", &Sheet::Bomb2DeployTime},   {"Bomb3DeployTime", &Sheet::Bomb3DeployTime},
    {"Bomb4DeployTime", &Sheet::Bomb4DeployTime},   {"Bomb5DeployTime", &Sheet::Bomb5DeployTime},
    {"Bomb6DeployTime", &Sheet::Bomb6DeployTime},   {"Bomb7DeployTime", &Sheet::Bomb7DeployTime},
    {"Bomb8DeployTime", &Sheet::Bomb8DeployTime},   {"Bomb9DeployTime", &Sheet::Bomb9DeployTime},
    {"Bomb0DetectBonus", &Sheet::Bomb0DetectBonus}, {"Bomb1DetectBonus", &Sheet::Bomb1DetectBonus},
    {"Bomb2DetectBonus", &Sheet::Bomb2DetectBonus}, {"Bomb3DetectBonus", &Sheet::Bomb3DetectBonus},
    {"Bomb4DetectBonus", &Sheet::Bomb4DetectBonus}, {"Bomb5DetectBonus", &Sheet::Bomb5DetectBonus},
    {"Bomb6DetectBonus", &Sheet::Bomb6DetectBonus},
}};

// The per-index fields, by index: row N is the field whose name carries the digit N.
constexpr std::array<float Sheet::*, 10> kDeployTimes{
    &Sheet::Bomb0DeployTime, &Sheet::Bomb1DeployTime, &Sheet::Bomb2DeployTime,
    &Sheet::Bomb3DeployTime, &Sheet::Bomb4DeployTime, &Sheet::Bomb5DeployTime,
    &Sheet::Bomb6DeployTime, &Sheet::Bomb7DeployTime, &Sheet::Bomb8DeployTime,
    &Sheet::Bomb9DeployTime,
};
// Row order is the lookup, so a row moved or inserted would shift the bonus of the bombs after it.
// Ending at 6 is what sends the tools to the fallback.
constexpr std::array<float Sheet::*, 7> kDetectBonuses{
    &Sheet::Bomb0DetectBonus, &Sheet::Bomb1DetectBonus, &Sheet::Bomb2DetectBonus,
    &Sheet::Bomb3DetectBonus, &Sheet::Bomb4DetectBonus, &Sheet::Bomb5DetectBonus,
    &Sheet::Bomb6DetectBonus,
};
// Holds addresses of the static records, which all sheets share, so the index alone decides the
// result.
constexpr std::array<const BombData*, 8> kRecords{
    &Sheet::kBomb0Data, &Sheet::kBomb1Data, &Sheet::kBomb2Data, &Sheet::kBomb3Data,
    &Sheet::kBomb4Data, &Sheet::kBomb5Data, &Sheet::kBomb6Data, &Sheet::kTool7Data,
};

// Row `index` of a per-index table; null outside it.
template <typename Row, std::size_t N>
const Row* RowOf(const std::array<Row, N>& table, std::int32_t index) {
  // The size differs per table: index 7 is outside the seven bonuses but inside the eight records
  // and ten planting times.
  if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
  return &table[static_cast<std::size_t>(index)];
}

}  // namespace

float EntityManagerSheet::GetDeployTimeFromIndex(std::int32_t index) const {
  const auto* field = RowOf(kDeployTimes, index);
  // `field` points at a table row, and the row is itself a member pointer: `*field` fetches the
  // row and `->*` applies it to this sheet. Index 3 reads Bomb3DeployTime, 3 seconds by default,
  // and index 10 gives 0.
  return field != nullptr ? this->**field : 0.f;
}

float EntityManagerSheet::GetDetectBonusFromIndex(std::int32_t index) const {
  const auto* field = RowOf(kDetectBonuses, index);
  // The fallback is 1 rather than 0: index 4 gives 0.5 by default, index 8 gives 1.
  return field != nullptr ? this->**field : 1.f;
}

const BombData* EntityManagerSheet::GetBombDataFromIndex(std::int32_t index) const {
  const auto* record = RowOf(kRecords, index);
  // The pointer leads to a static record, so it outlives the sheet and the caller must not delete
  // it.
  return record != nullptr ? *record : nullptr;
}

std::optional<std::int32_t> EntityManagerSheet::GetBuildingValue(std::string_view fieldName) const {
  // Names must match exactly, including case: "ParkHP" gives 1000 on a default sheet, "park" gives
  // no value. Bomb fields are not searched.
  for (const IntField& field : kBuildingFields) {
    if (field.name == fieldName) return this->*field.member;
  }
  return std::nullopt;
}

// The span views a constant table that lasts as long as the program, so callers may keep it. Its
// member pointers need a sheet to be applied to, as in `sheet.*field.member`.
std::span<const EntityManagerSheet::IntField> EntityManagerSheet::BuildingFields() {
  return kBuildingFields;
}

// Kept apart from the building rows because these members are floats and need another pointer
// type.
std::span<const EntityManagerSheet::FloatField> EntityManagerSheet::BombFields() {
  return kBombFields;
}
