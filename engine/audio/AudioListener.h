#pragma once

// The game's ears: one global volume and one global pause for every sound player. Program-wide,
// like the settings that set them; they outlive scenes.
//
// The global pause holds every player except those with `ignoreListenerPause` (the music). The
// application pause (the app minimised or sent to the background) holds every player, the music
// too, and is separate so that coming back never undoes a pause the player asked for.
class AudioListener {
 public:
  // 0 (silent) to 1.
  [[nodiscard]] static float Volume();
  static void SetVolume(float volume);

  [[nodiscard]] static bool Paused();
  static void SetPaused(bool paused);

  [[nodiscard]] static bool ApplicationPaused();
  static void SetApplicationPaused(bool paused);

  // Volume 1, nothing paused (tests).
  static void Reset();
};
