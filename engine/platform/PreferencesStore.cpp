/*
 * Keeps settings in a map and mirrors them to one JSON file. Load takes in the whole file or
 * nothing; each change goes to the map first and then through WriteThrough, which has Save rewrite
 * the entire file. A FileError there leaves the new value in memory and sets unsaved_, which stays
 * set until a Save succeeds. Instance replaces its store when the data folder's generation
 * changes, so a reference it returned earlier must not be kept across a switch.
 */
#include "platform/PreferencesStore.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/Log.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace {

// Turns the file's JSON into values; any surprise makes the whole file unreadable, because a
// half-understood settings file is worse than a clean start.
std::map<std::string, std::variant<std::int32_t, std::string>> Parse(const std::string& text) {
  const nlohmann::json document = nlohmann::json::parse(text);  // throws on bad syntax
  if (!document.is_object()) {
    throw std::runtime_error("expected a JSON object of settings, found " +
                             std::string(document.type_name()));
  }
  std::map<std::string, std::variant<std::int32_t, std::string>> values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      // The parser stores non-negative integers as unsigned, and these are compared unsigned
      // because reading 18446744073709551615 as signed would give -1 and pass. 2147483648 is one
      // too large and fails. A number written as 3.0 is no integer here and ends in the last
      // branch.
      const bool fits =
          value.is_number_unsigned()
              ? value.get<std::uint64_t>() <=
                    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
      if (!fits) {
        throw std::runtime_error("setting '" + key + "' is not a 32-bit integer: " + value.dump());
      }
      values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else {
      throw std::runtime_error("setting '" + key + "' must be an integer or a string, found " +
                               std::string(value.type_name()));
    }
  }
  return values;
}

}  // namespace

PreferencesStore& PreferencesStore::Instance() {
  static std::unique_ptr<PreferencesStore> store;
  static std::uint64_t generation = 0;
  if (!store || generation != DataFolder::Generation()) {
    // Noted before the load is tried, so a folder that fails is reported once per generation and
    // not at every call.
    generation = DataFolder::Generation();
    store.reset(new PreferencesStore());
    try {
      // If Path() throws, filePath_ stays empty; Save recognises that and refuses to write.
      store->filePath_ = DataFolder::Path() + "/" + kFileName;
      store->Load();
    } catch (const FileError& error) {
      // Without a data folder the settings still work for this run; they just are not kept.
      Log::Error(std::string("preferences will not be kept: ") + error.what());
    }
  }
  return *store;
}

PreferencesStore::PreferencesStore(std::string filePath) : filePath_(std::move(filePath)) {
  Load();
}

void PreferencesStore::Load() {
  values_.clear();
  if (!AtomicFile::Exists(filePath_)) return;
  std::string text;
  try {
    const std::vector<std::uint8_t> bytes = AtomicFile::Read(filePath_);
    text.assign(bytes.begin(), bytes.end());
  } catch (const FileError& error) {
    Log::Error(std::string("cannot read preferences, starting with none: ") + error.what());
    return;
  }
  try {
    // Parse fills a map of its own, so when it throws, values_ is still the empty one from above.
    values_ = Parse(text);
  } catch (const std::exception& error) {
    const std::string aside = filePath_ + ".corrupt";
    std::string outcome;
    // The move has to happen before any setter runs, since the next save would overwrite the
    // damaged file. A failed move is only reported, and the store starts empty either way.
    if (std::rename(filePath_.c_str(), aside.c_str()) == 0) {
      outcome = "kept it as '" + aside + "'";
    } else {
      outcome = "could not move it aside";
    }
    Log::Error("preferences file '" + filePath_ + "' is damaged (" + error.what() + "); " +
               outcome + " and started with default settings");
    values_.clear();
  }
}

std::int32_t PreferencesStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null when the key holds a string, so a value of the other type reads as the
  // default and stays untouched.
  const auto* number = std::get_if<std::int32_t>(&it->second);
  return number != nullptr ? *number : defaultValue;
}

void PreferencesStore::SetInt(const std::string& key, std::int32_t value) {
  values_[key] = value;
  WriteThrough();
}

std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : defaultValue;
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  WriteThrough();
}

bool PreferencesStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

void PreferencesStore::DeleteKey(const std::string& key) {
  // Deleting an absent key changes nothing and so causes no write.
  if (values_.erase(key) > 0) WriteThrough();
}

void PreferencesStore::DeleteAll() {
  values_.clear();
  WriteThrough();
}

void PreferencesStore::Save() const {
  // Thrown as a FileError so that WriteThrough handles a missing folder like any other failed
  // write.
  if (filePath_.empty()) throw FileError("(preferences)", "there is no data folder to save into");
  // Made an object explicitly: a default JSON value is null, and an empty store would then be
  // written as "null", which Parse rejects at the next start.
  nlohmann::json document = nlohmann::json::object();
  // Named members, not a structured binding: clang 14 cannot capture those in a lambda.
  for (const auto& entry : values_) {
    const std::string& key = entry.first;
    // Each alternative is stored as its own JSON type, which is how Parse tells the integer 5 from
    // the string "5".
    std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
  }
  // Replacing bytes that are not UTF-8 keeps one odd string from blocking every later save.
  AtomicFile::Write(filePath_,
                    document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  // Reached only when the write did not throw, so an earlier failure stays flagged until the data
  // is written.
  unsaved_ = false;
}

void PreferencesStore::WriteThrough() const {
  try {
    Save();
  } catch (const FileError& error) {
    unsaved_ = true;
    Log::Error(std::string("cannot save preferences: ") + error.what());
  }
}
