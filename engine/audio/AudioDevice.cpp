/*
 * Wraps SDL_mixer in static calls over one shared state: whether the output is open and which
 * channels are handed out. Start claims a channel and the caller gives it back with Halt; opening
 * or closing the device frees them all. While the device is closed, Start returns -1 and the other
 * channel calls do nothing, so players need not ask first.
 */
#include "audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <string>

#include "assets/Assets.h"
#include "assets/SoundAsset.h"
#include "core/Log.h"

namespace {
// `busy` means claimed by a voice, not heard: a sound that ran out keeps its channel until Halt.
struct DeviceState {
  bool open = false;
  std::array<bool, AudioDevice::kChannels> busy{};
};
DeviceState& State() {
  static DeviceState state;
  return state;
}
// Also rejects -1, the channel of a silent voice, so players can pass that on without a test.
bool Valid(int channel) {
  return State().open && channel >= 0 && channel < AudioDevice::kChannels;
}
}  // namespace

bool AudioDevice::Open() {
  DeviceState& s = State();
  if (s.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("no sound: ") + Mix_GetError());
    // Undoes the earlier steps, so a later Open starts from the beginning again.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // The mixer records a pause as the tick count at the time, and a count of 0 reads as "not
  // paused": a pause in the first millisecond after SDL starts its clock would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  s.open = true;
  s.busy.fill(false);
  // Sounds loaded while silent have no samples yet; they load again with them.
  Assets::Get().ReleaseSounds();
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.open) return;
  // Playback stops before the cache releases its sounds, so no channel is still reading them, and
  // the mixer closes only after both.
  Mix_HaltChannel(-1);
  Assets::Get().ReleaseSounds();
  s.open = false;
  s.busy.fill(false);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsOpen() {
  return State().open;
}

int AudioDevice::Start(const SoundAsset& asset, bool loop) {
  DeviceState& s = State();
  if (!s.open || asset.chunk == nullptr) return -1;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (s.busy[static_cast<std::size_t>(channel)]) continue;
    // The channel is named because the mixer, left to choose, could take one whose sound has ended
    // but whose voice still owns it. A loop count of -1 repeats endlessly, 0 plays once.
    if (Mix_PlayChannel(channel, asset.chunk, loop ? -1 : 0) != channel) return -1;
    s.busy[static_cast<std::size_t>(channel)] = true;
    return channel;
  }
  return -1;
}

void AudioDevice::Halt(int channel) {
  if (!Valid(channel)) return;
  Mix_HaltChannel(channel);
  State().busy[static_cast<std::size_t>(channel)] = false;
}

void AudioDevice::SetPaused(int channel, bool paused) {
  if (!State().open) return;
  // Here -1 means every channel, so it is handled before Valid would reject it.
  if (channel == -1) {
    if (paused) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
    return;
  }
  if (!Valid(channel)) return;
  // Players repeat their wish every frame; only a change is passed on to the mixer.
  const bool now = Mix_Paused(channel) != 0;
  if (now == paused) return;
  if (paused) {
    Mix_Pause(channel);
  } else {
    Mix_Resume(channel);
  }
}

void AudioDevice::SetVolume(int channel, float volume) {
  if (!Valid(channel)) return;
  const float v = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
  // The mixer counts in whole steps up to 128: 0.7 gives 89.6, rounded to 90.
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}
