#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/AssetFile.h"
#include "core/Log.h"
#include "render/SdlRenderDevice.h"
#include "ui/FontLibrary.h"
#include "ui/FontSource.h"

namespace {

std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}
void Collect(Log::Level level, std::string_view message) {
  if (level == Log::Level::Warning) Warnings().emplace_back(message);
}

// A folder of font files for one test: a copy of the game's font (which the test may cut short or
// remove) and files that are not fonts.
class FontLibraryTest : public testing::Test {
 protected:
  FontLibraryTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cindervale-font-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    folder_ = pattern;
    std::ofstream(Path("empty.ttf"), std::ios::binary);
    std::ofstream(Path("text.ttf"), std::ios::binary) << "not a font, only some words\n";
    for (const std::string& path : FontLibrary::SearchPaths()) {
      if (!AssetFile::Exists(path)) continue;
      std::filesystem::copy_file(path, Path("font.ttc"));
      hasFont_ = true;
      break;
    }
    previous_ = Log::SetSink(&Collect);
  }
  ~FontLibraryTest() override {
    Log::SetSink(previous_);
    Warnings().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  [[nodiscard]] std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // White pixels of a glyph drawn alone on a cleared black picture.
  int WhitePixelsOf(FontLibrary& fonts, char32_t codepoint, int pixelSize) {
    const FontLibrary::Glyph* glyph = fonts.GetGlyph(*device_, codepoint, pixelSize);
    if (glyph == nullptr || glyph->texture == nullptr) return 0;
    device_->Clear(Color{0.f, 0.f, 0.f, 1.f});
    TextureQuad quad;
    quad.texture = glyph->texture.get();
    quad.destination = {0.f, 0.f, static_cast<float>(glyph->width),
                        static_cast<float>(glyph->height)};
    device_->DrawTexture(quad);
    const PixelImage picture = device_->Capture();
    int white = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) white += picture.At(x, y).g > 0.9f ? 1 : 0;
    }
    return white;
  }

  std::string folder_;
  bool hasFont_ = false;
  Log::Sink previous_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_ = SdlRenderDevice::CreateHeadless(128, 128);
};

TEST_F(FontLibraryTest, FilesThatAreNotFontsAreSkippedForTheNextOne) {
  if (!hasFont_) GTEST_SKIP() << "no font on this machine";
  FontLibrary fonts({Path("missing.ttf"), Path("empty.ttf"), Path("text.ttf"), Path("font.ttc")});
  ASSERT_TRUE(fonts.Open());
  EXPECT_TRUE(fonts.HasFont());
  EXPECT_EQ(fonts.FontPath(), Path("font.ttc"));
  // A missing or empty file is simply not there; one with something else in it is worth a word.
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find(Path("text.ttf")), std::string::npos) << Warnings()[0];
}

TEST_F(FontLibraryTest, WithoutAFontTextIsLaidOutWithFixedMetricsAndNotDrawn) {
  FontLibrary fonts({Path("missing.ttf"), Path("empty.ttf"), Path("text.ttf")});
  EXPECT_FALSE(fonts.Open());
  EXPECT_FALSE(fonts.HasFont());
  EXPECT_FLOAT_EQ(fonts.Ascent(20), 16.f);
  EXPECT_FLOAT_EQ(fonts.LineHeight(20), 24.f);
  EXPECT_FLOAT_EQ(fonts.Advance(U'A', 20), 10.f);
  EXPECT_FLOAT_EQ(fonts.Advance(U'炸', 20), 20.f);
  EXPECT_EQ(fonts.GetGlyph(*device_, U'A', 20), nullptr);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_NE(Warnings().back().find("no font found"), std::string::npos) << Warnings().back();
}

// A plain file is read as the glyphs need it; a stream SDL can only read along (an APK's packed
// asset) is read whole. Either way it is the same font.
TEST_F(FontLibraryTest, AFontIsReadFromItsFileOrWholeFromAStream) {
  if (!hasFont_) GTEST_SKIP() << "no font on this machine";
  ASSERT_TRUE(TTF_WasInit() != 0 || TTF_Init() == 0) << TTF_GetError();
  const std::vector<std::uint8_t> bytes = *AssetFile::Read(Path("font.ttc"));
  struct Case {
    const char* name;
    std::optional<FontSource> source;
    bool inMemory;
  };
  Case cases[] = {
      {"plain file", FontSource::Open(Path("font.ttc")), false},
      {"stream", FontSource::FromStream(SDL_RWFromConstMem(bytes.data(), int(bytes.size()))), true},
  };
  std::vector<int> widths;  // W and i, for each way of reading
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.source.has_value());
    EXPECT_EQ(c.source->InMemory(), c.inMemory);
    TTF_Font* font = c.source->OpenFont(32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const char32_t letter : {U'W', U'i'}) {
      int advance = 0;
      EXPECT_EQ(TTF_GlyphMetrics32(font, letter, nullptr, nullptr, nullptr, nullptr, &advance), 0);
      widths.push_back(advance);
    }
    TTF_CloseFont(font);
  }
  ASSERT_EQ(widths.size(), 4u);
  EXPECT_GT(widths[0], widths[1]);
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(widths[1], widths[3]);
  EXPECT_FALSE(FontSource::Open(Path("missing.ttf")).has_value());
  EXPECT_FALSE(FontSource::Open(Path("empty.ttf")).has_value());
}

TEST_F(FontLibraryTest, TextLaysOutAndDrawsFromTheFile) {
  if (!hasFont_) GTEST_SKIP() << "no font on this machine";
  FontLibrary fonts({Path("font.ttc")});
  ASSERT_TRUE(fonts.Open());
  EXPECT_GT(fonts.Advance(U'W', 32), fonts.Advance(U'i', 32));  // the font's, not fixed widths
  EXPECT_GT(WhitePixelsOf(fonts, U'B', 32), 50);
  EXPECT_GT(WhitePixelsOf(fonts, U'炸', 32), 50);
}

// The font is read as glyphs are first needed, long after it was opened: a file cut short meanwhile
// gives blank glyphs and fixed widths, never a crash; a removed one is still read through the file
// the game holds open.
TEST_F(FontLibraryTest, AFileCutShortOrRemovedAfterOpeningStopsNothing) {
  if (!hasFont_) GTEST_SKIP() << "no font on this machine";
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut short" : "removed");
    std::filesystem::copy_file(Path("font.ttc"), Path("open.ttc"));
    {
      FontLibrary fonts({Path("open.ttc")});
      ASSERT_TRUE(fonts.Open());
      EXPECT_GT(WhitePixelsOf(fonts, U'B', 32), 50);
      if (cut) {
        std::filesystem::resize_file(Path("open.ttc"), 4096);
      } else {
        std::filesystem::remove(Path("open.ttc"));
      }
      // Glyphs and a size not read before.
      const int drawn = WhitePixelsOf(fonts, U'国', 41) + WhitePixelsOf(fonts, U'Q', 41);
      const float advance = fonts.Advance(U'国', 43);
      if (cut) {
        EXPECT_EQ(drawn, 0);
        EXPECT_FLOAT_EQ(advance, 43.f);
      } else {
        EXPECT_GT(drawn, 100);
        EXPECT_GT(advance, 0.f);
      }
      EXPECT_GT(WhitePixelsOf(fonts, U'B', 32), 50) << "a glyph made before is kept";
    }
    std::filesystem::remove(Path("open.ttc"));
  }
}

}  // namespace
