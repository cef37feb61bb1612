#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

// Reading the game's JSON files (levels, the scene list, data sheets) safely: whatever the text
// holds, the result is a value or a JsonText::Error, never an abort or a stack overflow.
namespace JsonText {

// Deeper nesting than this is refused before the text is parsed. The game's files need four or
// five levels; showing or walking a value of tens of thousands would exhaust the stack.
inline constexpr int kMaxDepth = 64;

// Why a text is not a JSON value the game accepts, and where ("line 3, column 14").
class Error : public std::runtime_error {
 public:
  Error(std::string place, std::string reason)
      : std::runtime_error(place + ": " + reason),
        place_(std::move(place)),
        reason_(std::move(reason)) {}

  [[nodiscard]] const std::string& Place() const { return place_; }
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  std::string place_;
  std::string reason_;
};

// Parses a whole text. Bad syntax, nesting deeper than kMaxDepth and numbers too large for a
// double (1e400) all become an Error naming the line and column.
nlohmann::json Parse(std::string_view text);

// At most `limit` characters of a value as JSON text, for messages: a longer rendering is cut to
// `limit - 3` characters and "...". Only as much of the value is visited as the text can show, so
// a huge or deeply nested value costs no more than a small one.
std::string Shown(const nlohmann::json& value, std::size_t limit = 40);

// "line 3, column 14" of a byte offset into `text`.
std::string LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace JsonText
