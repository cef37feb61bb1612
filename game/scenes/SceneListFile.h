#pragma once

#include <string>
#include <vector>

// The build order of the game's scenes, as assets/scenes.json lists it: 0 the main menu, 1 the
// story, 2 "LoadingScene", then the levels, each with its level file.
struct SceneListEntry {
  std::string name;
  std::string levelFile;  // empty for the three front-end scenes
};

struct SceneListFile {
  static constexpr const char* kPath = "scenes.json";

  std::vector<SceneListEntry> scenes;

  // Throws DataError naming `file`, the place and what was expected. The first three entries
  // must be "MainMenu", "Story" and "LoadingScene" (the game changes scenes by these indices),
  // every later one names a level file, and scene names are unique.
  static SceneListFile Parse(const std::string& text, const std::string& file);
  // Reads assets/scenes.json (or another file under the assets folder).
  static SceneListFile Load(const std::string& relativePath = kPath);
};
