#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The binary serialization format of the save files ([MS-NRBF], the .NET binary stream).
//
// The reader understands the streams a single-value save can hold: the stream header, one root
// object that is either a string (BinaryObjectString) or an array of one primitive type
// (ArraySinglePrimitive), and the end record. Anything else is refused with NrbfError naming the
// byte offset, so a damaged or foreign file is reported rather than guessed at.

class NrbfError : public std::runtime_error {
 public:
  NrbfError(std::size_t offset, const std::string& reason)
      : std::runtime_error("at byte " + std::to_string(offset) + ": " + reason), offset_(offset) {}
  [[nodiscard]] std::size_t Offset() const { return offset_; }

 private:
  std::size_t offset_;
};

enum class NrbfPrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// An array of one primitive type. `type` tells which vector `elements` holds: Char as code
// points, Decimal as its decimal text, TimeSpan as 100-ns ticks (int64), DateTime as its raw
// 64 bits (ticks and kind).
struct NrbfPrimitiveArray {
  using Elements =
      std::variant<std::vector<bool>, std::vector<std::uint8_t>, std::vector<char32_t>,
                   std::vector<std::string>, std::vector<double>, std::vector<std::int16_t>,
                   std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<std::int8_t>,
                   std::vector<float>, std::vector<std::uint16_t>, std::vector<std::uint32_t>,
                   std::vector<std::uint64_t>>;

  NrbfPrimitiveType type = NrbfPrimitiveType::Int32;
  Elements elements;
};

// The single root object of a stream.
using NrbfRoot = std::variant<std::string, NrbfPrimitiveArray>;

class NrbfStream {
 public:
  // Throws NrbfError when the bytes are not a complete stream of the supported records.
  [[nodiscard]] static NrbfRoot Read(std::span<const std::uint8_t> bytes);

  // A stream whose root is the given text (UTF-8).
  [[nodiscard]] static std::vector<std::uint8_t> WriteString(std::string_view text);
  // A stream whose root is the given array of 32-bit integers.
  [[nodiscard]] static std::vector<std::uint8_t> WriteInt32Array(
      std::span<const std::int32_t> values);
};
