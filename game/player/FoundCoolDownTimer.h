#pragma once

#include "core/Component.h"

class Runtime;

// The watchers' shared pause after a sighting ends five seconds after it began. A call scheduled
// on the watcher that saw the spy dies with that watcher (destroyed, or its level left), so each
// sighting also gets one of these: a small object kept across scene changes that clears the
// shared flag when its time is up and then removes itself.
class FoundCoolDownTimer : public Component {
 public:
  // Starts the clock of a sighting made now.
  static void StartCoolDown(Runtime& runtime, float seconds);

 private:
  void FoundCoolDown();
};
