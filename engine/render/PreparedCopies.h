#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

// Pictures the software renderer would stretch or tint frame after frame the same way, stretched
// and tinted once.
//
// SDL's software renderer blends a plain picture copied at its own size with a fast blitter; a
// stretched one, or one tinted (a colour or a fade), goes pixel by pixel through its general
// blitter, several times slower. What is drawn the same way in two frames running (an interface
// image over its rectangle, the pieces of a tinted sliced frame, coloured text, a glow at a
// steady strength) is made once into a texture of the drawn size with the tint in its pixels, as
// SDL would draw it (the nearest texel for each pixel, the same modulation), and from then on
// copied plainly. What is drawn once only (a tween, a zoom, a fade) is drawn as before, so no
// frame makes more than it draws.
//
// Copies not drawn for a few seconds are let go, and they hold at most kBudgetBytes together. A
// copy made for a picture drawn twice in one frame and not drawn again in a later one (a glyph
// repeated in a fading text, made again at each new strength) goes after kFramesOnTrial frames,
// so a fade does not fill the budget with copies drawn once.
class PreparedCopies {
 public:
  static constexpr std::size_t kBudgetBytes = 24u << 20;
  static constexpr std::uint64_t kFramesKept = 180;
  // Long enough for a camera drawing one frame in several (the large map, every 0.1 s).
  static constexpr std::uint64_t kFramesOnTrial = 15;

  // How a picture is drawn: the texels of `source`, the whole pixels they cover, the tint.
  struct Key {
    SDL_Texture* source = nullptr;
    int x = 0, y = 0, w = 0, h = 0;    // texels
    int width = 0, height = 0;         // pixels
    std::uint32_t tint = 0xffffffffu;  // r, g, b, a from the high byte down
    bool operator==(const Key&) const = default;
  };

  PreparedCopies() = default;
  ~PreparedCopies() { Clear(); }
  PreparedCopies(const PreparedCopies&) = delete;
  PreparedCopies& operator=(const PreparedCopies&) = delete;

  // The copy for `key`, made on `renderer` in `format`, when it was also drawn in the previous
  // frame (or earlier in this one); nullptr otherwise, or when there is no room. Making one
  // through the renderer (`made`) draws into a texture of its own, changes the source's blend
  // mode and modulation and puts the renderer's target back; the caller then restores its clip
  // and the source's state. `lend`: the copy is a streaming texture (ARGB), whose pixels can be
  // read where they are; from a source that lends its own, our rows (PixelRows) make it straight
  // from them, and the renderer's state is left alone.
  SDL_Texture* Get(SDL_Renderer* renderer, const Key& key, std::uint32_t format, bool lend,
                   bool& made);
  // Before `source` goes: its copies go too.
  void Forget(SDL_Texture* source);
  // The end of a frame: copies unused for kFramesKept frames are let go.
  void EndFrame();
  void Clear();

  [[nodiscard]] std::size_t Bytes() const { return bytes_; }
  [[nodiscard]] std::size_t Count() const { return copies_.size(); }
  // Copies made so far.
  [[nodiscard]] std::uint64_t Made() const { return made_; }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;  // nullptr: seen once, not made yet
    std::uint64_t lastUse = 0;
    std::uint64_t made = 0;  // the frame it was made in
    std::size_t bytes = 0;
  };

  std::unordered_map<Key, Copy, KeyHash> copies_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t made_ = 0;
};
