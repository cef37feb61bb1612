#include "level/SaveSystem.h"

#include <charconv>
#include <string>
#include <string_view>

#include "level/NrbfStream.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace SaveLoadSystem {

namespace {

constexpr const char* kCoinFile = "/CC";
constexpr const char* kLevelFile = "/LL";
constexpr const char* kHeartFile = "/HH";
constexpr const char* kToolFile = "/TT";

std::string PathOf(const char* file) {
  try {
    return DataFolder::Path() + file;
  } catch (const FileError& error) {
    throw SaveFileError(file, std::string("no data folder: ") + error.what());
  }
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    AtomicFile::Write(path, bytes);
  } catch (const FileError& error) {
    throw SaveFileError(path, error.Reason());
  }
}

// No value when the file does not exist.
std::optional<NrbfRoot> ReadFile(const std::string& path) {
  if (!AtomicFile::Exists(path)) return std::nullopt;
  try {
    return NrbfStream::Read(AtomicFile::Read(path));
  } catch (const FileError& error) {
    throw SaveFileError(path, error.Reason());
  } catch (const NrbfError& error) {
    throw SaveFileError(path, std::string("damaged (") + error.what() + ")");
  }
}

// Decimal digits with an optional leading minus and nothing else; no spaces, no plus sign.
std::int32_t ParseDecimal(const std::string& path, std::string_view text) {
  std::int32_t value = 0;
  const bool digits =
      !text.empty() && text != "-" &&
      text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string_view::npos;
  if (digits) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  std::string shown(text.substr(0, 32));
  if (text.size() > 32) shown += "...";
  throw SaveFileError(path, "holds \"" + shown + "\", which is not a 32-bit whole number");
}

void SaveInt(const char* file, std::int32_t value) {
  WriteFile(PathOf(file), NrbfStream::WriteString(std::to_string(value)));
}

std::int32_t LoadInt(const char* file, std::int32_t defaultValue) {
  const std::string path = PathOf(file);
  const std::optional<NrbfRoot> root = ReadFile(path);
  if (!root) return defaultValue;
  const auto* text = std::get_if<std::string>(&*root);
  if (text == nullptr) throw SaveFileError(path, "holds an array instead of a number");
  return ParseDecimal(path, *text);
}

}  // namespace

void SaveSystem::SaveCoin(std::int32_t coin) {
  SaveInt(kCoinFile, coin);
}
std::int32_t SaveSystem::LoadCoin() {
  return LoadInt(kCoinFile, kDefaultCoin);
}

void SaveSystem::SaveLevel(std::int32_t level) {
  SaveInt(kLevelFile, level);
}
std::int32_t SaveSystem::LoadLevel() {
  return LoadInt(kLevelFile, kDefaultLevel);
}

void SaveSystem::SaveHeart(std::int32_t heart) {
  SaveInt(kHeartFile, heart);
}
std::int32_t SaveSystem::LoadHeart() {
  return LoadInt(kHeartFile, kDefaultHeart);
}

void SaveSystem::SaveTools(std::span<const std::int32_t> tools) {
  WriteFile(PathOf(kToolFile), NrbfStream::WriteInt32Array(tools));
}

std::optional<std::vector<std::int32_t>> SaveSystem::LoadTool() {
  const std::optional<NrbfRoot> root = ReadFile(PathOf(kToolFile));
  if (!root) return std::vector<std::int32_t>(3, 0);
  const auto* array = std::get_if<NrbfPrimitiveArray>(&*root);
  if (array == nullptr || array->type != NrbfPrimitiveType::Int32) return std::nullopt;
  return std::get<std::vector<std::int32_t>>(array->elements);
}

void SaveSystem::DeleteAll() {
  for (const char* file : {kToolFile, kHeartFile, kLevelFile, kCoinFile}) {
    const std::string path = PathOf(file);
    try {
      AtomicFile::Remove(path);
    } catch (const FileError& error) {
      throw SaveFileError(path, error.Reason());
    }
  }
}

}  // namespace SaveLoadSystem
