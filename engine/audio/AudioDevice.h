#pragma once

struct SoundAsset;

// The sound output (SDL2_mixer), or none: headless runs and machines without sound never open
// it, and every sound player then runs silently with the same state.
//
// Channels are handed out by the players through this class, one voice per channel, so a
// channel that finished is never mistaken for another voice's.
class AudioDevice {
 public:
  static constexpr int kChannels = 32;

  // Opens the default output; false (with one log line) when there is none.
  static bool Open();
  static void Close();
  [[nodiscard]] static bool IsOpen();

  // A free channel playing `asset` from the start (`loop`: endlessly), or -1 when the device is
  // closed, the asset has no samples or every channel is busy.
  static int Start(const SoundAsset& asset, bool loop);
  static void Halt(int channel);
  static void SetPaused(int channel, bool paused);
  // 0..1
  static void SetVolume(int channel, float volume);
};
