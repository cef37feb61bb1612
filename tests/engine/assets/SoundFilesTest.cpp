#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../render/HeadlessRenderFixture.h"
#include "assets/Assets.h"
#include "assets/SoundAsset.h"
#include "audio/AudioDevice.h"

// The game's own sound files (assets/sounds, made by scripts/make-sounds.sh), read through the
// engine the way the game reads them.
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = CINDERVALE_SOURCE_ASSETS;
constexpr double kLongestEffect = 5.0;  // seconds
constexpr double kLongestTune = 40.0;
// Clips that are played over and over: their end must run into their start without a click.
const char* const kLoops[] = {"sounds/music_level", "sounds/music_menu", "sounds/siren"};

bool IsTune(const std::string& clip) {
  return clip.rfind("sounds/music_", 0) == 0;
}

// Clip names ("sounds/fuse") of the files in assets/sounds.
std::vector<std::string> ShippedClips() {
  std::vector<std::string> clips;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kAssets / "sounds", ec)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".ogg" || ext == ".wav"))
      clips.push_back("sounds/" + entry.path().stem().string());
  }
  std::sort(clips.begin(), clips.end());
  return clips;
}

// The "sounds/..." names quoted in `text`.
void QuotedClipNames(const std::string& text, std::set<std::string>& names) {
  const std::string opening = "\"sounds/";
  auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '/' || c == '-';
  };
  for (auto at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
    auto end = at + opening.size();
    while (end < text.size() && isNameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '"' && end > at + opening.size())
      names.insert(text.substr(at + 1, end - at - 1));
  }
}

// Every "sounds/..." name written in the game's code and data files.
std::set<std::string> ClipsNamedInSources() {
  const fs::path source = kAssets.parent_path();
  std::set<std::string> names;
  for (const fs::path& folder : {source / "engine", source / "game", source / "app", kAssets}) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      QuotedClipNames(
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
          names);
    }
  }
  return names;
}

class SoundFilesTest : public testing::Test {
 protected:
  SoundFilesTest() { Assets::Get().SetRoot(kAssets.string()); }
  ~SoundFilesTest() override {
    AudioDevice::Close();
    Assets::Get().SetRoot("");
  }

  // Opens SDL's sound output (the dummy driver when no other is asked for), so sounds load their
  // decoded samples.
  static bool OpenDevice() {
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return AudioDevice::Open();
  }

  LogCapture log_;
};

TEST_F(SoundFilesTest, EveryShippedSoundParsesWithAPlausibleLength) {
  const std::vector<std::string> clips = ShippedClips();
  ASSERT_FALSE(clips.empty()) << "no sound files in " << (kAssets / "sounds");
  for (const std::string& clip : clips) {
    SCOPED_TRACE(clip);
    const auto asset = Assets::Get().GetSound(clip);
    EXPECT_FALSE(asset->missing);
    EXPECT_GT(asset->duration, 0.0);
    EXPECT_LT(asset->duration, IsTune(clip) ? kLongestTune : kLongestEffect);
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SoundFilesTest, EverySoundTheGameNamesHasAFile) {
  const std::set<std::string> named = ClipsNamedInSources();
  ASSERT_FALSE(named.empty()) << "the scan of the game's sources found no sound names";
  for (const std::string& clip : named) {
    EXPECT_TRUE(Assets::Get().Exists(clip + ".ogg") || Assets::Get().Exists(clip + ".wav"))
        << clip << " has no file in " << (kAssets / "sounds");
  }
}

TEST_F(SoundFilesTest, LengthsReadFromTheHeadersMatchTheDecodedSamples) {
  // Without a device the length comes from the file's header (what a silent run waits for);
  // with one, from the samples the mixer decoded.
  std::map<std::string, double> fromHeader;
  for (const std::string& clip : ShippedClips())
    fromHeader[clip] = Assets::Get().GetSound(clip)->duration;
  if (!OpenDevice()) GTEST_SKIP() << "no sound output, not even SDL's dummy one";
  for (const auto& [clip, seconds] : fromHeader) {
    SCOPED_TRACE(clip);
    const auto asset = Assets::Get().GetSound(clip);
    ASSERT_NE(asset->chunk, nullptr);
    EXPECT_NEAR(asset->duration, seconds, 0.002);
  }
  EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SoundFilesTest, LoopedSoundsRunFromTheirEndIntoTheirStartWithoutAJump) {
  if (!OpenDevice()) GTEST_SKIP() << "no sound output, not even SDL's dummy one";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const char* clip : kLoops) {
    SCOPED_TRACE(clip);
    const auto asset = Assets::Get().GetSound(clip);
    ASSERT_NE(asset->chunk, nullptr);
    // The first channel's samples.
    std::vector<int> s(asset->chunk->alen / sizeof(std::int16_t) / static_cast<unsigned>(channels));
    for (std::size_t i = 0; i < s.size(); ++i) {
      std::int16_t v = 0;
      std::memcpy(&v, asset->chunk->abuf + i * sizeof(v) * static_cast<unsigned>(channels),
                  sizeof(v));
      s[i] = v;
    }
    ASSERT_GT(s.size(), 1000u);
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int usual = steps[steps.size() * 99 / 100];
    // A seam that jumps further than 99 in 100 of the clip's own steps is heard as a click.
    EXPECT_LE(std::abs(s.front() - s.back()), usual);
    EXPECT_GT(usual, 100) << "the clip is close to silent";
  }
}

}  // namespace
