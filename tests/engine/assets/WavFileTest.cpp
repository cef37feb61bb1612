/*
 * Checks that the sizes and format fields a WAV file declares are compared with the bytes really
 * there, first on buffers in memory and then through the asset loader. Wav builds a sound file
 * that is accepted, the tests damage single fields of it by byte offset, and Why turns the answer
 * into a text to search. The loader test writes its files to a temporary folder and points the
 * shared Assets at it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "assets/Assets.h"
#include "assets/SoundClip.h"
#include "assets/WavFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place, least significant first as RIFF stores numbers. The buffer must
// already reach `at` + 4, since nothing here grows it.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
}

// A 16-bit mono 22050 Hz file with `samples` samples; 44 bytes of header.
Bytes Wav(std::uint32_t samples) {
  // Zero filled, so the samples are silence and the high bytes of the 16-bit fields set below are
  // already right.
  Bytes b(44 + samples * 2, 0);
  const char* ids[] = {"RIFF", "WAVE", "fmt ", "data"};
  const std::size_t at[] = {0, 8, 12, 36};
  for (int i = 0; i < 4; ++i) std::copy(ids[i], ids[i] + 4, b.begin() + static_cast<long>(at[i]));
  // The RIFF size leaves out its own id and size field, 8 bytes in all.
  Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  Put32(b, 16, 16);
  b[20] = 1;  // PCM
  b[22] = 1;  // mono
  Put32(b, 24, 22050);
  // Bytes a second: 22050 samples of 2 bytes each.
  Put32(b, 28, 44100);
  b[32] = 2;
  b[34] = 16;
  Put32(b, 40, samples * 2);
  return b;
}

// An accepted file gives "", so a case that expects a reason fails if its damage goes unnoticed.
std::string Why(const Bytes& bytes) {
  const auto result = WavFile::Inspect(bytes);
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "";
}

TEST(WavFileTest, DeclaredSizesAreCheckedAgainstTheRealOnes) {
  const Bytes good = Wav(22050);
  const auto format = WavFile::Inspect(good);
  ASSERT_TRUE(std::holds_alternative<WavFormat>(format)) << Why(good);
  // 44100 data bytes are 22050 samples of 2 bytes, which is one second at 22050 Hz.
  EXPECT_DOUBLE_EQ(std::get<WavFormat>(format).Duration(), 1.0);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> breakIt;
    const char* why;
  };
  const Case cases[] = {
      {"data claims 4 GB", [](Bytes& b) { Put32(b, 40, 0xFFFFFFF0u); }, "a chunk declares"},
      {"riff claims more than the file", [](Bytes& b) { Put32(b, 4, 0xFFFFFFFFu); },
       "bytes but the file has"},
      {"fmt claims past the end", [](Bytes& b) { Put32(b, 16, 0xFFFFFFF0u); }, "a chunk declares"},
      {"no channels", [](Bytes& b) { b[22] = 0; }, "0 channels"},
      {"no rate", [](Bytes& b) { Put32(b, 24, 0); }, "0 samples a second"},
      {"odd bits", [](Bytes& b) { b[34] = 7; }, "7 bits"},
      {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "not a RIFF/WAVE file"},
      {"cut in the header", [](Bytes& b) { b.resize(30); }, "bytes but the file has"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so one fault cannot hide behind another.
    Bytes bytes = good;
    c.breakIt(bytes);
    EXPECT_NE(Why(bytes).find(c.why), std::string::npos) << c.what << ": " << Why(bytes);
  }
}

// The headless sound path: a 71-byte file that claims 4 GB of samples is a broken sound, found
// without asking for the 4 GB.
TEST(WavFileTest, AssetsRefuseALyingFileAsABrokenSound) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() /
                    ("cindervale-wav-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "sounds");
  // 44 header bytes and 13 samples of 2 bytes make 70; the byte added below makes 71.
  Bytes lying = Wav(13);
  ASSERT_EQ(lying.size(), 70u);
  lying.push_back(0);
  Put32(lying, 40, 0xFFFFFF00u);
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(root / "sounds/lying.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(lying.data()), static_cast<long>(lying.size()));
  const Bytes good = Wav(2205);
  std::ofstream(root / "sounds/good.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<long>(good.size()));

  Assets& assets = Assets::Get();
  assets.SetRoot(root.string());
  const auto broken = assets.GetSound(SoundClip("sounds/lying"));
  EXPECT_TRUE(broken->missing);
  EXPECT_EQ(assets.FailureCount(), 1u);
  const auto fine = assets.GetSound(SoundClip("sounds/good"));
  EXPECT_FALSE(fine->missing);
  // 2205 samples at 22050 Hz last 0.1 s.
  EXPECT_NEAR(fine->duration, 0.1, 1e-9);
  // Assets outlives this test, so it lets go of the folder before the folder is removed.
  assets.SetRoot("");
  std::filesystem::remove_all(root);
}

}  // namespace
