/*
 * Stores coins, level, hearts and potion counts, each in its own file in the data folder. Saving
 * encodes the value with NrbfStream and writes it through AtomicFile; loading reverses this and
 * returns a default only when the file does not exist. Other failures pass through Report, which
 * logs and announces a message once, and nearly all of them then throw SaveFileError. Content that
 * cannot be used is copied beside the original before it is reported. The set of reported messages
 * and the latest one are shared by all four values until ForgetProblems clears them.
 */
#include "level/SaveSystem.h"

#include <charconv>
#include <set>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "level/NrbfStream.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace SaveLoadSystem {

// Raised by Report only, so listeners hear a given message once until ForgetProblems is called.
Event<const std::string&> SaveSystem::OnSaveProblem;

namespace {

// A function-local static, built on first use, so it does not depend on the initialization order
// of other globals.
std::set<std::string>& Reported() {
  static std::set<std::string> messages;
  return messages;
}

std::optional<std::string>& Latest() {
  static std::optional<std::string> message;
  return message;
}

// A repeated message returns at once and does not become the latest again: after A, B and A,
// Latest still holds B. The message is recorded before the event is raised, so a listener that
// triggers the same problem does not loop.
void Report(const std::string& message) {
  if (!Reported().insert(message).second) return;
  Latest() = message;
  Log::Error(message);
  SaveSystem::OnSaveProblem.Raise(message);
}

// Copies a damaged file's bytes beside it, unless that copy already holds them; returns what the
// message should say about it.
std::string KeepDamaged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string copy = SaveSystem::DamagedCopyOf(path);
  try {
    // Loading the same damaged file again leaves the copy alone; different damaged bytes replace
    // it.
    if (!AtomicFile::Exists(copy) || AtomicFile::Read(copy) != bytes) {
      AtomicFile::Write(copy, bytes);
    }
    return "kept as '" + copy + "'";
  } catch (const FileError& error) {
    // A failed copy becomes part of the message instead of an exception, so it does not hide the
    // damage itself.
    return "could not keep a copy: " + error.Reason();
  }
}

// A damaged file: kept, reported, thrown.
[[noreturn]] void Damaged(const std::string& path, const std::vector<std::uint8_t>& bytes,
                          const std::string& what) {
  // The copy comes first because its outcome is part of the message. Being noreturn, this lets
  // ReadFile and ParseDecimal end on it without a return value.
  const std::string kept = KeepDamaged(path, bytes);
  const SaveFileError error(path, what + "; " + kept);
  Report(error.what());
  throw error;
}

constexpr const char* kCoinFile = "/CC";
constexpr const char* kLevelFile = "/LL";
constexpr const char* kHeartFile = "/HH";
constexpr const char* kToolFile = "/TT";

std::string PathOf(const char* file) {
  try {
    return DataFolder::Path() + file;
  } catch (const FileError& error) {
    // The whole path the file would have, so the message says which folder is missing.
    const SaveFileError failure(error.Path() + file, "no data folder: " + error.Reason());
    Report(failure.what());
    throw failure;
  }
}

// Turns a platform FileError into the SaveFileError that callers catch, after reporting it.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    AtomicFile::Write(path, bytes);
  } catch (const FileError& error) {
    const SaveFileError failure(path, error.Reason());
    Report(failure.what());
    throw failure;
  }
}

// A file's value and its bytes (to keep them if the value turns out to be unusable); no value
// when the file does not exist.
struct ReadResult {
  NrbfRoot root;
  std::vector<std::uint8_t> bytes;
};

// Three outcomes: nullopt for a missing file, a decoded value with its bytes, or SaveFileError. A
// file that cannot be read is reported without a copy, since there are no bytes to keep.
std::optional<ReadResult> ReadFile(const std::string& path) {
  if (!AtomicFile::Exists(path)) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = AtomicFile::Read(path);
  } catch (const FileError& error) {
    const SaveFileError failure(path, error.Reason());
    Report(failure.what());
    throw failure;
  }
  try {
    NrbfRoot root = NrbfStream::Read(bytes);
    // The bytes are moved only after decoding has succeeded, so the handler below still has them
    // to copy.
    return ReadResult{std::move(root), std::move(bytes)};
  } catch (const NrbfError& error) {
    Damaged(path, bytes, std::string("damaged (") + error.what() + ")");
  }
}

// Decimal digits with an optional leading minus and nothing else; no spaces, no plus sign.
std::int32_t ParseDecimal(const std::string& path, std::string_view text,
                          const std::vector<std::uint8_t>& bytes) {
  std::int32_t value = 0;
  // Checked before parsing so that trailing characters are refused. Leading zeros pass: "007"
  // loads as 7.
  const bool digits =
      !text.empty() && text != "-" &&
      text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string_view::npos;
  if (digits) {
    // Digits alone do not guarantee a fit: "2147483648" is one above the maximum, from_chars
    // reports it as out of range, and the text is treated as damaged.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  // Limits the quoted content to 32 bytes, since a damaged file may hold a very long string.
  std::string shown(text.substr(0, 32));
  if (text.size() > 32) shown += "...";
  Damaged(path, bytes, "holds \"" + shown + "\", which is not a 32-bit whole number");
}

// Numbers are stored as decimal text in a string root, which is the form LoadInt expects.
void SaveInt(const char* file, std::int32_t value) {
  WriteFile(PathOf(file), NrbfStream::WriteString(std::to_string(value)));
}

// The default stands for a missing file only. Damage throws, so a caller cannot mistake it for a
// fresh start and save over it unknowingly.
std::int32_t LoadInt(const char* file, std::int32_t defaultValue) {
  const std::string path = PathOf(file);
  const std::optional<ReadResult> read = ReadFile(path);
  if (!read) return defaultValue;
  const auto* text = std::get_if<std::string>(&read->root);
  if (text == nullptr) Damaged(path, read->bytes, "holds an array instead of a number");
  return ParseDecimal(path, *text, read->bytes);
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

// Writes the counts as given, with no check of their number or range.
void SaveSystem::SaveTools(std::span<const std::int32_t> tools) {
  WriteFile(PathOf(kToolFile), NrbfStream::WriteInt32Array(tools));
}

// A missing file means three zero counts. An unreadable or damaged one throws, while a valid
// stream of another kind gives nullopt, so callers have to handle both.
std::optional<std::vector<std::int32_t>> SaveSystem::LoadTool() {
  const std::string path = PathOf(kToolFile);
  const std::optional<ReadResult> file = ReadFile(path);
  if (!file) return std::vector<std::int32_t>(3, 0);
  const auto* array = std::get_if<NrbfPrimitiveArray>(&file->root);
  if (array == nullptr || array->type != NrbfPrimitiveType::Int32) {
    // A readable stream of the wrong kind: no counts, and said so, not just nothing.
    const std::string kept = KeepDamaged(path, file->bytes);
    Report(SaveFileError(path, "holds something other than potion counts; " + kept).what());
    return std::nullopt;
  }
  // The get matches because ReadPrimitiveArray fills the int32 vector for type Int32. The number
  // of counts is not checked here, so callers must test an index against the size.
  return std::get<std::vector<std::int32_t>>(array->elements);
}

std::optional<std::string> SaveSystem::LastProblem() {
  return Latest();
}

// Afterwards a problem that still exists is logged and raised again the next time it occurs.
void SaveSystem::ForgetProblems() {
  Reported().clear();
  Latest().reset();
}

void SaveSystem::DeleteAll() {
  // The first failure throws and ends the loop: if the level file cannot be removed, tools and
  // hearts are already gone while level and coins remain.
  for (const char* file : {kToolFile, kHeartFile, kLevelFile, kCoinFile}) {
    const std::string path = PathOf(file);
    try {
      AtomicFile::Remove(path);
    } catch (const FileError& error) {
      const SaveFileError failure(path, error.Reason());
      Report(failure.what());
      throw failure;
    }
  }
}

}  // namespace SaveLoadSystem
