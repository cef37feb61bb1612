/*
 * Finds the pixel size that SVG or PNG bytes declare without decoding the picture. Read sends the
 * bytes to ReadSvg or ReadPng as its flag says; both return either a refusal text, with the size
 * left at 0 x 0, or an empty refusal and a size from 1 to 4096 a side. For SVG, Attribute cuts a
 * value out of the root tag and Length turns it into pixels. No state is kept between calls.
 */
#include "assets/ImageHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// One side as a message shows it; any double, including infinity and NaN, which a cast to an
// integer could not take.
std::string Side(double v) {
  if (std::isnan(v)) return "?";
  if (std::isinf(v)) return v > 0 ? "infinite" : "-infinite";
  char text[32];
  // The clamp bounds the text: at most 16 digits, a sign and the terminator, which fit in 32
  // bytes.
  std::snprintf(text, sizeof text, "%.0f", std::clamp(v, -1e15, 1e15));
  return text;
}

std::string Pixels(double w, double h) {
  return Side(w) + " x " + Side(h);
}

// The value of `name="..."` (or '...') inside a tag; none when it is not there.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  // Tries each occurrence of the name in turn, since it may also be the tail of a longer one: in
  // `stroke-width="2" width="64"` the first "width" follows a '-' and is skipped, and the second
  // yields 64.
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: preceded by a space, followed by "=" and a quote.
    if (at == 0 ||
        (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t' && tag[at - 1] != '\r')) {
      continue;
    }
    std::size_t i = at + name.size();
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i];
    const std::size_t end = tag.find(quote, i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A length in pixels at 96 per inch, as the SVG rasteriser reads it; none for a percentage or
// anything it cannot read.
std::optional<double> Length(std::string_view text) {
  // strtod needs a terminated string, and a view into the tag has no terminator.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  std::string_view unit(end);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
  // Zero marks an unknown unit, so "100%" and "2em" give none, while "10mm" gives 10 * 96 / 25.4,
  // about 37.8.
  double factor = 0.0;
  if (unit.empty() || unit == "px") factor = 1.0;
  if (unit == "pt") factor = 96.0 / 72.0;
  if (unit == "pc") factor = 16.0;
  if (unit == "mm") factor = 96.0 / 25.4;
  if (unit == "cm") factor = 96.0 / 2.54;
  if (unit == "in") factor = 96.0;
  if (factor == 0.0) return std::nullopt;
  return value * factor;
}

ImageHeader::Declared ReadSvg(std::string_view text) {
  const std::size_t open = text.find("<svg");
  // A missing "<svg" carries npos into `close`, so one test covers both failures.
  const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
  if (close == std::string_view::npos) return {"not an SVG image (no <svg ...> element)"};
  const std::string_view tag = text.substr(open, close - open);

  std::optional<double> width, height;
  if (auto w = Attribute(tag, "width")) width = Length(*w);
  if (auto h = Attribute(tag, "height")) height = Length(*h);
  if (!width || !height) {
    // The rasteriser falls back on the view box.
    if (auto box = Attribute(tag, "viewBox")) {
      const std::string numbers(*box);
      const char* p = numbers.c_str();
      double v[4] = {0, 0, 0, 0};
      int read = 0;
      for (; read < 4; ++read) {
        char* end = nullptr;
        v[read] = std::strtod(p, &end);
        if (end == p) break;
        p = end;
        while (*p == ',' || *p == ' ') ++p;
      }
      // Fills just the side that is missing: width="200" with viewBox="0 0 50 80" gives 200 x 80.
      // Fewer than four numbers leave both sides as they were.
      if (read == 4) {
        if (!width) width = v[2];
        if (!height) height = v[3];
      }
    }
  }
  if (!width || !height) {
    return {"an SVG image must give its size (width and height, or a viewBox) on <svg>"};
  }
  // Must come before the casts below, because converting NaN or an out-of-range double to int is
  // undefined.
  if (!(std::isfinite(*width) && std::isfinite(*height) && *width > 0.0 && *height > 0.0 &&
        *width <= ImageHeader::kLargestSide && *height <= ImageHeader::kLargestSide)) {
    return {"it declares " + Pixels(*width, *height) + " pixels (at most 4096 a side)"};
  }
  // Rounding up keeps a fraction of a pixel from becoming 0, and cannot pass the limit, itself a
  // whole number.
  return {"", static_cast<int>(std::ceil(*width)), static_cast<int>(std::ceil(*height))};
}

// The caller must ensure that `at + 4` bytes exist. Widening before the shift keeps a high byte of
// 0x80 or more out of the sign bit of an int.
std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}

ImageHeader::Declared ReadPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, the IHDR chunk's length and type, then width and height.
  if (bytes.size() < 24) return {"not a PNG image (too short)"};
  for (std::size_t i = 0; i < 8; ++i) {
    if (bytes[i] != kSignature[i]) return {"not a PNG image"};
  }
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
    return {"not a PNG image (no header chunk)"};
  }
  // A double holds every 32-bit value exactly, so the comparison loses nothing.
  const double width = BigEndian32(bytes, 16);
  const double height = BigEndian32(bytes, 20);
  if (width == 0.0 || height == 0.0 || width > ImageHeader::kLargestSide ||
      height > ImageHeader::kLargestSide) {
    return {"it declares " + Pixels(width, height) + " pixels (at most 4096 a side)"};
  }
  return {"", static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

ImageHeader::Declared ImageHeader::Read(std::span<const std::uint8_t> bytes, bool svg) {
  if (svg) {
    return ReadSvg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return ReadPng(bytes);
}
