#pragma once

// The drawing order of a level's world, back to front: the streets, the blocks, parks and squares
// laid on them, watch areas, props and buildings, then people, the spy, bombs, effects, bars and
// speech bubbles, and last the effects that cover the whole screen. Objects one above another (a
// bar's filled part over its back, a light's beam under its person) draw at one of these plus or
// minus one.
namespace DrawOrder {
inline constexpr int kAsphalt = -100;
inline constexpr int kGroundPieces = -95;  // blocks, lawns, squares, crossings
inline constexpr int kWatchArea = -90;
inline constexpr int kProps = 5;
inline constexpr int kBuilding = 10;
inline constexpr int kLight = 11;
inline constexpr int kRuin = 12;  // a fallen building's ruin, over its darkened picture
inline constexpr int kCrowd = 20;
inline constexpr int kSpy = 25;
inline constexpr int kBomb = 30;
inline constexpr int kEffect = 40;
inline constexpr int kSmoke = 45;
inline constexpr int kBar = 50;
inline constexpr int kBuildingBar = 52;
inline constexpr int kBubble = 60;
inline constexpr int kScreenEffect = 90;
}  // namespace DrawOrder
