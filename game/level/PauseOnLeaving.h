#pragma once

#include "core/Component.h"

// On the level's controller: when the app goes to the background in the middle of play (a call
// comes), the level pauses as if its pause button had been pressed, so the player comes back to
// a paused level rather than into a chase that goes on at once. Nothing of the level is saved:
// a level is played in one go, and what it earns is saved when it is won.
class PauseOnLeaving : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnWillEnterBackground();
};
