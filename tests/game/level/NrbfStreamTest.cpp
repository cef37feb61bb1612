/*
 * Checks the reader and writer of single-value .NET binary streams: a 17-byte header, one string
 * or primitive array, and an end byte. The small helpers glue streams together byte by byte, so
 * the reader is tested against hand-made input and not only against its own writer. Read gives
 * back a string or an array, and throws NrbfError with a byte offset for anything else.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/NrbfStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Lowest byte first. The cast to unsigned makes the shifts well defined for negative values: -1
// becomes FF FF FF FF.
Bytes Int32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}

// One record byte and four integers make 17 bytes: the root's id 1, the header id -1, and version
// 1.0.
const Bytes kHeader = Bytes{0} + Int32(1) + Int32(-1) + Int32(1) + Int32(0);
const Bytes kEnd = {11};

// Writes the given length without comparing it to the elements, so that tests can make streams
// that lie. The elements begin at byte 17 + 1 + 4 + 4 + 1 = 27.
Bytes ArrayOf(std::uint8_t type, std::int32_t length, const Bytes& elements) {
  return kHeader + Bytes{15} + Int32(1) + Int32(length) + Bytes{type} + elements + kEnd;
}

TEST(NrbfStreamTest, StringsRoundTripWithOneAndMultiByteLengths) {
  for (const std::string& text : {std::string(), std::string("150"), std::string(127, '7'),
                                  std::string(128, '8'), std::string(20000, '9')}) {
    const Bytes bytes = NrbfStream::WriteString(text);
    // Each length byte carries seven bits, so one byte reaches 127 and two reach 16383; 20000
    // needs three.
    const std::size_t lengthBytes = text.size() < 128 ? 1 : text.size() < 16384 ? 2 : 3;
    EXPECT_EQ(bytes.size(), 17 + 1 + 4 + lengthBytes + text.size() + 1) << text.size();
    EXPECT_EQ(std::get<std::string>(NrbfStream::Read(bytes)), text);
  }
  // 128 is written as 80 01.
  const Bytes bytes = NrbfStream::WriteString(std::string(128, 'x'));
  // The length starts at 17 + 1 + 4 = 22. The low seven bits of 128 are 0, plus the flag 0x80 for
  // "more follows"; then comes 1.
  EXPECT_EQ(bytes[22], 0x80);
  EXPECT_EQ(bytes[23], 0x01);
}

TEST(NrbfStreamTest, ReadsArraysOfEveryPrimitiveType) {
  struct Case {
    std::uint8_t type;
    std::int32_t length;
    Bytes elements;
    NrbfPrimitiveArray::Elements expected;
  };
  const std::vector<Case> cases = {
      {1, 3, {1, 0, 1}, std::vector<bool>{true, false, true}},
      {2, 2, {0xFF, 0x00}, std::vector<std::uint8_t>{255, 0}},
      // 'a', 'é' (2 bytes), '€' (3 bytes), '😀' (4 bytes).
      {3,
       4,
       {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
       std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}},
      {5, 2, {3, '1', '.', '5', 1, '0'}, std::vector<std::string>{"1.5", "0"}},
      {6, 1, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, std::vector<double>{1.5}},
      {7, 2, {0xFF, 0xFF, 0x02, 0x00}, std::vector<std::int16_t>{-1, 2}},
      {8, 2, Int32(-5) + Int32(2147483647), std::vector<std::int32_t>{-5, 2147483647}},
      {9, 1, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::vector<std::int64_t>{-2}},
      {10, 2, {0x80, 0x7F}, std::vector<std::int8_t>{-128, 127}},
      {11, 1, {0, 0, 0xC0, 0xBF}, std::vector<float>{-1.5f}},
      {12, 1, {10, 0, 0, 0, 0, 0, 0, 0}, std::vector<std::int64_t>{10}},
      {13, 1, {1, 0, 0, 0, 0, 0, 0, 0x40}, std::vector<std::uint64_t>{0x4000000000000001}},
      {14, 1, {0xFF, 0xFF}, std::vector<std::uint16_t>{65535}},
      {15, 1, {0xFF, 0xFF, 0xFF, 0xFF}, std::vector<std::uint32_t>{4294967295u}},
      {16,
       1,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       std::vector<std::uint64_t>{18446744073709551615u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.type});
    const NrbfRoot root = NrbfStream::Read(ArrayOf(c.type, c.length, c.elements));
    const auto& array = std::get<NrbfPrimitiveArray>(root);
    EXPECT_EQ(static_cast<int>(array.type), c.type);
    EXPECT_EQ(array.elements, c.expected);
    // One byte short of the elements is a damaged stream, never a shorter array.
    Bytes cut = c.elements;
    // ArrayOf still appends the end byte, which the reader might take for the lost last byte of
    // the elements. It must then fail on the value or for want of an end record.
    cut.pop_back();
    EXPECT_THROW((void)NrbfStream::Read(ArrayOf(c.type, c.length, cut)), NrbfError);
  }
}

TEST(NrbfStreamTest, RefusesWhatASingleValueStreamCannotHold) {
  // Proven readable first, so that the refusals below come from the one thing each case changes.
  const Bytes validString = kHeader + Bytes{6} + Int32(1) + Bytes{1, '5'} + kEnd;
  ASSERT_EQ(std::get<std::string>(NrbfStream::Read(validString)), "5");

  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each case must end in NrbfError itself. For the huge array that means the claimed 2147483647
  // elements have to be refused by the reader; a std::bad_alloc from reserving room for them would
  // fail the case. FF FF FF FF 0F encodes 2^32 - 1, more than a signed 32-bit length can hold.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"no header", Bytes{6} + Int32(1) + Bytes{1, '5'} + kEnd},
      {"version 2.0", Bytes{0} + Int32(1) + Int32(-1) + Int32(2) + Int32(0) + Bytes{6} + Int32(1) +
                          Bytes{1, '5'} + kEnd},
      {"header only", kHeader},
      {"class record", kHeader + Bytes{5} + Int32(1) + kEnd},
      {"library record", kHeader + Bytes{12} + Int32(2) + Bytes{1, 'x'} + kEnd},
      {"object array", kHeader + Bytes{16} + Int32(1) + Int32(0) + kEnd},
      {"end record first", kHeader + kEnd},
      {"array of strings", ArrayOf(18, 0, {})},
      {"array of nulls", ArrayOf(17, 0, {})},
      {"array of type 4", ArrayOf(4, 0, {})},
      {"negative array length", ArrayOf(8, -1, {})},
      {"huge array length", ArrayOf(8, 0x7FFFFFFF, Int32(1))},
      {"root is not object 1", kHeader + Bytes{6} + Int32(2) + Bytes{1, '5'} + kEnd},
      {"string longer than the stream", kHeader + Bytes{6} + Int32(1) + Bytes{9, '5'} + kEnd},
      {"six-byte length",
       kHeader + Bytes{6} + Int32(1) + Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
      {"length above 2^31", kHeader + Bytes{6} + Int32(1) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"missing end record", kHeader + Bytes{6} + Int32(1) + Bytes{1, '5'}},
      {"wrong end record", kHeader + Bytes{6} + Int32(1) + Bytes{1, '5', 12}},
      {"bytes after the end", validString + Bytes{0}},
      {"broken UTF-8 char", ArrayOf(3, 1, {0xC3, 0x41})},
  };
  for (const Case& c : cases) {
    EXPECT_THROW((void)NrbfStream::Read(c.bytes), NrbfError) << c.what;
  }
  // Every cut of a valid stream is refused.
  for (std::size_t size = 0; size < validString.size(); ++size) {
    const Bytes cut(validString.begin(), validString.begin() + static_cast<long>(size));
    EXPECT_THROW((void)NrbfStream::Read(cut), NrbfError) << size;
  }
}

TEST(NrbfStreamTest, ErrorsSayWhere) {
  try {
    (void)NrbfStream::Read(kHeader + Bytes{16} + Int32(1));
    FAIL();
  } catch (const NrbfError& error) {
    // The header fills bytes 0 to 16, so the offending record type is at 17, and the offset points
    // at it rather than past it.
    EXPECT_EQ(error.Offset(), 17u);
    EXPECT_STREQ(error.what(), "at byte 17: unsupported record type 16");
  }
}

}  // namespace
