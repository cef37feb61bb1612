#include "level/EntityManagerSheet.h"

#include <array>

namespace {

using Sheet = EntityManagerSheet;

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

}  // namespace

float EntityManagerSheet::GetDeployTimeFromIndex(std::int32_t index) const {
  switch (index) {
    case 0:
      return Bomb0DeployTime;
    case 1:
      return Bomb1DeployTime;
    case 2:
      return Bomb2DeployTime;
    case 3:
      return Bomb3DeployTime;
    case 4:
      return Bomb4DeployTime;
    case 5:
      return Bomb5DeployTime;
    case 6:
      return Bomb6DeployTime;
    case 7:
      return Bomb7DeployTime;
    case 8:
      return Bomb8DeployTime;
    case 9:
      return Bomb9DeployTime;
    default:
      return 0.f;
  }
}

std::optional<std::int32_t> EntityManagerSheet::GetBuildingValue(std::string_view fieldName) const {
  for (const IntField& field : kBuildingFields) {
    if (field.name == fieldName) return this->*field.member;
  }
  return std::nullopt;
}

std::span<const EntityManagerSheet::IntField> EntityManagerSheet::BuildingFields() {
  return kBuildingFields;
}

std::span<const EntityManagerSheet::FloatField> EntityManagerSheet::BombFields() {
  return kBombFields;
}
