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
  bool autoplay = false;
  int level = -1;
  std::optional<unsigned long long> seed;
  std::string error;  // non-empty when the arguments could not be understood

  static CommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage();
};
