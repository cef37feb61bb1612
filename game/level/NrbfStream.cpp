/*
 * Decodes and encodes byte streams that hold one root value, a string or an array of one primitive
 * type. Read walks the bytes front to back through a Reader, whose offset advances with each
 * field, and checks header, root record and end record in that order; the first mismatch throws
 * NrbfError with a byte offset. WriteString and WriteInt32Array build the same layout by appending
 * to a vector, starting with the shared header. Both directions use the same record and version
 * constants, so a change to one of them affects reading and writing together.
 */
#include "level/NrbfStream.h"

#include <bit>
#include <type_traits>

namespace {

// Unscoped on purpose of use: the values compare with bytes read and append to the output without
// a cast.
enum RecordType : std::uint8_t {
  kSerializedStreamHeader = 0,
  kBinaryObjectString = 6,
  kMessageEnd = 11,
  kArraySinglePrimitive = 15,
};

// The writers put this id in the header and again in the root record, because Read refuses a
// stream where the two differ.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// A forward-only cursor over bytes it does not own, so the buffer must outlive it. Every read goes
// through Take, which keeps offset_ from passing the end; Remaining relies on that, as its
// unsigned subtraction would otherwise wrap.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t Offset() const { return offset_; }
  [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - offset_; }

  // Checks before moving, so a failed read leaves the offset at the start of the field and the
  // error names that place. The `what` text completes the message.
  std::span<const std::uint8_t> Take(std::size_t count, const char* what) {
    if (count > Remaining()) {
      throw NrbfError(offset_, std::string("the stream ends inside ") + what);
    }
    const auto part = bytes_.subspan(offset_, count);
    offset_ += count;
    return part;
  }

  std::uint8_t Byte(const char* what) { return Take(1, what)[0]; }

  // Assembles the value byte by byte, so the result does not depend on the machine's own byte
  // order. The bytes FE FF read as Int16 give 0xFFFE, which becomes -2.
  template <class T>
  T LittleEndian(const char* what) {
    const auto part = Take(sizeof(T), what);
    std::uint64_t bits = 0;
    // Each byte is widened to 64 bits before shifting; in a plain int, the shifts of 32 and more
    // that eight-byte types need would be undefined.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t{part[i]} << (8 * i);
    if constexpr (std::is_same_v<T, float>) {
      return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
      return std::bit_cast<double>(bits);
    } else {
      return static_cast<T>(bits);  // wraps into the signed range, as C++20 defines
    }
  }

  // The 7-bit variable-length count in front of every string: at most five bytes, at most
  // 2^31 - 1.
  std::uint32_t Length(const char* what) {
    const std::size_t start = offset_;
    std::uint32_t value = 0;
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // AC 02 gives 0x2C, then 2 << 7 is added: 44 + 256 = 300.
    for (int i = 0; i < 5; ++i) {
      const std::uint8_t b = Byte(what);
      // The fifth byte supplies bits 28 to 30 only. Anything above 0x07 would set bit 31 or
      // higher, or ask for a sixth byte, so the fifth pass either throws here or returns below.
      if (i == 4 && b > 0x07) throw NrbfError(start, std::string("invalid length of ") + what);
      value |= std::uint32_t{b & 0x7Fu} << (7 * i);
      if ((b & 0x80u) == 0) return value;
    }
    throw NrbfError(start, std::string("invalid length of ") + what);
  }

  std::string LengthPrefixedString(const char* what) {
    const std::uint32_t length = Length(what);
    // Take compares the length with the bytes left before the string is built, so a garbled length
    // fails without a large allocation.
    const auto chars = Take(length, what);
    return std::string(chars.begin(), chars.end());
  }

  // One UTF-8 encoded character.
  char32_t Utf8Char() {
    const std::size_t start = offset_;
    const std::uint8_t lead = Byte("a character");
    // The lead byte's high bits tell how many continuation bytes follow, and its remaining low
    // bits start the value.
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      return lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      value = lead & 0x07u;
    } else {
      throw NrbfError(start, "invalid UTF-8 character");
    }
    // Every continuation byte must look like 10xxxxxx and adds six bits. E2 82 AC starts with 2,
    // becomes 130, then 8364, which is U+20AC. Errors point at the lead byte, not at the byte that
    // failed.
    for (int i = 0; i < extra; ++i) {
      const std::uint8_t b = Byte("a character");
      if ((b & 0xC0) != 0x80) throw NrbfError(start, "invalid UTF-8 character");
      value = (value << 6) | (b & 0x3Fu);
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

template <class T>
std::vector<T> FixedSizeElements(Reader& in, std::int32_t length) {
  // Runs before the reserve, so a false length cannot claim memory. Dividing the remaining bytes
  // avoids a product that could overflow: with 40 bytes left, at most 10 Int32 elements pass. The
  // length must not be negative here; Read rejects that first.
  if (static_cast<std::size_t>(length) > in.Remaining() / sizeof(T)) {
    throw NrbfError(in.Offset(), "the stream ends inside the array elements");
  }
  std::vector<T> elements;
  elements.reserve(static_cast<std::size_t>(length));
  for (std::int32_t i = 0; i < length; ++i) elements.push_back(in.LittleEndian<T>("an element"));
  return elements;
}

// Elements of varying size take at least one byte each, which bounds what a garbled length can
// make us allocate.
void RequireAtLeastOneBytePer(const Reader& in, std::int32_t length) {
  if (static_cast<std::size_t>(length) > in.Remaining()) {
    throw NrbfError(in.Offset(), "the stream ends inside the array elements");
  }
}

// Reads the type byte and then `length` elements. Each case must fill the vector that belongs to
// its type, since callers pick the variant's alternative by looking at `type`.
NrbfPrimitiveArray ReadPrimitiveArray(Reader& in, std::int32_t length) {
  const std::size_t typeOffset = in.Offset();
  const std::uint8_t type = in.Byte("the array's element type");
  NrbfPrimitiveArray array;
  // The enum has a fixed underlying type, so any byte may be cast to it; values without a case
  // reach the default branch and are refused.
  array.type = static_cast<NrbfPrimitiveType>(type);
  switch (array.type) {
    case NrbfPrimitiveType::Boolean: {
      RequireAtLeastOneBytePer(in, length);
      std::vector<bool> values;
      for (std::int32_t i = 0; i < length; ++i) values.push_back(in.Byte("an element") != 0);
      array.elements = std::move(values);
      break;
    }
    case NrbfPrimitiveType::Byte:
      array.elements = FixedSizeElements<std::uint8_t>(in, length);
      break;
    case NrbfPrimitiveType::Char: {
      RequireAtLeastOneBytePer(in, length);
      std::vector<char32_t> values;
      for (std::int32_t i = 0; i < length; ++i) values.push_back(in.Utf8Char());
      array.elements = std::move(values);
      break;
    }
    // Decimals stay text, each with its own length prefix, so no precision is lost in a
    // conversion.
    case NrbfPrimitiveType::Decimal: {
      RequireAtLeastOneBytePer(in, length);
      std::vector<std::string> values;
      for (std::int32_t i = 0; i < length; ++i) {
        values.push_back(in.LengthPrefixedString("a decimal element"));
      }
      array.elements = std::move(values);
      break;
    }
    case NrbfPrimitiveType::Double:
      array.elements = FixedSizeElements<double>(in, length);
      break;
    case NrbfPrimitiveType::Int16:
      array.elements = FixedSizeElements<std::int16_t>(in, length);
      break;
    case NrbfPrimitiveType::Int32:
      array.elements = FixedSizeElements<std::int32_t>(in, length);
      break;
    // Both types share the int64 vector, so only `type` tells a time span from a plain integer.
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::TimeSpan:
      array.elements = FixedSizeElements<std::int64_t>(in, length);
      break;
    case NrbfPrimitiveType::SByte:
      array.elements = FixedSizeElements<std::int8_t>(in, length);
      break;
    case NrbfPrimitiveType::Single:
      array.elements = FixedSizeElements<float>(in, length);
      break;
    case NrbfPrimitiveType::UInt16:
      array.elements = FixedSizeElements<std::uint16_t>(in, length);
      break;
    case NrbfPrimitiveType::UInt32:
      array.elements = FixedSizeElements<std::uint32_t>(in, length);
      break;
    // Read unsigned, which keeps all 64 bits of a date as they are in the stream.
    case NrbfPrimitiveType::DateTime:
    case NrbfPrimitiveType::UInt64:
      array.elements = FixedSizeElements<std::uint64_t>(in, length);
      break;
    default:
      throw NrbfError(typeOffset, "unsupported array element type " + std::to_string(int{type}));
  }
  return array;
}

// Converted to unsigned first, so shifting a negative value brings in no sign bits: -1 is appended
// as FF FF FF FF.
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Appends 17 bytes: the record type and four 32-bit integers, in the order in which Read consumes
// them.
void AppendHeader(std::vector<std::uint8_t>& out) {
  out.push_back(kSerializedStreamHeader);
  AppendInt32(out, kRootId);
  AppendInt32(out, kHeaderId);
  AppendInt32(out, kMajorVersion);
  AppendInt32(out, kMinorVersion);
}

}  // namespace

NrbfRoot NrbfStream::Read(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  if (in.Byte("the stream header") != kSerializedStreamHeader) {
    throw NrbfError(0, "not a serialization stream (missing stream header)");
  }
  // Kept until the root record has been read, where its object id has to match.
  const std::int32_t rootId = in.LittleEndian<std::int32_t>("the stream header");
  (void)in.LittleEndian<std::int32_t>("the stream header");  // HeaderId: unused by readers
  const std::size_t versionOffset = in.Offset();
  const auto major = in.LittleEndian<std::int32_t>("the stream header");
  const auto minor = in.LittleEndian<std::int32_t>("the stream header");
  if (major != kMajorVersion || minor != kMinorVersion) {
    throw NrbfError(versionOffset, "unsupported stream version " + std::to_string(major) + "." +
                                       std::to_string(minor));
  }

  const std::size_t recordOffset = in.Offset();
  const std::uint8_t recordType = in.Byte("the root record");
  NrbfRoot root;
  std::int32_t objectId = 0;
  if (recordType == kBinaryObjectString) {
    objectId = in.LittleEndian<std::int32_t>("the root record");
    root = in.LengthPrefixedString("the root string");
  } else if (recordType == kArraySinglePrimitive) {
    objectId = in.LittleEndian<std::int32_t>("the root record");
    const std::size_t lengthOffset = in.Offset();
    const auto length = in.LittleEndian<std::int32_t>("the array length");
    if (length < 0) throw NrbfError(lengthOffset, "negative array length");
    root = ReadPrimitiveArray(in, length);
  } else {
    throw NrbfError(recordOffset, "unsupported record type " + std::to_string(int{recordType}));
  }
  // Compared after the whole record is decoded, so damage inside the record is reported first; the
  // offset given is still the record's start.
  if (objectId != rootId) {
    throw NrbfError(recordOffset, "the root object " + std::to_string(objectId) +
                                      " is not the stream's root " + std::to_string(rootId));
  }

  const std::size_t endOffset = in.Offset();
  if (in.Byte("the end record") != kMessageEnd) {
    throw NrbfError(endOffset, "expected the end record after the root object");
  }
  // The end record has to be the last byte, so a valid stream with leftovers behind it is refused
  // too.
  if (in.Remaining() != 0) throw NrbfError(in.Offset(), "unexpected bytes after the end record");
  return root;
}

std::vector<std::uint8_t> NrbfStream::WriteString(std::string_view text) {
  std::vector<std::uint8_t> out;
  // Exact for texts under 128 bytes: 17 header, 1 record type, 4 id, 1 length and 1 end byte.
  // Longer texts need more length bytes.
  out.reserve(24 + text.size());
  AppendHeader(out);
  out.push_back(kBinaryObjectString);
  AppendInt32(out, kRootId);
  auto length = static_cast<std::uint32_t>(text.size());
  // Mirrors Reader::Length. A length of 200 is written as C8 01. The test comes last so that an
  // empty text still gets its single zero length byte.
  do {
    std::uint8_t b = length & 0x7Fu;
    length >>= 7;
    if (length != 0) b |= 0x80u;
    out.push_back(b);
  } while (length != 0);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(kMessageEnd);
  return out;
}

std::vector<std::uint8_t> NrbfStream::WriteInt32Array(std::span<const std::int32_t> values) {
  std::vector<std::uint8_t> out;
  // Exactly the stream's size: 17 header, 1 record type, 4 id, 4 length, 1 element type and 1 end
  // byte, plus four per value.
  out.reserve(28 + 4 * values.size());
  AppendHeader(out);
  out.push_back(kArraySinglePrimitive);
  AppendInt32(out, kRootId);
  AppendInt32(out, static_cast<std::int32_t>(values.size()));
  out.push_back(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
  for (std::int32_t v : values) AppendInt32(out, v);
  out.push_back(kMessageEnd);
  return out;
}
