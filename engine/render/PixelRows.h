#pragma once

#include <cstdint>

// Rows of 32-bit pixels mixed onto a picture without an alpha channel of its own (XRGB, as the
// screen and the headless picture are), for the software renderer's most common draws: a picture
// with alpha copied at its own size (every person, prop and interface piece), blended or added;
// and one stretched or tinted (particles, fading bubbles and panels, a sprite changing size).
//
// SDL's software renderer does these one pixel at a time; these take several at once where the
// processor can (SSE2, which every x86-64 has), and one at a time elsewhere, with the same result:
// each channel is src * a / 255 + dst * (255 - a) / 255 rounded down as one sum (blended), or
// dst + src * a / 255 held at 255 (added), a being the source's alpha.
namespace pixel_rows {

// `width` x `height` pixels of `src` (ARGB, `srcPitch` bytes a row) over `dst` (XRGB,
// `dstPitch` bytes a row).
void Blend(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int width,
           int height);
void Add(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int width,
         int height);

// A colour and alpha the texels are multiplied by (255 each: as they are).
struct Tint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  [[nodiscard]] bool None() const { return (r & g & b & a) == 255; }
};

// `srcWidth` x `srcHeight` texels stretched over `dstWidth` x `dstHeight` pixels (the same sizes:
// copied), of which the `width` x `height` pixels from (`x`, `y`) are drawn.
struct Stretch {
  int srcWidth = 0, srcHeight = 0;
  int dstWidth = 0, dstHeight = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// The texels of `src` (its first texel at `src`) stretched, tinted, and blended or added onto
// `dst` (the first drawn pixel at `dst`), with the result of SDL's own software blitter (2.26)
// for stretched or tinted copies to the bit:
// - the nearest texel, stepped in 16.16 fixed point: step = (src << 16) / dst, a pixel's texel
//   the whole part of its position, the first pixel's position half a step;
// - each channel c and the alpha a of the texel tinted, c * t / 255 and a * ta / 255 rounded
//   down, then c * a / 255 rounded down (premultiplied); blended: that + dst * (255 - a) / 255
//   rounded down; added: that + dst held at 255.
// (A plain copy at its own size is mixed in one sum by Blend above, as SDL's faster blitter for
// those nearly does: the two differ by a level in places.)
void StretchBlend(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                  const Stretch& stretch, Tint tint);
void StretchAdd(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                const Stretch& stretch, Tint tint);

// The texels of `src` stretched and tinted into `dst` (ARGB, the first written pixel at `dst`),
// alpha kept, replacing what was there: what SDL's software renderer writes for a copy without
// blending (the nearest texel stepped as above; each channel and the alpha times the tint over
// 255 rounded down). A prepared copy (PreparedCopies) is made so.
void StretchCopy(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                 const Stretch& stretch, Tint tint);

// Every texel of `width` x `height` of `src` (ARGB, `srcPitch` bytes a row) has alpha 0: blended
// or added, at any size and tint, they leave every pixel as it was.
[[nodiscard]] bool Clear(const std::uint8_t* src, int srcPitch, int width, int height);

// Blend and stretch eight pixels at a time where the processor can (AVX2), unless `on`: four at a
// time everywhere (so that both ways can be checked on one machine).
void FourWide(bool on);

}  // namespace pixel_rows
