#include "render/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "render/PixelRows.h"
#include "render/PreparedCopies.h"
#include "render/SoftwareCopy.h"
#include "render/VisiblePart.h"

struct AtlasPage;

// The renderer with what it draws on. Freed when the device and every texture made by it are gone.
// The window is the platform layer's; it is shared here so it outlives the renderer drawing on it.
struct SdlRenderDevice::Handle {
  std::shared_ptr<SDL_Window> window;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;

  // Texture draws waiting to go to the renderer as one piece of geometry: consecutive draws of
  // one texture (an atlas page holds many pictures) with one blend mode.
  struct Batch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  } batch;
  long long flushes = 0;  // batches drawn
  // Atlas pages with room left, the newest last.
  std::vector<std::weak_ptr<AtlasPage>> pages;
  // The software renderer's pictures drawn stretched or tinted the same way frame after frame.
  PreparedCopies prepared;

  void Flush() {
    if (batch.indices.empty()) return;
    SDL_SetTextureBlendMode(batch.texture, batch.blend);
    SDL_SetTextureColorMod(batch.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(batch.texture, 255);
    SDL_RenderGeometry(renderer, batch.texture, batch.vertices.data(),
                       static_cast<int>(batch.vertices.size()), batch.indices.data(),
                       static_cast<int>(batch.indices.size()));
    batch.vertices.clear();
    batch.indices.clear();
    batch.texture = nullptr;
    ++flushes;
  }
  // Before `texture` changes or goes away: what is waiting to draw it is drawn.
  void FlushIfUsing(SDL_Texture* texture) {
    if (batch.texture == texture) Flush();
  }

  ~Handle() {
    prepared.Clear();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
};

// One texture holding many small pictures side by side, packed in shelves, each picture with a
// transparent gutter so smooth sampling at its edge does not pick up a neighbour. Freed with its
// last picture.
struct AtlasPage {
  static constexpr int kSize = 2048;
  static constexpr int kGutter = 2;
  // Shelves are opened this much taller than their first picture (rounded up to a multiple), so
  // that pictures of about the same height share them.
  static constexpr int kShelfStep = 8;

  struct Shelf {
    int y;
    int height;
    int cursorX;
  };

  std::shared_ptr<SdlRenderDevice::Handle> owner;
  SDL_Texture* texture = nullptr;
  std::vector<Shelf> shelves;
  int usedHeight = 0;  // rows taken by shelves, from the top

  ~AtlasPage() {
    owner->FlushIfUsing(texture);
    SDL_DestroyTexture(texture);
  }
  // The top-left corner of a `w` x `h` place, or false when the page has none. A picture goes on
  // the lowest shelf it fits on, unless that shelf is far taller than the picture and a shelf of
  // its own height can still be opened: the pages then fill from the top with little room lost
  // (a driver keeping textures in its own memory holds only the rows written).
  bool Place(int w, int h, SDL_Point& at) {
    const int needW = w + 2 * kGutter, needH = h + 2 * kGutter;
    if (needW > kSize || needH > kSize) return false;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
      if (shelf.height < needH || shelf.cursorX + needW > kSize) continue;
      if (best == nullptr || shelf.height < best->height) best = &shelf;
    }
    const int openHeight = std::min(kSize, (needH + kShelfStep - 1) / kShelfStep * kShelfStep);
    const bool canOpen = usedHeight + openHeight <= kSize;
    if (best == nullptr || (best->height > openHeight + openHeight / 2 && canOpen)) {
      if (!canOpen) return false;
      shelves.push_back({usedHeight, openHeight, 0});
      usedHeight += openHeight;
      best = &shelves.back();
    }
    at = {best->cursorX + kGutter, best->y + kGutter};
    best->cursorX += needW;
    return true;
  }
};

namespace {
class SdlTexture final : public RenderTarget {
 public:
  SdlTexture(std::shared_ptr<SdlRenderDevice::Handle> owner, SDL_Texture* texture, int w, int h,
             bool opaque = false, bool target = false, bool lends = false)
      : owner_(std::move(owner)),
        texture_(texture),
        width_(w),
        height_(h),
        opaque_(opaque),
        target_(target),
        lends_(lends) {}
  // A picture on an atlas page, at `at`.
  SdlTexture(std::shared_ptr<AtlasPage> page, SDL_Point at, int w, int h, bool opaque)
      : owner_(page->owner),
        page_(std::move(page)),
        texture_(page_->texture),
        at_(at),
        width_(w),
        height_(h),
        opaque_(opaque) {}
  ~SdlTexture() override {
    if (page_) return;  // the page goes with its last picture
    owner_->FlushIfUsing(texture_);
    owner_->prepared.Forget(texture_);
    if (shadow_ != nullptr) SDL_DestroyTexture(shadow_);
    SDL_DestroyTexture(texture_);
  }
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] SDL_Texture* Get() const { return texture_; }
  // Where the picture starts in Get() (not at 0, 0 on an atlas page), and Get()'s size.
  [[nodiscard]] SDL_Point At() const { return at_; }
  [[nodiscard]] SDL_Point TextureSize() const {
    return page_ ? SDL_Point{AtlasPage::kSize, AtlasPage::kSize} : SDL_Point{width_, height_};
  }
  [[nodiscard]] const SdlRenderDevice::Handle* Owner() const { return owner_.get(); }
  // Every pixel fully opaque (textures made from pixels that are, render targets made opaque).
  [[nodiscard]] bool Opaque() const { return opaque_; }
  // Drawn into (its pixels change from frame to frame).
  [[nodiscard]] bool IsTarget() const { return target_; }
  // A streaming ARGB texture, whose pixels our own rows read where SDL keeps them.
  [[nodiscard]] bool Lends() const { return lends_; }

  // A render target's pixels as a streaming ARGB texture (SDL lends no target's pixels), read
  // back when it was drawn into since they were last read; nullptr when that cannot be made.
  [[nodiscard]] SDL_Texture* Shadow(SDL_Renderer* renderer) const {
    if (!target_) return nullptr;
    if (shadow_ == nullptr) {
      shadow_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width_, height_);
      if (shadow_ == nullptr) return nullptr;
      shadowStale_ = true;
    }
    if (shadowStale_) {
      void* pixels = nullptr;
      int pitch = 0;
      SDL_Texture* previous = SDL_GetRenderTarget(renderer);
      const bool read =
          SDL_LockTexture(shadow_, nullptr, &pixels, &pitch) == 0 &&
          SDL_SetRenderTarget(renderer, texture_) == 0 &&
          SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
      if (pixels != nullptr) SDL_UnlockTexture(shadow_);
      SDL_SetRenderTarget(renderer, previous);
      if (!read) return nullptr;
      shadowStale_ = false;
    }
    return shadow_;
  }
  // Drawn into from now on: the shadow's pixels are old.
  void MarkDrawnInto() const { shadowStale_ = true; }

  // The texels `part` of a picture that lends its pixels (which never change) all have alpha 0:
  // worked out once for each of the first parts asked about (a sliced frame's nine pieces), again
  // each time for the rest. False for a part it cannot read.
  [[nodiscard]] bool ClearPart(const SDL_Rect& part) const {
    if (!lends_) return false;
    for (const auto& [known, clear] : clearParts_) {
      if (SDL_RectEquals(&known, &part)) return clear;
    }
    if (part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.x + part.w > width_ ||
        part.y + part.h > height_) {
      return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &part, &pixels, &pitch) != 0) return false;
    const bool clear =
        pixel_rows::Clear(static_cast<const std::uint8_t*>(pixels), pitch, part.w, part.h);
    SDL_UnlockTexture(texture_);
    if (clearParts_.size() < kClearPartsKept) clearParts_.emplace_back(part, clear);
    return clear;
  }

 private:
  std::shared_ptr<SdlRenderDevice::Handle> owner_;
  std::shared_ptr<AtlasPage> page_;
  SDL_Texture* texture_;
  SDL_Point at_{0, 0};
  int width_;
  int height_;
  bool opaque_;
  bool target_ = false;
  bool lends_ = false;
  mutable SDL_Texture* shadow_ = nullptr;
  mutable bool shadowStale_ = true;
  static constexpr std::size_t kClearPartsKept = 16;
  mutable std::vector<std::pair<SDL_Rect, bool>> clearParts_;
};

bool Turned(float degrees) {
  const float r = std::fmod(std::fabs(degrees), 360.f);
  return r > 1e-3f && r < 360.f - 1e-3f;
}

bool AllOpaque(const std::uint8_t* rgba, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    if (rgba[i * 4u + 3u] != 255) return false;
  }
  return true;
}

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SDL_BlendMode ToSdl(BlendMode mode) {
  return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Vertex Vertex(Vec2 p, SDL_Color c) {
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = c;
  v.tex_coord = {0.f, 0.f};
  return v;
}
}  // namespace

Color PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)) *
                                4u];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

SdlRenderDevice::SdlRenderDevice(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {
  SDL_SetRenderDrawBlendMode(handle_->renderer, SDL_BLENDMODE_BLEND);
  software_ = RendererName() == "software";
  batching_ = !software_;
  // The screen's own layout for opaque pictures, when it is one of 32 bits without alpha.
  opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  Uint32 screen = SDL_PIXELFORMAT_UNKNOWN;
  if (handle_->surface != nullptr) {
    screen = handle_->surface->format->format;
  } else if (handle_->window != nullptr) {
    screen = SDL_GetWindowPixelFormat(handle_->window.get());
  }
  if (software_ && SDL_BITSPERPIXEL(screen) == 24 && SDL_BYTESPERPIXEL(screen) == 4 &&
      !SDL_ISPIXELFORMAT_ALPHA(screen)) {
    opaqueFormat_ = screen;
  }
  // The software renderer's plain blends onto the screen are ours (PixelRows) when the screen's
  // pixels are the layout they mix onto.
  mixesOnScreen_ = software_ && screen == SDL_PIXELFORMAT_RGB888;
}

SdlRenderDevice::~SdlRenderDevice() {
  handle_->Flush();
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(
    std::shared_ptr<SDL_Window> window, bool software, bool vsync) {
  if (window == nullptr) return nullptr;
  // Smooth scaling for sprites drawn at any zoom.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  auto handle = std::make_shared<Handle>();
  handle->window = std::move(window);
  if (!software) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    handle->renderer = SDL_CreateRenderer(handle->window.get(), -1, flags);
  }
  if (handle->renderer == nullptr) {
    // The software renderer draws into the window's own pixels; left to itself SDL would show
    // them through an OpenGL texture wherever OpenGL exists (Mesa's CPU rasteriser included),
    // copying every frame twice more. Shown directly, presenting is one copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    handle->renderer = SDL_CreateRenderer(handle->window.get(), -1,
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (handle->renderer == nullptr) {
    Log::Error(std::string("cannot draw in the game window: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(handle)));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateHeadless(int width, int height) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  auto handle = std::make_shared<Handle>();
  // An opaque picture like a window's (no alpha channel): SDL blends onto it with its fast
  // blitters, where a picture with alpha of its own takes the slow general one.
  handle->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                   SDL_PIXELFORMAT_RGB888);
  if (handle->surface == nullptr) {
    Log::Error(std::string("cannot make the headless picture: ") + SDL_GetError());
    return nullptr;
  }
  handle->renderer = SDL_CreateSoftwareRenderer(handle->surface);
  if (handle->renderer == nullptr) {
    Log::Error(std::string("cannot make the headless renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(handle)));
}

Vec2 SdlRenderDevice::OutputSize() const {
  if (target_ != nullptr) {
    return {static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(handle_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::Clear(Color color) {
  handle_->Flush();
  const SDL_Color c = ToSdl(color);
  if (target_ == nullptr) {
    if (SDL_Surface* screen = MixableScreen()) {
      // Held back: the opaque copies that follow may cover the screen (PendingClear).
      pendingClear_.Start(screen->w, screen->h, SDL_MapRGB(screen->format, c.r, c.g, c.b));
      return;
    }
  }
  SDL_SetRenderDrawColor(handle_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(handle_->renderer);
  const Vec2 size = OutputSize();
  ++stats_.count[DrawStats::kFill];
  stats_.pixels[DrawStats::kFill] += static_cast<double>(size.x) * size.y;
}

void SdlRenderDevice::DrawTexture(const TextureQuad& quad) {
  const auto* texture = dynamic_cast<const SdlTexture*>(quad.texture);
  if (texture == nullptr || texture->Owner() != handle_.get()) return;
  SDL_Texture* t = texture->Get();
  const SDL_Color tint = ToSdl(quad.tint);
  if (tint.a == 0) return;
  Rect source{0.f, 0.f, static_cast<float>(texture->Width()),
              static_cast<float>(texture->Height())};
  if (quad.source) source = *quad.source;
  if (source.width <= 0.f || source.height <= 0.f) return;
  if (batching_) {
    FinishClear();
    Batch(*texture, quad, source, tint);
    return;
  }
  // Blended or added, texels that are all clear leave every pixel as it was, at any size, tint or
  // angle: such a part of a picture (the middle of a sliced frame, as of the focus ring round a
  // button covering the screen) is not drawn. Drawn, its pixels would be mixed at the size shown,
  // and a copy of them made that large (PreparedCopies). Only a part blown up to many pixels is
  // worth asking about: at its own size or smaller our rows pass over clear texels quickly.
  constexpr float kWorthAsking = 64.f * 64.f;
  const float area = quad.destination.width * quad.destination.height;
  if (texture->Lends() && area >= kWorthAsking && area > source.width * source.height &&
      texture->ClearPart({static_cast<int>(std::lround(source.x)),
                          static_cast<int>(std::lround(source.y)),
                          static_cast<int>(std::lround(source.width)),
                          static_cast<int>(std::lround(source.height))})) {
    ++stats_.clear;
    return;
  }

  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  // An opaque picture drawn fully opaque needs no blending: the software renderer then copies
  // (or stretches) rows instead of mixing every pixel.
  const bool copy = quad.blend == BlendMode::Alpha && tint.a == 255 && texture->Opaque();
  SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : ToSdl(quad.blend));
  int flip = SDL_FLIP_NONE;
  if (quad.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (quad.flipY) flip |= SDL_FLIP_VERTICAL;
  if (!Turned(quad.angleDegrees)) {
    const Rect visible = VisibleArea();
    const Rect& d = quad.destination;
    const bool inView = d.x >= visible.x && d.y >= visible.y &&
                        d.x + d.width <= visible.x + visible.width &&
                        d.y + d.height <= visible.y + visible.height;
    const bool ontoScreen = mixesOnScreen_ && target_ == nullptr && flip == SDL_FLIP_NONE && !copy;
    // A render target blended onto the screen (a camera's translucent picture) is mixed by our
    // rows from its pixels read back once a frame: SDL's general blitter mixes it at ten times
    // the cost of reading it.
    SDL_Texture* lent = texture->Lends() ? t : nullptr;
    if (ontoScreen && texture->IsTarget()) {
      lent = texture->Shadow(handle_->renderer);
      if (clip_) {  // put back with the screen as the target
        const SDL_Rect r{static_cast<int>(clip_->x), static_cast<int>(clip_->y),
                         static_cast<int>(clip_->width), static_cast<int>(clip_->height)};
        SDL_RenderSetClipRect(handle_->renderer, &r);
      }
    }
    // A picture our rows mix is drawn whole as SDL would draw it, however far it reaches past the
    // view, at the cost of the pixels in view only.
    const bool mixed = ontoScreen && lent != nullptr;
    const auto draw = [&](const Rect& from, const Rect& to) {
      const SDL_Rect pixels{
          static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)),
          static_cast<int>(std::lround(from.width)), static_cast<int>(std::lround(from.height))};
      const SDL_FRect destination{to.x, to.y, to.width, to.height};
      // An opaque copy onto the screen at its own size sets every pixel it covers (SDL cuts the
      // destination to whole pixels toward zero): a clear held back need not set them.
      const int x = static_cast<int>(to.x), y = static_cast<int>(to.y);
      if (pendingClear_.Active() && copy && flip == SDL_FLIP_NONE && target_ == nullptr && !clip_ &&
          static_cast<int>(to.width) == pixels.w && static_cast<int>(to.height) == pixels.h) {
        pendingClear_.Cover(x, y, x + pixels.w, y + pixels.h);
      } else {
        FinishClear();
      }
      // The software renderer's smooth stretch of a blended picture goes through two scratch
      // surfaces made and freed for each draw, several times the cost of its plain one. What it
      // stretches at all is brief (a sprite changing size, a particle) or blown up beyond its
      // raster, so there it stretches plainly; a sprite at rest is copied unscaled anyway. GPU
      // renderers filter for free.
      SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      // Whole pixels cut toward zero, as SDL draws it (and as the clear's cover above): rounded,
      // a width of 12.6 for 13 texels would be mixed 13 wide where SDL draws 12.
      const bool scaled =
          static_cast<int>(to.width) != pixels.w || static_cast<int>(to.height) != pixels.h;
      const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
      // (One reaching past the view our rows mix whole, from the picture itself: a copy of it
      // would be made whole, and it is mostly moving.)
      if ((scaled || tinted) && software_ && flip == SDL_FLIP_NONE && !texture->IsTarget() &&
          (!mixed || inView) &&
          CopyPrepared(t, pixels, destination, tint, ToSdl(quad.blend), texture->Opaque())) {
        return;
      }
      const int kind = scaled ? DrawStats::kScaled
                       : copy ? DrawStats::kCopyOpaque
                              : DrawStats::kCopyBlended;
      ++stats_.count[kind];
      // (The part in view: a picture our rows mix is drawn whole, however far past the view.)
      const float seenW =
          std::min(to.x + to.width, visible.x + visible.width) - std::max(to.x, visible.x);
      const float seenH =
          std::min(to.y + to.height, visible.y + visible.height) - std::max(to.y, visible.y);
      stats_.pixels[kind] += static_cast<double>(seenW) * seenH;
      const SDL_Rect onto{x, y, static_cast<int>(to.width), static_cast<int>(to.height)};
      if (mixed && MixOntoScreen(lent, pixels, onto, tint, ToSdl(quad.blend))) {
        ++stats_.mixed;
        return;
      }
      if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(handle_->renderer, t, &pixels, &destination);
      } else {
        SDL_RenderCopyExF(handle_->renderer, t, &pixels, &destination, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
      }
    };
    const bool seen = d.x < visible.x + visible.width && d.x + d.width > visible.x &&
                      d.y < visible.y + visible.height && d.y + d.height > visible.y;
    if (!seen) return;
    if (mixed || inView) {
      draw(source, d);
    } else {
      for (const VisiblePiece& piece :
           VisiblePiecesOf(d, source, quad.flipX, quad.flipY, visible)) {
        draw(piece.source, piece.destination);
      }
    }
    return;
  }
  FinishClear();
  const SDL_Rect whole{
      static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
      static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
  const SDL_FRect destination{quad.destination.x, quad.destination.y, quad.destination.width,
                              quad.destination.height};
  const SDL_FPoint center{quad.pivot.x * quad.destination.width,
                          quad.pivot.y * quad.destination.height};
  ++stats_.count[DrawStats::kTurned];
  stats_.pixels[DrawStats::kTurned] += static_cast<double>(destination.w) * destination.h;
  SDL_RenderCopyExF(handle_->renderer, t, &whole, &destination, quad.angleDegrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderDevice::CopyPrepared(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to,
                                   SDL_Color tint, int blendMode, bool opaque) {
  const auto blend = static_cast<SDL_BlendMode>(blendMode);
  PreparedCopies::Key key;
  key.source = texture;
  key.x = from.x;
  key.y = from.y;
  key.w = from.w;
  key.h = from.h;
  // The software renderer draws at the destination's whole pixels, cut toward zero.
  key.width = static_cast<int>(to.w);
  key.height = static_cast<int>(to.h);
  key.tint = static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
             static_cast<std::uint32_t>(tint.b) << 8 | tint.a;
  const bool solid = opaque && tint.a == 255;
  bool made = false;
  SDL_Texture* copy = handle_->prepared.Get(
      handle_->renderer, key, solid ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
      mixesOnScreen_ && !solid, made);
  const bool unblended = solid && blend == SDL_BLENDMODE_BLEND;
  if (made) {
    // Making it drew into a texture of its own with the source's state changed: the target's
    // clip and the source's state for this draw are set again.
    if (clip_) {
      const SDL_Rect r{static_cast<int>(clip_->x), static_cast<int>(clip_->y),
                       static_cast<int>(clip_->width), static_cast<int>(clip_->height)};
      SDL_RenderSetClipRect(handle_->renderer, &r);
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, unblended ? SDL_BLENDMODE_NONE : blend);
  }
  if (copy == nullptr) return false;
  // The tint is in the copy's pixels.
  const int kind = unblended ? DrawStats::kCopyOpaque : DrawStats::kCopyBlended;
  ++stats_.count[kind];
  ++stats_.prepared;
  stats_.pixels[kind] += static_cast<double>(key.width) * key.height;
  const SDL_Rect all{0, 0, key.width, key.height};
  const SDL_Rect destination{static_cast<int>(to.x), static_cast<int>(to.y), key.width, key.height};
  if (!unblended && MixOntoScreen(copy, all, destination, SDL_Color{255, 255, 255, 255}, blend)) {
    ++stats_.mixed;
    return true;
  }
  SDL_SetTextureBlendMode(copy, unblended ? SDL_BLENDMODE_NONE : blend);
  SDL_RenderCopy(handle_->renderer, copy, nullptr, &destination);
  return true;
}

SDL_Surface* SdlRenderDevice::MixableScreen() const {
  if (!mixesOnScreen_) return nullptr;
  SDL_Surface* screen =
      handle_->surface != nullptr ? handle_->surface : SDL_GetWindowSurface(handle_->window.get());
  if (screen == nullptr || screen->format->format != SDL_PIXELFORMAT_RGB888 ||
      SDL_MUSTLOCK(screen)) {
    return nullptr;
  }
  return screen;
}

void SdlRenderDevice::FinishClear() {
  if (!pendingClear_.Active()) return;
  SDL_Surface* screen = MixableScreen();
  if (screen == nullptr) {
    pendingClear_.Drop();
    return;
  }
  // What SDL has waiting to draw goes first (the copies that covered the screen).
  SDL_RenderFlush(handle_->renderer);
  const long long set =
      pendingClear_.Finish(static_cast<std::uint8_t*>(screen->pixels), screen->pitch);
  ++stats_.count[DrawStats::kFill];
  stats_.pixels[DrawStats::kFill] += static_cast<double>(set);
}

bool SdlRenderDevice::MixOntoScreen(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                                    SDL_Color tint, int blendMode) {
  const auto blend = static_cast<SDL_BlendMode>(blendMode);
  if (!mixesOnScreen_ || target_ != nullptr ||
      (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD)) {
    return false;
  }
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888) {
    return false;
  }
  SDL_Surface* screen = MixableScreen();
  if (screen == nullptr) return false;
  // SDL's stretching steps in 16.16 fixed point.
  constexpr int kLargest = 32767;
  if (std::max({from.w, from.h, to.w, to.h}) > kLargest) return false;
  const SDL_Rect clip =
      clip_ ? SDL_Rect{static_cast<int>(clip_->x), static_cast<int>(clip_->y),
                       static_cast<int>(clip_->width), static_cast<int>(clip_->height)}
            : SDL_Rect{0, 0, screen->w, screen->h};
  const SoftwareCopy copy = SoftwareCopyOf(from, width, height, to, clip, screen->w, screen->h);
  if (copy.Empty()) return true;
  void* pixels = nullptr;
  int pitch = 0;
  // What SDL has waiting to draw goes first, so the order of the frame's draws holds.
  SDL_RenderFlush(handle_->renderer);
  if (SDL_LockTexture(texture, &copy.texels, &pixels, &pitch) != 0) return false;
  const auto* texels = static_cast<const std::uint8_t*>(pixels);
  const SDL_Rect& drawn = copy.drawn;
  auto* at = static_cast<std::uint8_t*>(screen->pixels) +
             static_cast<std::ptrdiff_t>(drawn.y) * screen->pitch +
             static_cast<std::ptrdiff_t>(drawn.x) * 4;
  const int skipX = drawn.x - copy.pixels.x, skipY = drawn.y - copy.pixels.y;
  const pixel_rows::Tint by{tint.r, tint.g, tint.b, tint.a};
  const bool add = blend == SDL_BLENDMODE_ADD;
  if (by.None() && copy.texels.w == copy.pixels.w && copy.texels.h == copy.pixels.h) {
    // A plain copy at its own size, mixed in one sum (SDL's faster blitter nearly does).
    texels += static_cast<std::ptrdiff_t>(skipY) * pitch + static_cast<std::ptrdiff_t>(skipX) * 4;
    (add ? pixel_rows::Add : pixel_rows::Blend)(texels, pitch, at, screen->pitch, drawn.w, drawn.h);
  } else {
    const pixel_rows::Stretch stretch{copy.texels.w, copy.texels.h, copy.pixels.w, copy.pixels.h,
                                      skipX,         skipY,         drawn.w,       drawn.h};
    (add ? pixel_rows::StretchAdd : pixel_rows::StretchBlend)(texels, pitch, at, screen->pitch,
                                                              stretch, by);
  }
  SDL_UnlockTexture(texture);
  return true;
}

void SdlRenderDevice::Batch(const Texture& picture, const TextureQuad& quad, const Rect& source,
                            SDL_Color tint) {
  const auto& texture = static_cast<const SdlTexture&>(picture);
  Handle& h = *handle_;
  // The corners turned clockwise on screen about the pivot, as SDL turns a copied rectangle.
  const Rect& d = quad.destination;
  const Vec2 pivot{d.x + quad.pivot.x * d.width, d.y + quad.pivot.y * d.height};
  const bool turned = Turned(quad.angleDegrees);
  const float radians = turned ? quad.angleDegrees * (3.14159265358979f / 180.f) : 0.f;
  const float c = std::cos(radians), s = std::sin(radians);
  const auto corner = [&](float x, float y) {
    const float dx = x - pivot.x, dy = y - pivot.y;
    return SDL_FPoint{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
  };
  const SDL_FPoint corners[4] = {corner(d.x, d.y), corner(d.x + d.width, d.y),
                                 corner(d.x + d.width, d.y + d.height),
                                 corner(d.x, d.y + d.height)};
  // A picture wholly outside the target or the clip covers no pixel centre: it costs the driver
  // its vertices and setup all the same, so it is not sent (the interface's scrolled-away and
  // clipped elements, pictures reaching just past a camera's view).
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const SDL_FPoint& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const Rect visible = VisibleArea();
  if (x1 <= visible.x || y1 <= visible.y || x0 >= visible.x + visible.width ||
      y0 >= visible.y + visible.height) {
    ++stats_.culled;
    return;
  }
  const SDL_BlendMode blend = ToSdl(quad.blend);
  if (h.batch.texture != texture.Get() || h.batch.blend != blend) {
    h.Flush();
    h.batch.texture = texture.Get();
    h.batch.blend = blend;
  }
  const SDL_Point at = texture.At();
  const SDL_Point size = texture.TextureSize();
  float u0 = (static_cast<float>(at.x) + source.x) / static_cast<float>(size.x);
  float u1 = (static_cast<float>(at.x) + source.x + source.width) / static_cast<float>(size.x);
  float v0 = (static_cast<float>(at.y) + source.y) / static_cast<float>(size.y);
  float v1 = (static_cast<float>(at.y) + source.y + source.height) / static_cast<float>(size.y);
  if (quad.flipX) std::swap(u0, u1);
  if (quad.flipY) std::swap(v0, v1);
  ++stats_.count[DrawStats::kGeometry];
  const int first = static_cast<int>(h.batch.vertices.size());
  h.batch.vertices.push_back({corners[0], tint, {u0, v0}});
  h.batch.vertices.push_back({corners[1], tint, {u1, v0}});
  h.batch.vertices.push_back({corners[2], tint, {u1, v1}});
  h.batch.vertices.push_back({corners[3], tint, {u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) h.batch.indices.push_back(first + i);
}

const SdlRenderDevice::DrawStats& SdlRenderDevice::Stats() {
  stats_.batches = handle_->flushes - flushesAtReset_;
  stats_.atlasPages = static_cast<int>(
      std::count_if(handle_->pages.begin(), handle_->pages.end(),
                    [](const std::weak_ptr<AtlasPage>& p) { return !p.expired(); }));
  return stats_;
}

void SdlRenderDevice::ResetStats() {
  stats_ = {};
  flushesAtReset_ = handle_->flushes;
}

void SdlRenderDevice::SetBatching(bool on) {
  handle_->Flush();
  batching_ = on;
}

Rect SdlRenderDevice::VisibleArea() const {
  const Vec2 size = OutputSize();
  Rect area{0.f, 0.f, size.x, size.y};
  if (clip_) {
    const float x0 = std::max(area.x, clip_->x);
    const float y0 = std::max(area.y, clip_->y);
    const float x1 = std::min(area.x + area.width, clip_->x + clip_->width);
    const float y1 = std::min(area.y + area.height, clip_->y + clip_->height);
    area = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  return area;
}

void SdlRenderDevice::FillRect(Rect pixels, Color color) {
  handle_->Flush();
  FinishClear();
  const SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  // An opaque colour is written as it is: the same pixels, without blending each one (a
  // full-screen backdrop costs a plain fill on the software renderer).
  SDL_SetRenderDrawBlendMode(handle_->renderer,
                             c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(handle_->renderer, c.r, c.g, c.b, c.a);
  const SDL_FRect r{pixels.x, pixels.y, pixels.width, pixels.height};
  ++stats_.count[DrawStats::kFill];
  stats_.pixels[DrawStats::kFill] += static_cast<double>(pixels.width) * pixels.height;
  SDL_RenderFillRectF(handle_->renderer, &r);
}

void SdlRenderDevice::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
  handle_->Flush();
  FinishClear();
  const SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  const Vec2 along = to - from;
  if (width <= 1.5f || along.LengthSquared() < 1e-6f) {
    SDL_SetRenderDrawBlendMode(handle_->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(handle_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(handle_->renderer, from.x, from.y, to.x, to.y);
    return;
  }
  const Vec2 dir = along.Normalized();
  const Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5f);
  const SDL_Vertex v[4] = {Vertex(from + side, c), Vertex(to + side, c), Vertex(to - side, c),
                           Vertex(from - side, c)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  ++stats_.count[DrawStats::kGeometry];
  SDL_RenderGeometry(handle_->renderer, nullptr, v, 4, indices, 6);
}

void SdlRenderDevice::FillConvexPolygon(const Vec2* points, int count, Color color) {
  handle_->Flush();
  FinishClear();
  const SDL_Color c = ToSdl(color);
  if (points == nullptr || count < 3 || c.a == 0) return;
  count = std::min(count, 64);
  SDL_Vertex v[64];
  int indices[62 * 3];
  for (int i = 0; i < count; ++i) v[i] = Vertex(points[i], c);
  int n = 0;
  for (int i = 1; i + 1 < count; ++i) {
    indices[n++] = 0;
    indices[n++] = i;
    indices[n++] = i + 1;
  }
  ++stats_.count[DrawStats::kGeometry];
  SDL_RenderGeometry(handle_->renderer, nullptr, v, count, indices, n);
}

void SdlRenderDevice::SetClip(std::optional<Rect> pixels) {
  std::optional<SDL_Rect> whole;
  if (pixels) {
    const int x0 = static_cast<int>(std::floor(pixels->x));
    const int y0 = static_cast<int>(std::floor(pixels->y));
    const int x1 = static_cast<int>(std::ceil(pixels->x + pixels->width));
    const int y1 = static_cast<int>(std::ceil(pixels->y + pixels->height));
    whole = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  const std::optional<Rect> clip =
      whole ? std::optional<Rect>(Rect{static_cast<float>(whole->x), static_cast<float>(whole->y),
                                       static_cast<float>(whole->w), static_cast<float>(whole->h)})
            : std::nullopt;
  // The interface sets a clip for every element it draws, mostly the one in place: that one
  // leaves the waiting batch alone.
  if (clip == clip_) return;
  handle_->Flush();
  SDL_RenderSetClipRect(handle_->renderer, whole ? &*whole : nullptr);
  clip_ = clip;
}

void SdlRenderDevice::SetTarget(RenderTarget* target) {
  auto* texture = dynamic_cast<SdlTexture*>(target);
  if (target != nullptr && (texture == nullptr || texture->Owner() != handle_.get())) return;
  if (target == target_) return;
  handle_->Flush();
  FinishClear();
  ++stats_.targetSwitches;
  if (texture != nullptr) texture->MarkDrawnInto();
  SDL_SetRenderTarget(handle_->renderer, texture != nullptr ? texture->Get() : nullptr);
  SDL_RenderSetClipRect(handle_->renderer, nullptr);
  clip_.reset();
  target_ = target;
}

std::unique_ptr<RenderTarget> SdlRenderDevice::CreateTarget(int width, int height, bool opaque) {
  width = std::max(1, width);
  height = std::max(1, height);
  const Uint32 format = opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t =
      SDL_CreateTexture(handle_->renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (t == nullptr) {
    Log::Error(std::string("cannot make a render texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto target = std::make_unique<SdlTexture>(handle_, t, width, height, opaque, true);
  // A new target holds whatever memory held; it starts transparent.
  RenderTarget* previous = target_;
  SetTarget(target.get());
  Clear(Color::Clear());
  SetTarget(previous);
  return target;
}

std::unique_ptr<Texture> SdlRenderDevice::CreateTexture(int width, int height,
                                                        const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return nullptr;
  const bool opaque =
      AllOpaque(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4u);
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4,
                    SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
  if (batching_ && width <= kLargestAtlasPicture && height <= kLargestAtlasPicture) {
    if (auto placed = PlaceOnAtlas(width, height, argb.data(), opaque)) return placed;
  }
  // Kept in the pixel layout of what it is drawn on (ARGB; an opaque one like the screen), so the
  // software renderer blends, or for an opaque picture copies rows, without converting each
  // pixel; GPU renderers take either as it is.
  const Uint32 format = opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  if (format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4, format,
                      argb.data(), width * 4);
  }
  // A picture with alpha the software renderer draws is mixed onto the screen by our own rows
  // (MixOntoScreen), which read its pixels where SDL keeps them: a streaming texture lends them.
  const bool lend = mixesOnScreen_ && format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* t = SDL_CreateTexture(handle_->renderer, format,
                                     lend ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                     width, height);
  if (t == nullptr) {
    Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), width * 4);
  CountUpload(width, height);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return std::make_unique<SdlTexture>(handle_, t, width, height, opaque, false, lend);
}

std::unique_ptr<Texture> SdlRenderDevice::PlaceOnAtlas(int width, int height,
                                                       const std::uint8_t* argb, bool opaque) {
  Handle& h = *handle_;
  std::erase_if(h.pages, [](const std::weak_ptr<AtlasPage>& p) { return p.expired(); });
  SDL_Point at{};
  // The first page with room: small pictures still fill the gaps of older pages.
  std::shared_ptr<AtlasPage> page;
  for (const std::weak_ptr<AtlasPage>& p : h.pages) {
    page = p.lock();
    if (page && page->Place(width, height, at)) break;
    page.reset();
  }
  if (!page) {
    SDL_Texture* t =
        SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          AtlasPage::kSize, AtlasPage::kSize);
    if (t == nullptr) return nullptr;
    // Not cleared: each picture is sent with its gutter, and nothing else of the page is ever
    // sampled. A driver that keeps textures in memory of its own (Mesa's CPU rasteriser) then
    // holds only the part of a page in use, and no page-sized buffer of zeros is made.
    page = std::make_shared<AtlasPage>();
    page->owner = handle_;
    page->texture = t;
    h.pages.push_back(page);
    if (!page->Place(width, height, at)) return nullptr;
  }
  // The picture inside its transparent gutter. A page the waiting batch draws from gets new
  // pixels only where nothing was drawn yet.
  constexpr int g = AtlasPage::kGutter;
  const int paddedW = width + 2 * g, paddedH = height + 2 * g;
  std::vector<std::uint8_t> padded(
      static_cast<std::size_t>(paddedW) * static_cast<std::size_t>(paddedH) * 4u, 0);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&padded[(static_cast<std::size_t>(y + g) * static_cast<std::size_t>(paddedW) +
                         static_cast<std::size_t>(g)) *
                        4u],
                argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4u,
                static_cast<std::size_t>(width) * 4u);
  }
  const SDL_Rect where{at.x - g, at.y - g, paddedW, paddedH};
  SDL_UpdateTexture(page->texture, &where, padded.data(), paddedW * 4);
  CountUpload(paddedW, paddedH);
  return std::make_unique<SdlTexture>(std::move(page), at, width, height, opaque);
}

PixelImage SdlRenderDevice::ReadCurrent() {
  handle_->Flush();
  FinishClear();
  PixelImage image;
  const Vec2 size = OutputSize();
  image.width = static_cast<int>(size.x);
  image.height = static_cast<int>(size.y);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                    4u);
  // In bands of rows: SDL's OpenGL renderers read into a buffer of their own as large as what is
  // asked for before converting it into ours, which for a whole 1920 x 1080 screen was 8 MB more
  // at the window's peak (the screenshot).
  constexpr int kBandRows = 64;
  for (int y = 0; y < image.height; y += kBandRows) {
    const SDL_Rect band{0, y, image.width, std::min(kBandRows, image.height - y)};
    if (SDL_RenderReadPixels(
            handle_->renderer, &band, SDL_PIXELFORMAT_RGBA32,
            &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4u],
            image.width * 4) != 0) {
      Log::Error(std::string("cannot read the picture back: ") + SDL_GetError());
      return {};
    }
  }
  return image;
}

PixelImage SdlRenderDevice::Capture() {
  RenderTarget* previous = target_;
  SetTarget(nullptr);
  PixelImage image = ReadCurrent();
  SetTarget(previous);
  return image;
}

PixelImage SdlRenderDevice::Capture(RenderTarget& target) {
  RenderTarget* previous = target_;
  SetTarget(&target);
  PixelImage image = target_ == &target ? ReadCurrent() : PixelImage{};
  SetTarget(previous);
  return image;
}

bool SdlRenderDevice::SaveScreenshot(const std::string& path) {
  PixelImage image = Capture();
  if (image.Empty()) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error("cannot write the screenshot " + path + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

void SdlRenderDevice::EndFrame() {
  FinishClear();
  handle_->prepared.EndFrame();
}

void SdlRenderDevice::Present() {
  handle_->Flush();
  FinishClear();
  if (handle_->window != nullptr) SDL_RenderPresent(handle_->renderer);
}

bool SdlRenderDevice::Headless() const {
  return handle_->window == nullptr;
}

std::string SdlRenderDevice::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(handle_->renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}
