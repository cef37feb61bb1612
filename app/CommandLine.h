#pragma once

#include <optional>
#include <string>
#include <vector>

// What the player or a tool asked for on the command line.
struct CommandLine {
  bool help = false;
  bool headless = false;
  int frames = -1;  // -1: run until quit
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  bool gallery = false;
  bool validateLevels = false;
  std::optional<std::string> contactSheet;
  std::optional<std::vector<int>> potions;  // --potions H,T,E for autoplay
  bool autoplay = false;
  bool idle = false;  // autoplay without the bot
  int level = -1;
  std::optional<unsigned long long> seed;
  bool version = false;
  // --phone [WxH]: a phone-shaped window (2400 x 1080 unless given) with a notch, rounded
  // corners and the safe area the interface keeps to.
  bool phone = false;
  int phoneWidth = 0;
  int phoneHeight = 0;
  // --size WxH: the window's size in points, or the headless picture's in pixels (0: the
  // default, 1280 x 720, or the phone's size with --phone).
  int width = 0;
  int height = 0;
  // The house adverts: "normal", "offline" (every load fails) or "instant" (tests, the bot).
  std::optional<std::string> ads;
  // The autoplay bot goes on after the end (next level, retry), pauses after some seconds of
  // play, and the level's countdown is set: to picture the panels.
  bool autoplayNext = false;
  std::optional<double> autoplayPause;
  std::optional<int> countdown;
  // The front end: --from-menu plays `levels` levels from the main menu with --autoplay; --show
  // opens one of its pages.
  bool fromMenu = false;
  int levels = 1;
  std::optional<std::string> show;
  std::string error;  // non-empty when the arguments could not be understood

  static CommandLine Parse(const std::vector<std::string>& args);
  // `levels`, when given, is a line naming the levels of this build's scene list.
  static std::string Usage(const std::string& levels = {});
};
