#include "audio/AudioListener.h"

#include <algorithm>

#include "audio/AudioDevice.h"

namespace {
struct ListenerState {
  float volume = 1.f;
  bool paused = false;
  bool applicationPaused = false;
};
ListenerState& State() {
  static ListenerState state;
  return state;
}
}  // namespace

float AudioListener::Volume() {
  return State().volume;
}
void AudioListener::SetVolume(float volume) {
  State().volume = std::clamp(volume, 0.f, 1.f);
}
bool AudioListener::Paused() {
  return State().paused;
}
void AudioListener::SetPaused(bool paused) {
  State().paused = paused;
}
bool AudioListener::ApplicationPaused() {
  return State().applicationPaused;
}
void AudioListener::SetApplicationPaused(bool paused) {
  State().applicationPaused = paused;
  // No frame runs while the app is away, so the device is told at once; the players bring each
  // channel back in line on the first frame after it returns.
  if (paused) AudioDevice::SetPaused(-1, true);
}
void AudioListener::Reset() {
  State() = ListenerState{};
}
