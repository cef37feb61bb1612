#pragma once

#include <cstdint>

// Full hit points of the three kinds of people, and how keen PTU members are to search for bombs.
struct CrowdDataSheet {
  // Also the wanted target's.
  std::int32_t normalCrowdFullHP = 0;
  std::int32_t policeFullHP = 0;
  std::int32_t ptuFullHP = 0;
  // A PTU member searches when a draw from 0 to 19 falls below this.
  std::int32_t ptuDetectIndex = 0;

  friend bool operator==(const CrowdDataSheet&, const CrowdDataSheet&) = default;
};
