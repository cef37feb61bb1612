// Sound files as the asset loader reads them without a sound device (headless runs and tests):
// an input that starts like an Ogg stream is a .ogg file, anything else a .wav file.
#include "FuzzSupport.h"
#include "assets/Assets.h"
#include "assets/WavFile.h"
#include "assets/SoundClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const bool ogg = fuzz::Text(data, size).substr(0, 4) == "OggS";
  const std::string clip = ogg ? "sounds/fuzz.ogg" : "sounds/fuzz.wav";
  const auto root = fuzz::Scratch() / "assets";
  fuzz::WriteFile(root / clip, data, size);
  Assets& assets = Assets::Get();
  static const bool rootSet = [&root] {
    Assets::Get().SetRoot(root.string());
    return true;
  }();
  (void)rootSet;
  assets.Clear();
  const auto sound = assets.GetSound(SoundClip(clip));
  if (sound == nullptr || sound->duration < 0.0) __builtin_trap();
  (void)WavFile::Inspect(std::span<const std::uint8_t>(data, size));
  return 0;
}
