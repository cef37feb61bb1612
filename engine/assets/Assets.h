#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/RasterWorker.h"
#include "assets/SoundAsset.h"
#include "assets/SoundClip.h"
#include "assets/Sprite.h"
#include "assets/SvgPixels.h"
#include "assets/Texture.h"

// The game's files under one assets folder, loaded once and kept:
//   art/<name>.svg or .png  sprites, rasterised (SVG) at the size they are drawn
//   sounds/, music/         sounds (.wav, .ogg), named with their folder: "sounds/explosion0"
//   anything else           data files (JSON text) read by their path: "levels/level1.json"
//
// The folder is, in this order: $CINDERVALE_ASSETS_DIR (developers); "assets" next to the
// executable; "../share/cindervale/assets" from it (where `cmake --install` puts them); the source
// tree's assets folder, only for a program run from its build folder. On Android it is the APK's
// packed assets. Every file below it is read through SDL's file functions (AssetFile).
//
// A missing or broken asset never stops the game: it logs one clear error (once per asset) and
// gives a stand-in: a magenta-and-black checker for images, a silent zero-length sound, no text.
class Assets {
 public:
  static constexpr const char* kEnvironmentVariable = "CINDERVALE_ASSETS_DIR";
  // Size of the stand-in image, in pixels.
  static constexpr int kPlaceholderSize = 64;

  struct ImageInfo {
    int width = kPlaceholderSize;  // the image's own size in pixels
    int height = kPlaceholderSize;
    bool placeholder = true;
  };

  static Assets& Get();

  // The assets folder (found on first use).
  [[nodiscard]] const std::string& Root();
  // Uses `root` from now on (empty: look for the folder again) and forgets everything loaded.
  void SetRoot(std::string root);
  [[nodiscard]] std::string PathOf(std::string_view relative);
  [[nodiscard]] bool Exists(std::string_view relative);

  // A data file's text; nullopt (and one logged error) when it cannot be read.
  [[nodiscard]] std::optional<std::string> ReadText(std::string_view relative);

  // The image's own size (the stand-in's when it is missing or broken).
  [[nodiscard]] ImageInfo Image(const Sprite& sprite);
  // Changes each time what Image() said may no longer hold: everything loaded forgotten (Clear,
  // SetRoot) or an image found broken when first drawn (it is the stand-in from then on). While
  // it stays the same, a caller may keep what Image() said.
  [[nodiscard]] std::uint64_t Forgettings() const { return forgettings_; }
  // The sprite's texture on the current device, rasterised for about `pixelSize` pixels on its
  // longer side (0: its own size; SVGs are rendered in power-of-two steps so zooming stays sharp
  // without a texture per frame). nullptr for an empty sprite or when there is no device.
  [[nodiscard]] std::shared_ptr<Texture> GetTexture(const Sprite& sprite, int pixelSize = 0);
  // The sprite's texture rasterised to exactly `width` x `height` pixels, the SVG stretched over
  // them as the sprite is stretched over its rectangle: for a picture drawn at one size frame
  // after frame, which the renderer then copies pixel for pixel instead of scaling it. Images
  // that are not SVG, and sizes beyond the largest exact raster (4096 on a side, 16 MB), come as
  // from GetTexture.
  [[nodiscard]] std::shared_ptr<Texture> GetTextureAtSize(const Sprite& sprite, int width,
                                                          int height);
  // Which raster GetTextureAtSize gave a caller last time: asked again for the same sprite at the
  // same size, it is found without a lookup by name while the cache has let go of no raster
  // since (thousands of sprites ask every frame; a lookup hashes and compares their names).
  class KeptRaster {
    friend class Assets;
    void* raster_ = nullptr;             // the cache's entry
    const std::string* name_ = nullptr;  // the sprite's (one per name: compared, not read)
    std::uint64_t drops_ = 0;
    int width_ = 0;
    int height_ = 0;
  };
  // GetTextureAtSize through `kept`, which names the raster from then on. The texture is held by
  // the cache at least until its EndFrame.
  [[nodiscard]] Texture* GetTextureAtSize(const Sprite& sprite, int width, int height,
                                          KeptRaster& kept);
  // The end of a drawn frame (the render stage calls it): textures no one has asked for in the
  // last few seconds' frames, and no one holds, are let go, so sizes drawn once (a zoom, a
  // building passed by) do not pile up.
  void EndFrame();
  // The start of a drawn frame (the render stage calls it): the new sizes finished aside since
  // the last frame become textures now, before anything is drawn. Made at the end of a frame
  // instead, after its draws, an upload into an atlas page the frame draws from made the GPU
  // driver finish the frame's drawing first (Mesa's llvmpipe: about a millisecond a time).
  void BeginFrame();
  // Rasters asked for from now on are kept at least `frames` frames after (0: only the usual
  // few seconds after their last use): a camera drawn now and then (the target's photo, once
  // every 10 to 30 seconds) asks for its close-ups again at its next picture, and rasterising
  // them again then would cost that frame several milliseconds.
  void KeepWhatIsUsed(std::uint64_t frames) { keepFor_ = frames; }
  // Pictures rasterised so far (for benchmarks).
  [[nodiscard]] std::uint64_t RastersMade() const { return rastersMade_; }
  // A dry run of a frame's drawing, so that everything it shows is rasterised at once, side by
  // side, instead of one picture after another as the frame asks for them: from BeginRecording
  // on, a texture that is not made yet is not made when asked for; the sprite and size are noted
  // and the caller gets none (nullptr). RasteriseRecorded then rasterises every noted picture,
  // SVGs on a few threads (other images on this one), makes their textures on this thread and
  // ends the recording; the frame drawn after it finds them all. Returns the textures made.
  void BeginRecording();
  std::size_t RasteriseRecorded();
  [[nodiscard]] bool Recording() const { return recording_.has_value(); }

  // When an SVG is asked for at a size not rasterised yet and another size of it is kept:
  enum class NewSizes {
    AtOnce,  // rasterised there and then, in the frame that asks (the same pictures from the
             // same frames: the headless game, tests, screenshots)
    Aside,   // the other size is given (drawn stretched) and the new one rasterised on a worker
             // thread; its texture is made at the start of the frame after it is done
    AsideByNextFrame,  // as Aside, but the end of the frame waits for it: the new size is given
                       // from the next frame on, whatever the machine's speed
  };
  void SetNewSizes(NewSizes newSizes) { newSizes_ = newSizes; }
  [[nodiscard]] NewSizes GetNewSizes() const { return newSizes_; }
  // Rasters made on the worker so far, and times another size was given while one was made (for
  // benchmarks and tests).
  [[nodiscard]] std::uint64_t RastersMadeAside() const { return rastersAside_; }
  [[nodiscard]] std::uint64_t StandInsGiven() const { return standIns_; }

  // Textures kept now (for tests and benchmarks).
  [[nodiscard]] std::size_t TextureCount() const { return textures_.size(); }

  // Textures live on this device from now on (nullptr: none); changing it drops the textures.
  void SetDevice(TextureFactory* device);
  [[nodiscard]] TextureFactory* Device() const { return device_; }

  // The sound, with samples when the sound device (SDL2_mixer) is open. Never nullptr for a named
  // clip.
  [[nodiscard]] std::shared_ptr<SoundAsset> GetSound(const SoundClip& clip);
  // Drops loaded samples (before the sound device closes).
  void ReleaseSounds();

  // Forgets everything loaded and every reported failure.
  void Clear();
  // Assets reported missing or broken since the last Clear.
  [[nodiscard]] std::size_t FailureCount() const { return failures_.size(); }

 private:
  // A texture of a sprite: rasterised in a power-of-two step (`height` -1, `width` the step) or
  // at an exact size.
  struct RasterKey {
    std::string name;
    int width;
    int height;
    bool operator<(const RasterKey& o) const {
      if (name != o.name) return name < o.name;
      return width != o.width ? width < o.width : height < o.height;
    }
  };
  struct Raster {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;    // frame
    std::uint64_t keepUntil = 0;  // frame: not let go before it (KeepWhatIsUsed)
  };
  void Use(Raster& raster) const {
    raster.lastUse = frame_;
    if (frame_ + keepFor_ > raster.keepUntil) raster.keepUntil = frame_ + keepFor_;
  }
  struct ImageEntry {
    ImageInfo info;
    std::string path;  // empty when missing
    bool svg = false;
    std::string svgText;         // an SVG's document, read with its header
    bool cannotStretch = false;  // its root cannot be resized: exact sizes come stepped
  };

  ImageEntry& Entry(const Sprite& sprite);
  std::shared_ptr<Texture> Placeholder();
  void Fail(const std::string& key, const std::string& message);

  std::optional<std::string> root_;
  TextureFactory* device_ = nullptr;
  std::unordered_map<std::string, ImageEntry> images_;
  // `keep`, when given, names the raster found or made.
  std::shared_ptr<Texture> Rasterise(const Sprite& sprite, ImageEntry& entry, const RasterKey& key,
                                     KeptRaster* keep = nullptr);
  // Another raster of `key`'s image to show while `key` is made on the worker (nullptr when
  // none is kept, or it is not to be made aside).
  std::shared_ptr<Texture> StandIn(const ImageEntry& entry, const RasterKey& key);
  // Stores what the worker has done (waiting for it with `wait`).
  void TakeWhatIsDoneAside(bool wait);
  // Rasters being made aside deliver nothing from now on.
  void ForgetWhatIsMadeAside();
  std::shared_ptr<Texture> TextureAtSize(const Sprite& sprite, int width, int height,
                                         KeptRaster* keep);
  std::shared_ptr<Texture> SteppedTexture(const Sprite& sprite, int pixelSize, KeptRaster* keep);
  // The pixels of one raster of an SVG (any thread: it reads only the entry).
  static SvgPixels SvgRaster(const ImageEntry& entry, const RasterKey& key);
  // What SvgPixels::Rasterise is asked for that raster.
  struct SvgAsk {
    int width;
    int height;
    SvgPixels::Fit fit;
  };
  static SvgAsk AskFor(const ImageEntry& entry, const RasterKey& key);
  // The texture of `pixels` (an SVG's; other images are loaded here) kept under `key`; the
  // stand-in, and the image reported broken, when it cannot be made.
  std::shared_ptr<Texture> Store(const Sprite& sprite, ImageEntry& entry, const RasterKey& key,
                                 SvgPixels pixels, KeptRaster* keep = nullptr);
  std::optional<std::set<RasterKey>> recording_;

  std::map<RasterKey, Raster> textures_;
  std::uint64_t frame_ = 0;
  std::uint64_t forgettings_ = 0;
  std::uint64_t drops_ = 0;  // changes whenever a raster is let go (a KeptRaster may name it)
  std::uint64_t keepFor_ = 0;
  std::uint64_t rastersMade_ = 0;
  std::shared_ptr<Texture> placeholder_;
  std::unordered_map<std::string, std::shared_ptr<SoundAsset>> sounds_;
  std::set<std::string> failures_;
  NewSizes newSizes_ = NewSizes::AtOnce;
  std::set<RasterKey> aside_;     // rasters being made on the worker
  std::uint64_t generation_ = 0;  // changes whenever everything is forgotten (Clear, SetDevice)
  std::uint64_t rastersAside_ = 0;
  std::uint64_t standIns_ = 0;
  // Last, so it is stopped first: its jobs hold copies, nothing of the cache.
  RasterWorker worker_;
};
