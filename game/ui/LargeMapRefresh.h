#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

class SceneObject;

// Decides when the large map's camera (on the same object) draws its picture of the whole level.
//
// Drawing every person and building of the level again each frame is a large part of a frame,
// and the picture is small: people cross a few of its pixels a second. So the camera draws only
// while a picture showing it is on screen (`viewers`: the start screen's map, the pause panel's),
// at once when one comes into view, then every `interval` seconds of game time while the game
// runs. While the game is paused nothing moves and the picture is not drawn again. Between
// draws the picture stays as last drawn.
class LargeMapRefresh final : public Component {
 public:
  // Game seconds between two pictures while one is shown.
  float interval = 0.1f;
  // The objects (raw images) that show the camera's picture.
  std::vector<Ref<SceneObject>> viewers;

  void LateUpdate() override;
  // Switched off with its object (the interface does so when no map shows): the next time it
  // runs, the picture is drawn at once.
  void OnDisable() override;

 private:
  [[nodiscard]] bool Shown() const;

  bool shown_ = false;
  float sinceDrawn_ = 0.f;
};
