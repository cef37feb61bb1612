#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "level/BombData.h"

// Per building kind: how strongly it draws walkers, how easily a bomb planted on it is noticed,
// and the hit points its information panel shows. Per bomb index (0-6 bombs, 7-9 tools): fuse,
// planting time and how noticeable planting is. Plus the fixed explosion records.
//
// The building fields are named exactly as the building's tag ("Park", "ParkDetect", "ParkHP"),
// so they can be looked up from a tag.
struct EntityManagerSheet {
  // Attraction weights.
  std::int32_t Supermarket = 5;
  std::int32_t Shop = 3;
  std::int32_t PoliceStation = 2;
  std::int32_t Bookshop = 3;
  std::int32_t Park = 5;
  std::int32_t Hospital = 2;
  std::int32_t HighBuilding = 4;
  std::int32_t SignalTower = 1;
  std::int32_t Library = 3;
  std::int32_t Factory = 2;

  // Detection factors.
  std::int32_t SupermarketDetect = 1;
  std::int32_t ShopDetect = 2;
  std::int32_t PoliceStationDetect = 5;
  std::int32_t BookshopDetect = 3;
  std::int32_t ParkDetect = 2;
  std::int32_t HospitalDetect = 1;
  std::int32_t HighBuildingDetect = 1;
  std::int32_t SignalTowerDetect = 5;
  std::int32_t LibraryDetect = 4;
  std::int32_t FactoryDetect = 1;

  // Hit points shown on the information panel only.
  std::int32_t SupermarketHP = 1200;
  std::int32_t ShopHP = 700;
  std::int32_t PoliceStationHP = 1500;
  std::int32_t BookshopHP = 600;
  std::int32_t ParkHP = 1000;
  std::int32_t HospitalHP = 800;
  std::int32_t HighBuildingHP = 1850;
  std::int32_t SignalTowerHP = 1450;
  std::int32_t LibraryHP = 1400;
  std::int32_t FactoryHP = 2150;

  // Fuse times, seconds.
  float Bomb0ExplodeTime = 2.f;
  float Bomb1ExplodeTime = 3.f;
  float Bomb2ExplodeTime = 2.f;
  float Bomb3ExplodeTime = 10.f;
  float Bomb4ExplodeTime = 1.f;
  float Bomb5ExplodeTime = 5.f;
  float Bomb6ExplodeTime = 4.f;
  float Bomb7ExplodeTime = 1.f;
  float Bomb8ExplodeTime = 1.f;
  float Bomb9ExplodeTime = 1.f;

  // Planting times (tools: time before the tool takes effect), seconds.
  float Bomb0DeployTime = 1.5f;
  float Bomb1DeployTime = 2.f;
  float Bomb2DeployTime = 1.5f;
  float Bomb3DeployTime = 3.f;
  float Bomb4DeployTime = 0.5f;
  float Bomb5DeployTime = 3.f;
  float Bomb6DeployTime = 1.f;
  float Bomb7DeployTime = 1.f;
  float Bomb8DeployTime = 1.f;
  float Bomb9DeployTime = 1.f;

  // How noticeable planting each bomb is.
  float Bomb0DetectBonus = 0.8f;
  float Bomb1DetectBonus = 0.6f;
  float Bomb2DetectBonus = 0.8f;
  float Bomb3DetectBonus = 1.f;
  float Bomb4DetectBonus = 0.5f;
  float Bomb5DetectBonus = 1.f;
  float Bomb6DetectBonus = 0.5f;

  // The explosion records are part of the game, not of a level: no sheet can change them.
  [[nodiscard]] const BombData& Bomb0Data() const { return kBomb0Data; }
  [[nodiscard]] const BombData& Bomb1Data() const { return kBomb1Data; }
  [[nodiscard]] const BombData& Bomb2Data() const { return kBomb2Data; }
  [[nodiscard]] const BombData& Bomb3Data() const { return kBomb3Data; }
  [[nodiscard]] const BombData& Bomb4Data() const { return kBomb4Data; }
  [[nodiscard]] const BombData& Bomb5Data() const { return kBomb5Data; }
  [[nodiscard]] const BombData& Bomb6Data() const { return kBomb6Data; }
  [[nodiscard]] const BombData& Tool7Data() const { return kTool7Data; }

  // Planting time of a bomb or tool index; 0 outside 0-9.
  [[nodiscard]] float GetDeployTimeFromIndex(std::int32_t index) const;
  // How noticeable planting bomb `index` is; 1 for the tools and any other index.
  [[nodiscard]] float GetDetectBonusFromIndex(std::int32_t index) const;
  // The explosion record of bomb `index` (0-6), or the healing tool's (7); none for any other.
  [[nodiscard]] const BombData* GetBombDataFromIndex(std::int32_t index) const;

  // One of the thirty building integers by its field name ("Shop", "ShopDetect", "ShopHP");
  // no value for any other name.
  [[nodiscard]] std::optional<std::int32_t> GetBuildingValue(std::string_view fieldName) const;

  // The editable fields by name, in declaration order, for lookups and for loading sheets.
  struct IntField {
    std::string_view name;
    std::int32_t EntityManagerSheet::*member;
  };
  struct FloatField {
    std::string_view name;
    float EntityManagerSheet::*member;
  };
  [[nodiscard]] static std::span<const IntField> BuildingFields();
  [[nodiscard]] static std::span<const FloatField> BombFields();

  friend bool operator==(const EntityManagerSheet&, const EntityManagerSheet&) = default;

  static constexpr BombData kBomb0Data{400, 50, 0, 0, 0.3f, 0.5f, 2.5f, 3.f};
  static constexpr BombData kBomb1Data{900, 80, 0, 2, 0.6f, 0.5f, 2.5f, 3.f};
  static constexpr BombData kBomb2Data{50, 15, 1, 4, 0.5f, 2.f, 2.5f, 3.f};
  static constexpr BombData kBomb3Data{1550, 125, 0, 3, 1.f, 0.5f, 2.5f, 3.f};
  static constexpr BombData kBomb4Data{100, 75, 0, 0, 0.2f, 0.5f, 2.5f, 3.f};
  static constexpr BombData kBomb5Data{1400, 60, 0, 0, 0.6f, 1.f, 2.5f, 3.f};
  static constexpr BombData kBomb6Data{1000, 0, 2, 6, 0.3f, 1.f, 2.5f, 3.f};
  static constexpr BombData kTool7Data{0, 0, 0, 0, 0.f, 0.f, 1.f, 6.f};
};
