#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/Event.h"

// The game's string tables and the current language, for the whole program.
//
// The known languages are English and Chinese, in that order; each has a table of strings by key
// read from "<assets>/strings/en.json" and "zh.json" (one JSON object of key to text). A key
// missing in the current language falls back to English and then to the key itself, so a missing
// string shows up on screen without stopping the game; a missing or broken table file is reported
// once and leaves that table empty.
class LocalizationStore {
 public:
  static LocalizationStore& Instance();

  [[nodiscard]] const std::vector<std::string>& KnownLanguages() const { return languages_; }
  [[nodiscard]] const std::string& CurrentLanguage() const { return current_; }
  // Makes `language` the current one and tells every localized label; false (and nothing
  // changes) for a name that is not known.
  bool SetCurrentLanguage(const std::string& language);
  // "en" for English, "zh" for Chinese, "" for an unknown name.
  [[nodiscard]] static std::string CodeOf(const std::string& language);

  // The string of `key` in the current language (see the fallbacks above).
  [[nodiscard]] std::string Get(const std::string& key);
  [[nodiscard]] std::string Get(const std::string& key, const std::string& language);
  [[nodiscard]] bool Has(const std::string& key, const std::string& language);

  // The tables come from "<assets>/strings" on first use, unless code loads them first:
  // Reads the tables of every known language from a folder holding en.json and zh.json.
  // Returns false when any of them could not be read (it is reported; the rest are loaded).
  bool LoadFolder(const std::string& folder);
  // Reads one table from JSON text; `source` names it in the error message.
  bool LoadTable(const std::string& language, const std::string& json, const std::string& source);
  void SetString(const std::string& language, const std::string& key, std::string text);
  // Back to English with the tables of the game's assets folder (read again on next use).
  void Reset();

  // Raised after the current language changed.
  Event<> OnLanguageChanged;

  // Fills "{0}", "{1}"... of `format` with the arguments; other braces stay as written.
  [[nodiscard]] static std::string Format(const std::string& format,
                                          const std::vector<std::string>& arguments);

 private:
  LocalizationStore();
  void EnsureLoaded();

  std::vector<std::string> languages_{"English", "Chinese"};
  std::string current_ = "English";
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> tables_;
  bool loaded_ = false;
};
