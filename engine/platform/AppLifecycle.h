#pragma once

#include "core/Event.h"

class PausableClock;

// The app going away (to the background on a phone when a call comes, minimised, or the window
// losing the focus) and coming back.
//
// Going away stops the clock (game time and real time stand still, so no countdown or fuse runs
// on), pauses every sound, tells the game through OnWillEnterBackground, and writes the preferences
// again in case a write had failed: a phone may end a background app without another word, so
// whatever is not on disk when this returns may be lost. Coming back starts the clock and the
// sound again and raises OnDidEnterForeground.
//
// Both run on the game's thread, from the window's event pump between two frames, never inside a
// frame. Repeats are ignored: going away twice tells the game once.
class AppLifecycle {
 public:
  // Save here what the player would lose if the app never came back.
  static inline Event<> OnWillEnterBackground;
  static inline Event<> OnDidEnterForeground;

  // The clock to stop while away (nullptr: none, as headless).
  static void GoAway(PausableClock* clock);
  static void ComeBack(PausableClock* clock);
  [[nodiscard]] static bool Away();
  // Back to the start state (tests).
  static void Reset();
};
