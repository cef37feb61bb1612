#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

// The player's settings and a few time stamps: integers and strings by key, kept as one JSON file
// in the data folder.
//
// Every change is written to the file at once (through AtomicFile), so a crash never loses a
// setting and Save() is only needed to retry after a failed write. Reading a key with the other
// type gives the default, as a phone's preference store does. A file that cannot be understood is
// reported, kept aside as "<file>.corrupt" and replaced by an empty store: a broken settings file
// never stops the game.
class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // The store of the current data folder; switching the data folder switches the store.
  static PreferencesStore& Instance();

  // A store kept in the given file, read now (an absent file is an empty store).
  explicit PreferencesStore(std::string filePath);

  [[nodiscard]] std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, std::int32_t value);
  [[nodiscard]] std::string GetString(const std::string& key,
                                      const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);

  [[nodiscard]] bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the whole store now; throws FileError when it cannot. The setters call it themselves
  // and report a failure instead of throwing, keeping the value in memory for the next try.
  void Save() const;
  // A change is only in memory because its write failed.
  [[nodiscard]] bool HasUnsavedChanges() const { return unsaved_; }

  [[nodiscard]] const std::string& FilePath() const { return filePath_; }

 private:
  using Value = std::variant<std::int32_t, std::string>;

  PreferencesStore() = default;
  void Load();
  void WriteThrough() const;

  std::string filePath_;
  std::map<std::string, Value> values_;
  mutable bool unsaved_ = false;
};
