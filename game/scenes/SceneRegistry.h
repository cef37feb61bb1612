#pragma once

#include <functional>
#include <string>

class Runtime;
struct LevelFile;
struct SceneListFile;

// Adds what steers the spy in a level scene (the keyboard, the autoplay bot).
using LevelInput = std::function<void(Runtime&, const LevelFile&)>;

// How the level scenes are made from their files: what steers the spy, and (for tools and tests)
// a change to the level as read from its file before the scene is built from it.
struct LevelSceneHooks {
  LevelInput addInput;
  std::function<void(LevelFile&)> adjust;
};

// Fills the runtime's scene list in build order from assets/scenes.json: 0 the main menu, 1 the
// story, 2 "LoadingScene", 3 and on the levels. The app calls it once at start-up, before it
// loads the first scene. The levels are played with the keyboard (or a gamepad). A broken scene
// list is reported, leaves the list empty and returns false with the message in `problem` (the
// caller shows the error screen);
// a broken level file is reported when its scene loads, and that scene shows the error screen
// instead of anything half-built.
bool RegisterScenes(Runtime& runtime, std::string* problem = nullptr);
void RegisterScenes(Runtime& runtime, const SceneListFile& list, const LevelSceneHooks& hooks);

// Fills the scene list with the widget gallery alone (cindervale --gallery): one scene that shows
// every widget and effect of the engine at work.
void RegisterGallery(Runtime& runtime);
