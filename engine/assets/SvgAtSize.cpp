/*
 * Rewrites the root start tag of an SVG as plain text, without an XML parser, so that the drawing
 * fills the requested pixel size. SvgAtSize finds the tag, ReadAttributes splits it into names and
 * values, and a new tag is built from them, while the text on either side is copied unchanged. A
 * tag that cannot be read gives nullopt, not a half-changed document.
 */
#include "assets/SvgAtSize.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {
struct Attribute {
  std::string name;
  std::string value;
};

// The attributes of a start tag's inside ("svg xmlns=... width=..."), in order; false when they
// cannot be read.
bool ReadAttributes(std::string_view inside, std::vector<Attribute>& out) {
  std::size_t i = 0;
  const auto skipSpace = [&] {
    while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
  };
  while (true) {
    skipSpace();
    if (i >= inside.size()) return true;
    const std::size_t nameStart = i;
    while (i < inside.size() && inside[i] != '=' &&
           !std::isspace(static_cast<unsigned char>(inside[i])))
      ++i;
    Attribute a{std::string(inside.substr(nameStart, i - nameStart)), {}};
    skipSpace();
    if (i >= inside.size() || inside[i] != '=') return false;
    ++i;
    skipSpace();
    if (i >= inside.size() || (inside[i] != '"' && inside[i] != '\'')) return false;
    const char quote = inside[i++];
    const std::size_t end = inside.find(quote, i);
    if (end == std::string_view::npos) return false;
    a.value = std::string(inside.substr(i, end - i));
    i = end + 1;
    out.push_back(std::move(a));
  }
}

// A length attribute's number ("64", "64px"); 0 when it is not one.
double Length(const std::string& value) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // strtod stops at the first character it cannot use, so "64px" gives 64. "auto" leaves `end` at
  // the start and "-5" is not positive, so both give 0.
  return end != value.c_str() && v > 0.0 ? v : 0.0;
}
}  // namespace

std::optional<std::string> SvgAtSize(std::string_view svg, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // The root element: the first "<svg" followed by a space or the tag's end.
  std::size_t start = 0;
  while (true) {
    start = svg.find("<svg", start);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t after = start + 4;
    if (after < svg.size() &&
        (std::isspace(static_cast<unsigned char>(svg[after])) || svg[after] == '>'))
      break;
    // A longer name such as "<svg:svg" only shares the prefix, so the search goes on behind it.
    start = after;
  }
  // A '>' inside a quoted value would end the tag here too; its quote is then left open,
  // ReadAttributes fails and the result is nullopt.
  const std::size_t close = svg.find('>', start);
  if (close == std::string_view::npos) return std::nullopt;
  std::size_t insideEnd = close;
  if (insideEnd > start && svg[insideEnd - 1] == '/') --insideEnd;  // <svg ... />
  std::vector<Attribute> attributes;
  if (!ReadAttributes(svg.substr(start + 4, insideEnd - start - 4), attributes)) {
    return std::nullopt;
  }

  double ownWidth = 0.0, ownHeight = 0.0;
  bool hasViewBox = false;
  std::string tag = "<svg";
  // The old size and aspect ratio are left out of the new tag because their replacements are added
  // below, and XML forbids the same attribute twice.
  for (const Attribute& a : attributes) {
    if (a.name == "width") {
      ownWidth = Length(a.value);
    } else if (a.name == "height") {
      ownHeight = Length(a.value);
    } else if (a.name != "preserveAspectRatio") {
      hasViewBox = hasViewBox || a.name == "viewBox";
      tag += " " + a.name + "=\"" + a.value + "\"";
    }
  }
  // Without a view box a new size would change the canvas but not scale the drawing. width="64px"
  // height="32" becomes the box 0 0 64.000000 32.000000.
  if (!hasViewBox) {
    if (ownWidth <= 0.0 || ownHeight <= 0.0) return std::nullopt;
    tag += " viewBox=\"0 0 " + std::to_string(ownWidth) + " " + std::to_string(ownHeight) + "\"";
  }
  // With "none" each axis scales by itself: a 64 x 32 box drawn at 128 x 128 grows 2 times across
  // and 4 times down.
  tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" preserveAspectRatio=\"none\"";
  // What is left of the tag is ">" or "/>", so a self-closed root stays self-closed.
  tag += svg.substr(insideEnd, close + 1 - insideEnd);
  return std::string(svg.substr(0, start)) + tag + std::string(svg.substr(close + 1));
}
