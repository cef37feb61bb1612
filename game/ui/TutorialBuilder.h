#pragma once

class Runtime;
class SceneObject;
struct LevelFile;

// Builds a level's tutorial from the steps in its file: the `Tutorial` under the interface's
// canvas, drawn over the whole interface, with the mask, the next and close buttons, the arrow,
// one typed text per step and, per step with an arrow, the point the arrow goes to (a widget's
// edge or a place in the street, kept current as the screen moves). Nothing for a level without
// steps.
class TutorialBuilder {
 public:
  static void Build(Runtime& runtime, SceneObject& canvas, const LevelFile& level);
};
