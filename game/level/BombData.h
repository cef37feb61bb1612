#pragma once

#include <cstdint>

// One bomb's explosion: what it takes from buildings and people within its range, how many
// onlookers it draws, how hard it shakes the camera. Fixed once made.
class BombData {
 public:
  constexpr BombData(std::int32_t damageToBuilding, std::int32_t damageToCrowd,
                     std::int32_t addRangeMin, std::int32_t addRangeMax, float shakeForce,
                     float shakeDuration, float waitSecondsTodestroy, float range)
      : damageToBuilding_(damageToBuilding),
        damageToCrowd_(damageToCrowd),
        addRangeMin_(addRangeMin),
        addRangeMax_(addRangeMax),
        shakeForce_(shakeForce),
        shakeDuration_(shakeDuration),
        waitSecondsTodestroy_(waitSecondsTodestroy),
        range_(range) {}

  [[nodiscard]] constexpr std::int32_t damageToBuilding() const { return damageToBuilding_; }
  [[nodiscard]] constexpr std::int32_t damageToCrowd() const { return damageToCrowd_; }
  // Onlookers drawn: a whole number from addRangeMin up to, but not including, addRangeMax.
  [[nodiscard]] constexpr std::int32_t addRangeMin() const { return addRangeMin_; }
  [[nodiscard]] constexpr std::int32_t addRangeMax() const { return addRangeMax_; }
  [[nodiscard]] constexpr float shakeForce() const { return shakeForce_; }
  [[nodiscard]] constexpr float shakeDuration() const { return shakeDuration_; }
  [[nodiscard]] constexpr float waitSecondsTodestroy() const { return waitSecondsTodestroy_; }
  [[nodiscard]] constexpr float range() const { return range_; }

  friend constexpr bool operator==(const BombData&, const BombData&) = default;

 private:
  std::int32_t damageToBuilding_;
  std::int32_t damageToCrowd_;
  std::int32_t addRangeMin_;
  std::int32_t addRangeMax_;
  float shakeForce_;
  float shakeDuration_;
  float waitSecondsTodestroy_;
  float range_;
};
