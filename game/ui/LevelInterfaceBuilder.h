#pragma once

class Runtime;
class SceneObject;
struct LevelFile;

// Builds the in-level interface of a level scene: the root canvas "Canvas" with
// InGameUIManager and every widget it drives (counters, countdown, alert bar, wanted photo, the
// joystick and the two button groups, the bomb panel, the start sequence's panels, the mission
// book, the pause, win and lose panels), the large map's camera, the adverts' components and
// the keyboard focus. Laid out on the 1920 x 1080 canvas so that it fits 16:9, 4:3 and 20:9.
//
// `controller` is the level controller's object ("MainController"): its sound player and bomb
// pictures are shared with the interface.
class LevelInterfaceBuilder {
 public:
  static SceneObject& Build(Runtime& runtime, const LevelFile& level, SceneObject& controller);
};
