#pragma once

#include <cstdint>

// Rows of 32-bit pixels mixed onto a picture without an alpha channel of its own (XRGB, as the
// screen and the headless picture are), for the software renderer's most common draws: a picture
// with alpha copied at its own size (every person, prop and interface piece), blended or added.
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

}  // namespace pixel_rows
