#include "assets/JsonText.h"

#include <cmath>
#include <cstdlib>

namespace JsonText {

namespace {

using nlohmann::json;

bool StartsNumber(char c) {
  return c == '-' || (c >= '0' && c <= '9');
}

bool InNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text before the JSON library sees it: nesting depth, and numbers that no
// double can hold (the library would throw them from deep inside its parser without a place).
void CheckLimits(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) {
        throw Error(LineAndColumn(text, i),
                    "nested deeper than " + std::to_string(kMaxDepth) + " levels");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (StartsNumber(c)) {
      std::size_t end = i;
      while (end < text.size() && InNumber(text[end])) ++end;
      const std::string token(text.substr(i, end - i));
      const double value = std::strtod(token.c_str(), nullptr);
      if (std::isinf(value)) {
        std::string shown = token.size() > 24 ? token.substr(0, 21) + "..." : token;
        throw Error(LineAndColumn(text, i), "the number " + shown + " is too large");
      }
      i = end - 1;
    }
  }
}

// Appends `value` to `out` until `out` is longer than `limit`; deeper parts are visited only
// while there is room, so the recursion is at most `limit` calls deep.
void Render(const json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  switch (value.type()) {
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const json& element : value) {
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        Render(element, out, limit);
      }
      out += ']';
      return;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& item : value.items()) {
        if (out.size() > limit) return;
        if (!first) out += ',';
        first = false;
        Render(json(item.key()), out, limit);
        out += ':';
        Render(item.value(), out, limit);
      }
      out += '}';
      return;
    }
    case json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      // The part that can be shown, so that a megabyte of text is not escaped for 40 letters.
      const json part = text.size() > limit ? json(text.substr(0, limit + 1)) : value;
      out += part.dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
    default:
      out += value.dump(-1, ' ', false, json::error_handler_t::replace);
      return;
  }
}

}  // namespace

std::string LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

json Parse(std::string_view text) {
  CheckLimits(text);
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw Error(LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), "not valid JSON");
  } catch (const json::exception& e) {
    // Anything else the library refuses (it names no place for these).
    throw Error(LineAndColumn(text, 0), std::string("not usable JSON (") + e.what() + ")");
  }
}

std::string Shown(const json& value, std::size_t limit) {
  std::string text;
  Render(value, text, limit);
  if (text.size() > limit) text = text.substr(0, limit >= 3 ? limit - 3 : 0) + "...";
  return text;
}

}  // namespace JsonText
