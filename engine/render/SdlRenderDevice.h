#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/PendingClear.h"
#include "render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_FRect;

// RGBA8 pixels read back from the device (screenshots, tests).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, width * 4 bytes per row

  [[nodiscard]] bool Empty() const { return rgba.empty(); }
  // The pixel at (x, y) from the top-left; transparent black outside the image.
  [[nodiscard]] Color At(int x, int y) const;
};

// The render device on SDL2's renderer: in a window (hardware accelerated when the machine can,
// SDL's software renderer otherwise), or headless on a memory surface with the software renderer,
// which draws the same picture on any machine (screenshots and tests).
//
// The window is made by the platform layer (GameWindow); the device draws in it and keeps it
// alive while it draws. Textures made by the device stay safe to destroy after it is gone: they
// keep the renderer alive until the last one is freed.
class SdlRenderDevice final : public RenderDevice {
 public:
  // A renderer in `window` (hardware accelerated unless `software`, or when no GPU is there);
  // nullptr (and one logged error) when none can be made.
  static std::unique_ptr<SdlRenderDevice> CreateForWindow(std::shared_ptr<SDL_Window> window,
                                                          bool software, bool vsync);
  // A software renderer on a `width` x `height` surface; works without SDL's video.
  static std::unique_ptr<SdlRenderDevice> CreateHeadless(int width, int height);

  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  [[nodiscard]] Vec2 OutputSize() const override;
  void Clear(Color color) override;
  void DrawTexture(const TextureQuad& quad) override;
  void FillRect(Rect pixels, Color color) override;
  void DrawLine(Vec2 from, Vec2 to, float width, Color color) override;
  void FillConvexPolygon(const Vec2* points, int count, Color color) override;
  void SetClip(std::optional<Rect> pixels) override;
  void SetTarget(RenderTarget* target) override;
  std::unique_ptr<RenderTarget> CreateTarget(int width, int height, bool opaque = false) override;
  std::unique_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  bool SaveScreenshot(const std::string& path) override;
  void EndFrame() override;

  // Shows the frame drawn so far (windowed); nothing to do headless.
  void Present();
  // What the screen shows now, or what `target` holds.
  [[nodiscard]] PixelImage Capture();
  [[nodiscard]] PixelImage Capture(RenderTarget& target);

  [[nodiscard]] bool Headless() const;
  // Texture draws go to the renderer in batches, as geometry of many pictures at once, and small
  // textures share atlas pages so that consecutive sprites batch: on by default for GPU
  // renderers, whose cost is per call; SDL's software renderer copies rectangles best one by
  // one. Textures made while it is on come from the atlas.
  void SetBatching(bool on);
  [[nodiscard]] bool Batching() const { return batching_; }
  // SDL's name of the renderer in use ("software", "opengl", ...).
  [[nodiscard]] std::string RendererName() const;

  // What was drawn since the last ResetStats, by kind, with the pixels each kind covered (the
  // destination's area within the target): where a frame's time goes on the software renderer,
  // which pays per pixel (bench/render_frame prints them).
  struct DrawStats {
    enum Kind {
      kCopyOpaque,   // unscaled, unblended: rows copied
      kCopyBlended,  // unscaled, blended or additive
      kScaled,       // stretched (any blending)
      kTurned,       // turned by an angle
      kFill,         // flat rectangles and clears
      kGeometry,     // lines, polygons, batches
      kKinds
    };
    long long count[kKinds] = {};
    double pixels[kKinds] = {};
    long long prepared = 0;  // of the copies, those from a prepared copy (PreparedCopies)
    long long mixed = 0;     // of the copies, those mixed by our own rows (PixelRows)
    long long clear = 0;     // texture draws of texels all clear, left out (nothing to draw)
    long long targetSwitches = 0;
    long long batches = 0;  // geometry calls made of batched texture draws (GPU renderers)
    // Pixels sent to textures (SDL_UpdateTexture: a new picture, its place on an atlas page, a
    // new page cleared) and the megapixels sent. On a GPU renderer an upload into a texture the
    // frame already draws from makes the driver finish what it has queued first.
    long long uploads = 0;
    double uploadPixels = 0.0;
    long long culled = 0;  // batched texture draws wholly outside the target or clip, not sent
    int atlasPages = 0;    // atlas pages held now (not reset)
  };
  [[nodiscard]] const DrawStats& Stats();
  void ResetStats();

  struct Handle;

 private:
  explicit SdlRenderDevice(std::shared_ptr<Handle> handle);
  PixelImage ReadCurrent();
  // The pixels of the current target that can be drawn on: the clip within the output.
  [[nodiscard]] Rect VisibleArea() const;

  // The atlas takes pictures up to this size on a side.
  static constexpr int kLargestAtlasPicture = 256;

  // Draws `from` of `texture` over `to`, tinted and blended so, from a copy made at that size
  // with that tint once (the software renderer's PreparedCopies); false when there is no such
  // copy (yet): the caller draws it itself.
  bool CopyPrepared(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color tint,
                    int blend, bool opaque);
  // Mixes `from` of `texture` (a streaming ARGB texture) onto the screen over `to` (whole pixels,
  // as SDL cuts the destination) with our own rows (PixelRows): stretched, tinted, blended or
  // added as `tint` and `blend` say, cut to the clip, the pixels SDL's software renderer would
  // draw (SoftwareCopy); false when it cannot (another target, another layout or blend mode, a
  // stretched copy reaching past the screen's edge): the caller has SDL draw it.
  bool MixOntoScreen(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_Color tint,
                     int blend);
  // The screen's pixels when our own code can write them (MixOntoScreen, the held-back clear).
  [[nodiscard]] SDL_Surface* MixableScreen() const;
  // A clear held back is done now, where no opaque copy covered it.
  void FinishClear();
  // `texture` is one of this device's (the quad's, checked by DrawTexture).
  void Batch(const Texture& texture, const TextureQuad& quad, const Rect& source, SDL_Color tint);
  std::unique_ptr<Texture> PlaceOnAtlas(int width, int height, const std::uint8_t* argb,
                                        bool opaque);
  void CountUpload(int width, int height) {
    ++stats_.uploads;
    stats_.uploadPixels += static_cast<double>(width) * height;
  }

  std::shared_ptr<Handle> handle_;
  RenderTarget* target_ = nullptr;
  std::optional<Rect> clip_;  // the current clip rectangle, in whole pixels
  bool software_ = false;     // SDL's software renderer
  bool batching_ = false;
  std::uint32_t opaqueFormat_ = 0;  // SDL's pixel format of opaque textures
  bool mixesOnScreen_ = false;      // MixOntoScreen can draw
  PendingClear pendingClear_;       // the screen's clear, held back
  long long flushesAtReset_ = 0;
  DrawStats stats_;
};
