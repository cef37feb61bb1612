/*
 * Mixes 32-bit texels, alpha in the top byte, into a picture by blending, adding or plain copying,
 * at their own size or stretched. Unstretched calls go through Rows, or BlendRowsAvx2 where it can
 * run; stretched ones step through the source in 16.16 fixed point. The wide loops take the
 * largest groups of pixels first and leave the rest of a row to narrower ones, down to single
 * pixels. Mixing makes the pixels it changes opaque, while StretchCopy keeps the texel's own
 * alpha. The shared state is a column table per thread and the fourWide switch.
 */
#include "render/PixelRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Eight pixels at a time where the processor has AVX2 (asked at run time: the build targets
// every x86-64).
#define PIXEL_ROWS_AVX2 1
#endif

namespace pixel_rows {
namespace {

// x / 255 rounded down, exact for every x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  // Dividing by 256 alone would come out low, so 1 and x / 256 are added first. For 65025 this is
  // (65025 + 1 + 254) >> 8 = 255; 254 gives 255 >> 8 = 0 and 255 gives 256 >> 8 = 1.
  return (x + 1u + (x >> 8)) >> 8;
}

// Takes straight (not premultiplied) alpha. Both products are summed before a single division, so
// a channel is rounded once: 200 at alpha 128 over 100 is (25600 + 12700) / 255 = 150. The weights
// add up to 255, which keeps the sum within Div255's exact range.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0u) return d;
  if (a == 255u) return s | 0xff000000u;
  std::uint32_t out = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xffu, dc = (d >> shift) & 0xffu;
    out |= Div255(sc * a + dc * (255u - a)) << shift;
  }
  return out;
}

// The sum has to be held at 255, or its carry would run into the next channel's bits: 200 at alpha
// 128 adds 100, and on a pixel of 200 the 300 becomes 255.
inline std::uint32_t AddPixel(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0u) return d;
  std::uint32_t out = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xffu, dc = (d >> shift) & 0xffu;
    const std::uint32_t sum = dc + Div255(sc * a);
    out |= (sum > 255u ? 255u : sum) << shift;
  }
  return out;
}

// A texel tinted, premultiplied and mixed as SDL's general blitter does it, each step rounded down.
template <bool add>
inline std::uint32_t StretchPixel(std::uint32_t s, std::uint32_t d, Tint tint) {
  // Tinted first because the rest depends on it: when the product is below 255 the alpha rounds to
  // 0 and the pixel is left alone.
  const std::uint32_t a = Div255((s >> 24) * tint.a);
  if (a == 0u) return d;
  const std::uint32_t tints[3] = {tint.b, tint.g, tint.r};
  std::uint32_t out = 0xff000000u;
  for (int i = 0; i < 3; ++i) {
    const int shift = i * 8;
    const std::uint32_t sc = Div255(Div255(((s >> shift) & 0xffu) * tints[i]) * a);
    const std::uint32_t dc = (d >> shift) & 0xffu;
    // Rounding each step apart makes this differ from BlendPixel: 200 at alpha 128 over 100, with
    // a tint of 255, is 100 + 49 = 149 here and 150 there. The blended sum needs no limit, as sc
    // is at most a and the other term at most 255 - a.
    const std::uint32_t v = add ? std::min(255u, dc + sc) : sc + Div255(dc * (255u - a));
    out |= v << shift;
  }
  return out;
}

inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
  std::memcpy(p, &v, 4);
}

#if defined(__SSE2__)
// Each 16-bit lane x / 255 rounded down (x up to 255 * 255).
inline __m128i Div255(__m128i x) {
  // 0x8081 is 2^23 / 255 rounded up; the high half of the product drops 16 bits and the shift the
  // other 7. For 65025 the high half is 32640, and 32640 >> 7 = 255. The multiply must be
  // unsigned, as the constant has its top bit set.
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels widened to 16 bits a channel, and their alphas spread over each pixel's channels.
inline __m128i AlphaOf(__m128i wide) {
  // Lane 3 of each group of four holds the alpha, and the selector 0xff picks lane 3 for all four
  // places.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xff), 0xff);
}

// Four pixels blended: src * a + dst * (255 - a), over 255.
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  const __m128i aLo = AlphaOf(sLo), aHi = AlphaOf(sHi);
  // The low 16 bits of each product are enough: 255 * 255 = 65025 fits an unsigned lane, and the
  // two products together never exceed it.
  const __m128i lo = Div255(
      _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))));
  const __m128i hi = Div255(
      _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))));
  // The alpha lanes went through the same sum and hold nothing useful, so all their bits are set.
  return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xff000000u)));
}

// Four pixels added: dst + src * a / 255, held at 255.
inline __m128i Add4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i lo = Div255(_mm_mullo_epi16(sLo, AlphaOf(sLo)));
  const __m128i hi = Div255(_mm_mullo_epi16(sHi, AlphaOf(sHi)));
  const __m128i added = _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));
  return _mm_or_si128(added, _mm_set1_epi32(static_cast<int>(0xff000000u)));
}

// Four texels tinted (`tinted`: by `tint`, the channels b, g, r, a of two pixels in 16-bit lanes),
// premultiplied and blended or added as StretchPixel.
template <bool add, bool tinted>
inline __m128i Stretch4(__m128i s, __m128i d, __m128i tint) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  // The tint covers the alpha lane as well, so it comes before AlphaOf: premultiplying with the
  // untinted alpha would show a faded picture at its old strength.
  if (tinted) {
    sLo = Div255(_mm_mullo_epi16(sLo, tint));
    sHi = Div255(_mm_mullo_epi16(sHi, tint));
  }
  const __m128i aLo = AlphaOf(sLo), aHi = AlphaOf(sHi);
  const __m128i pLo = Div255(_mm_mullo_epi16(sLo, aLo)), pHi = Div255(_mm_mullo_epi16(sHi, aHi));
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
  if (add) return _mm_or_si128(_mm_adds_epu8(d, _mm_packus_epi16(pLo, pHi)), alphaBits);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  // Each term is divided apart, unlike in Blend4, to round as StretchPixel does; otherwise the
  // single pixels at a row's end could differ from the groups before them.
  const __m128i lo = _mm_add_epi16(pLo, Div255(_mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))));
  const __m128i hi = _mm_add_epi16(pHi, Div255(_mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))));
  return _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBits);
}
#endif

// `opaqueCopies`: a texel of full alpha replaces the pixel (blending), so a group of them is
// stored without reading the picture.
template <bool opaqueCopies, typename Four, typename One>
void Rows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int width,
          int height, Four four, One one) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    int x = 0;
#if defined(__SSE2__)
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const auto group = [&](__m128i sv, int at) {
      const __m128i alpha = _mm_and_si128(sv, alphaBits);
      // Runs of clear texels (most of a person's picture) leave the picture as it is.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) return;
      __m128i* to = reinterpret_cast<__m128i*>(d + at * 4);
      if (opaqueCopies && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xffff) {
        _mm_storeu_si128(to, sv);  // the inside of a picture: most of what is not clear
        return;
      }
      _mm_storeu_si128(to, four(sv, _mm_loadu_si128(to)));
    };
    // Sixteen texels looked at together first: most are all opaque or all clear.
    for (; x + 16 <= width; x += 16) {
      const auto* at = reinterpret_cast<const __m128i*>(s + x * 4);
      const __m128i s0 = _mm_loadu_si128(at), s1 = _mm_loadu_si128(at + 1);
      const __m128i s2 = _mm_loadu_si128(at + 2), s3 = _mm_loadu_si128(at + 3);
      // ANDed alphas are 255 only if all sixteen are, and ORed alphas are 0 only if all are. One
      // texel of alpha 254 among opaque ones fails both tests, and the groups of four then sort
      // out which pixels need mixing.
      const __m128i all = _mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3));
      const __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphaBits), _mm_setzero_si128())) ==
          0xffff) {
        continue;
      }
      if (opaqueCopies &&
          _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaBits), alphaBits)) == 0xffff) {
        auto* to = reinterpret_cast<__m128i*>(d + x * 4);
        _mm_storeu_si128(to, s0);
        _mm_storeu_si128(to + 1, s1);
        _mm_storeu_si128(to + 2, s2);
        _mm_storeu_si128(to + 3, s3);
        continue;
      }
      group(s0, x);
      group(s1, x + 4);
      group(s2, x + 8);
      group(s3, x + 12);
    }
    for (; x + 4 <= width; x += 4) {
      group(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4)), x);
    }
#else
    (void)four;
#endif
    // Up to three pixels after the groups, or the whole row without SSE2. A width of 23 goes as
    // 16, 4 and 3.
    for (; x < width; ++x) Store(d + x * 4, one(Load(s + x * 4), Load(d + x * 4)));
  }
}

// `sameWidth`: a row of texels is copied as it is (each pixel the texel of its column); otherwise
// `columns` holds each drawn pixel's texel as a byte offset into the row.
template <bool add, bool tinted, bool sameWidth>
void StretchRows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                 const Stretch& stretch, Tint tint, const std::uint32_t* columns) {
  // Source rows per drawn row; starting half a step in aims at the middle of a drawn row. Two rows
  // stretched to four give a step of 32768 and positions 16384, 49152, 81920 and 114688, so rows
  // 0, 0, 1, 1. The source height has to stay below 65536 to survive the shift.
  const std::uint32_t step = (static_cast<std::uint32_t>(stretch.srcHeight) << 16) /
                             static_cast<std::uint32_t>(stretch.dstHeight);
  // Starting stretch.y steps in makes a part of a stretched picture show the same texels as the
  // whole would: with two rows to four, y = 2 begins at 81920, row 1. Only the source moves; `dst`
  // already points at the first drawn pixel.
  std::uint32_t position = step / 2 + static_cast<std::uint32_t>(stretch.y) * step;
  // With equal widths the column step is exactly one texel, so skipping stretch.x texels once
  // replaces the table, and `columns` may be null.
  if (sameWidth) src += static_cast<std::ptrdiff_t>(stretch.x) * 4;
#if defined(__SSE2__)
  const __m128i tints =
      _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
#endif
  const int width = stretch.width;
  for (int y = 0; y < stretch.height; ++y, position += step) {
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(position >> 16) * srcPitch;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    const auto texel = [&](int x) { return s + (sameWidth ? x * 4 : columns[x]); };
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
      const __m128i sv = sameWidth ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4))
                                   : _mm_setr_epi32(static_cast<int>(Load(texel(x))),
                                                    static_cast<int>(Load(texel(x + 1))),
                                                    static_cast<int>(Load(texel(x + 2))),
                                                    static_cast<int>(Load(texel(x + 3))));
      const __m128i alpha = _mm_and_si128(sv, alphaBits);
      // Clear texels stay clear whatever the tint: the picture is left as it is.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xffff) continue;
      __m128i* at = reinterpret_cast<__m128i*>(d + x * 4);
      // Only when blending without a tint does an opaque texel equal its result: s * 255 / 255 is
      // s and the pixel's share is 0. A tint may change the texel, and adding needs the pixel.
      if (!tinted && !add && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xffff) {
        _mm_storeu_si128(at, sv);
        continue;
      }
      _mm_storeu_si128(at, Stretch4<add, tinted>(sv, _mm_loadu_si128(at), tints));
    }
#endif
    for (; x < width; ++x) {
      Store(d + x * 4, StretchPixel<add>(Load(texel(x)), Load(d + x * 4), tint));
    }
  }
}

#if defined(PIXEL_ROWS_AVX2)
// When true, keeps StretchAny and Blend off their AVX2 versions. It is a plain bool read on each
// call, so change it only while no other thread is drawing.
bool fourWide = false;

// Lets the compiler use AVX2 in the marked function while the rest of the build stays at its
// baseline. A marked function may run only after the processor has been asked.
#define PIXEL_ROWS_WIDE __attribute__((target("avx2")))

PIXEL_ROWS_WIDE inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

PIXEL_ROWS_WIDE inline __m256i AlphaOf(__m256i wide) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(wide, 0xff), 0xff);
}

// StretchRows eight pixels at a time (texels gathered), the rest of a row four or one at a time.
template <bool add, bool tinted, bool sameWidth>
PIXEL_ROWS_WIDE void StretchRowsAvx2(const std::uint8_t* src, int srcPitch, std::uint8_t* dst,
                                     int dstPitch, const Stretch& stretch, Tint tint,
                                     const std::uint32_t* columns) {
  // Has to step exactly as StretchRows does, or the picture would change with the processor that
  // draws it.
  const std::uint32_t step = (static_cast<std::uint32_t>(stretch.srcHeight) << 16) /
                             static_cast<std::uint32_t>(stretch.dstHeight);
  std::uint32_t position = step / 2 + static_cast<std::uint32_t>(stretch.y) * step;
  if (sameWidth) src += static_cast<std::ptrdiff_t>(stretch.x) * 4;
  const __m128i tints4 =
      _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m256i tints = _mm256_broadcastsi128_si256(tints4);
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const int width = stretch.width;
  for (int y = 0; y < stretch.height; ++y, position += step) {
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(position >> 16) * srcPitch;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      // The table holds byte offsets, hence the gather's scale of 1.
      const __m256i sv =
          sameWidth ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x * 4))
                    : _mm256_i32gather_epi32(
                          reinterpret_cast<const int*>(s),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x)), 1);
      const __m256i alpha = _mm256_and_si256(sv, alphaBits);
      if (_mm256_testz_si256(alpha, alpha)) continue;  // clear whatever the tint
      auto* at = reinterpret_cast<__m256i*>(d + x * 4);
      if (!tinted && !add && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
        _mm256_storeu_si256(at, sv);
        continue;
      }
      // Unpacking works within each half: sLo gets pixels 0, 1, 4, 5 and sHi gets 2, 3, 6, 7.
      // Packing lo with hi puts them back in order.
      __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
      if (tinted) {
        sLo = Div255(_mm256_mullo_epi16(sLo, tints));
        sHi = Div255(_mm256_mullo_epi16(sHi, tints));
      }
      const __m256i aLo = AlphaOf(sLo), aHi = AlphaOf(sHi);
      const __m256i pLo = Div255(_mm256_mullo_epi16(sLo, aLo));
      const __m256i pHi = Div255(_mm256_mullo_epi16(sHi, aHi));
      const __m256i dv = _mm256_loadu_si256(at);
      if (add) {
        _mm256_storeu_si256(
            at, _mm256_or_si256(_mm256_adds_epu8(dv, _mm256_packus_epi16(pLo, pHi)), alphaBits));
        continue;
      }
      const __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
      const __m256i lo =
          _mm256_add_epi16(pLo, Div255(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo))));
      const __m256i hi =
          _mm256_add_epi16(pHi, Div255(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi))));
      _mm256_storeu_si256(at, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBits));
    }
    const auto texel = [&](int i) { return s + (sameWidth ? i * 4 : columns[i]); };
    // Fewer than eight pixels are left, so this runs at most once: a width of 15 goes as 8, 4 and
    // 3.
    for (; x + 4 <= width; x += 4) {
      const __m128i sv = sameWidth ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4))
                                   : _mm_setr_epi32(static_cast<int>(Load(texel(x))),
                                                    static_cast<int>(Load(texel(x + 1))),
                                                    static_cast<int>(Load(texel(x + 2))),
                                                    static_cast<int>(Load(texel(x + 3))));
      auto* at = reinterpret_cast<__m128i*>(d + x * 4);
      _mm_storeu_si128(at, Stretch4<add, tinted>(sv, _mm_loadu_si128(at), tints4));
    }
    for (; x < width; ++x) {
      Store(d + x * 4, StretchPixel<add>(Load(texel(x)), Load(d + x * 4), tint));
    }
  }
}
#endif

// Has to be asked before any stepping: the steps divide by dstWidth and dstHeight, and sizes are
// cast to unsigned, where a negative one would turn huge.
bool NothingToDraw(const Stretch& stretch) {
  return stretch.srcWidth <= 0 || stretch.srcHeight <= 0 || stretch.dstWidth <= 0 ||
         stretch.dstHeight <= 0 || stretch.width <= 0 || stretch.height <= 0;
}

// Each drawn column's texel (a byte offset into its row), the same for every row: stepped in
// 16.16 fixed point from the middle of the first drawn column, as SDL steps them. Valid until the
// thread asks again.
const std::uint32_t* ColumnTexels(const Stretch& stretch) {
  // A table per thread lets threads stretch at the same time, and the vector keeps its memory
  // between calls.
  thread_local std::vector<std::uint32_t> columns;
  columns.resize(static_cast<std::size_t>(stretch.width));
  const std::uint32_t step = (static_cast<std::uint32_t>(stretch.srcWidth) << 16) /
                             static_cast<std::uint32_t>(stretch.dstWidth);
  // Three texels drawn six wide step by 32768 from 16384, giving texels 0, 0, 1, 1, 2, 2. Drawing
  // only from x = 3 starts at 114688 and gives 1, 2, 2, the second half of the same picture.
  std::uint32_t position = step / 2 + static_cast<std::uint32_t>(stretch.x) * step;
  for (std::uint32_t& column : columns) {
    column = (position >> 16) * 4u;
    position += step;
  }
  return columns.data();
}

// Settles mode, tint and equal widths once per call by choosing an instantiation, so the loops
// over pixels carry no run-time tests for them.
template <bool add>
void StretchAny(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                const Stretch& stretch, Tint tint) {
  if (NothingToDraw(stretch)) return;
  using RowsOf = void (*)(const std::uint8_t*, int, std::uint8_t*, int, const Stretch&, Tint,
                          const std::uint32_t*);
  const bool tinted = !tint.None();
  const bool sameWidth = stretch.srcWidth == stretch.dstWidth;
  RowsOf rows = sameWidth
                    ? (tinted ? StretchRows<add, true, true> : StretchRows<add, false, true>)
                    : (tinted ? StretchRows<add, true, false> : StretchRows<add, false, false>);
#if defined(PIXEL_ROWS_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && !fourWide) {
    rows = sameWidth
               ? (tinted ? StretchRowsAvx2<add, true, true> : StretchRowsAvx2<add, false, true>)
               : (tinted ? StretchRowsAvx2<add, true, false> : StretchRowsAvx2<add, false, false>);
  }
#endif
  if (sameWidth) {
    rows(src, srcPitch, dst, dstPitch, stretch, tint, nullptr);
    return;
  }
  rows(src, srcPitch, dst, dstPitch, stretch, tint, ColumnTexels(stretch));
}

#if defined(PIXEL_ROWS_AVX2)

// Blend's rows eight pixels at a time, the rest of a row four or one at a time (the same result).
PIXEL_ROWS_WIDE void BlendRowsAvx2(const std::uint8_t* src, int srcPitch, std::uint8_t* dst,
                                   int dstPitch, int width, int height) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x * 4));
      const __m256i alpha = _mm256_and_si256(sv, alphaBits);
      if (_mm256_testz_si256(alpha, alpha)) continue;  // all clear
      auto* at = reinterpret_cast<__m256i*>(d + x * 4);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
        _mm256_storeu_si256(at, sv);  // all opaque
        continue;
      }
      // Unpacked and packed within each half: the pixels stay in their order.
      const __m256i dv = _mm256_loadu_si256(at);
      const __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
      const __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
      const __m256i aLo = AlphaOf(sLo), aHi = AlphaOf(sHi);
      const __m256i lo = Div255(_mm256_add_epi16(
          _mm256_mullo_epi16(sLo, aLo), _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo))));
      const __m256i hi = Div255(_mm256_add_epi16(
          _mm256_mullo_epi16(sHi, aHi), _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi))));
      _mm256_storeu_si256(at, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBits));
    }
    for (; x + 4 <= width; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(d + x * 4);
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
      _mm_storeu_si128(at, Blend4(sv, _mm_loadu_si128(at)));
    }
    for (; x < width; ++x) Store(d + x * 4, BlendPixel(Load(s + x * 4), Load(d + x * 4)));
  }
}
#endif

}  // namespace

void Blend(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int width,
           int height) {
#if defined(PIXEL_ROWS_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && !fourWide) {
    BlendRowsAvx2(src, srcPitch, dst, dstPitch, width, height);
    return;
  }
#endif
#if defined(__SSE2__)
  const auto four = [](__m128i s, __m128i d) { return Blend4(s, d); };
#else
  const auto four = 0;
#endif
  Rows<true>(src, srcPitch, dst, dstPitch, width, height, four, BlendPixel);
}

void Add(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int width,
         int height) {
#if defined(__SSE2__)
  const auto four = [](__m128i s, __m128i d) { return Add4(s, d); };
#else
  const auto four = 0;
#endif
  // An opaque texel must still be added to the pixel, not put in its place, hence false.
  Rows<false>(src, srcPitch, dst, dstPitch, width, height, four, AddPixel);
}

// Overwrites each drawn pixel, clear texels included, without reading `dst`. The tinted alpha is
// kept and the colours are not premultiplied, so the result has the straight-alpha form that Blend
// reads.
void StretchCopy(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                 const Stretch& stretch, Tint tint) {
  if (NothingToDraw(stretch)) return;
  // The pointer holds through the loop, which asks for no other table. Unlike in StretchAny, the
  // table is made even when the widths are equal.
  const std::uint32_t* columns = ColumnTexels(stretch);
  const std::uint32_t stepY = (static_cast<std::uint32_t>(stretch.srcHeight) << 16) /
                              static_cast<std::uint32_t>(stretch.dstHeight);
  std::uint32_t positionY = stepY / 2 + static_cast<std::uint32_t>(stretch.y) * stepY;
  const bool tinted = !tint.None();
#if defined(__SSE2__)
  const __m128i tints =
      _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m128i zero = _mm_setzero_si128();
#endif
  const int width = stretch.width;
  for (int y = 0; y < stretch.height; ++y, positionY += stepY) {
    const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(positionY >> 16) * srcPitch;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    int x = 0;
    if (!tinted) {
      for (; x < width; ++x) Store(d + x * 4, Load(s + columns[static_cast<std::size_t>(x)]));
      continue;
    }
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
      const std::uint32_t* c = &columns[static_cast<std::size_t>(x)];
      const __m128i sv =
          _mm_setr_epi32(static_cast<int>(Load(s + c[0])), static_cast<int>(Load(s + c[1])),
                         static_cast<int>(Load(s + c[2])), static_cast<int>(Load(s + c[3])));
      const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), tints));
      const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), tints));
      // No alpha bits are set here: the fourth lane carries the tinted alpha, 200 under a tint
      // alpha of 128 becoming 100.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < width; ++x) {
      const std::uint32_t t = Load(s + columns[static_cast<std::size_t>(x)]);
      // Shifts bind tighter than |, so each channel returns to its own byte before they are
      // joined; Div255 yields at most 255 here and cannot spill over.
      Store(d + x * 4, Div255((t & 0xffu) * tint.b) | Div255(((t >> 8) & 0xffu) * tint.g) << 8 |
                           Div255(((t >> 16) & 0xffu) * tint.r) << 16 |
                           Div255((t >> 24) * tint.a) << 24);
    }
  }
}

// True when no texel would show, which includes a picture without rows or columns.
bool Clear(const std::uint8_t* src, int srcPitch, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    // The alphas of a row gathered in one word (the loop the compiler widens), a row at a time so
    // that a picture with texels to show stops early.
    std::uint32_t alphas = 0;
    for (int x = 0; x < width; ++x) {
      std::uint32_t texel = 0;
      std::memcpy(&texel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
      alphas |= texel;
    }
    // Only the top byte counts: 0x00ffffff is clear whatever its colour, while a single 0x01000000
    // in the row ends the search.
    if ((alphas >> 24) != 0u) return false;
  }
  return true;
}

// True holds Blend, StretchBlend and StretchAdd to at most four pixels in one mixing step; Add and
// StretchCopy have no AVX2 version to turn off.
void FourWide(bool on) {
#if defined(PIXEL_ROWS_AVX2)
  fourWide = on;
#else
  (void)on;
#endif
}

void StretchBlend(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                  const Stretch& stretch, Tint tint) {
  StretchAny<false>(src, srcPitch, dst, dstPitch, stretch, tint);
}

void StretchAdd(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                const Stretch& stretch, Tint tint) {
  StretchAny<true>(src, srcPitch, dst, dstPitch, stretch, tint);
}

}  // namespace pixel_rows
