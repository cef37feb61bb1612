#pragma once

#include <cstdint>

// The rules of one level: money, time limit, kill limit, rewards and starting population.
struct LevelDataSheet {
  std::int32_t killRestriction = 0;
  std::int32_t wantedReward = 0;
  std::int32_t defaultMoney = 0;
  std::int32_t winReward = 0;
  // Whole seconds.
  std::int32_t countdownTime = 0;
  std::int32_t crowdsNumber = 0;
  std::int32_t equippedNumber = 0;
  std::int32_t policeNumber = 0;

  friend bool operator==(const LevelDataSheet&, const LevelDataSheet&) = default;
};
