#pragma once

// Game clocks of the running frame. Game time is scaled by `timeScale` (0 stands the game still);
// real time runs on regardless.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  // Longest game-time step of one frame, so a hitch does not launch the world forward.
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;

  float time = 0.f;               // game time since start (scaled)
  float deltaTime = 0.f;          // game time of this frame (scaled)
  float fixedTime = 0.f;          // game time at the last physics step
  float unscaledTime = 0.f;       // real time of frames since start
  float unscaledDeltaTime = 0.f;  // real time of this frame
  double realtimeSinceStartup = 0.0;
  float timeScale = 1.f;
  long frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};
