/*
 * Keeps one table of strings per language and answers lookups from them, reading the asset tables
 * lazily. Lookups and SetString go through EnsureLoaded, while LoadFolder and LoadTable set the
 * same loaded_ flag, so tables given by code stop the lazy read. Changing or resetting the
 * language updates the state first and then raises OnLanguageChanged, because listeners read their
 * new strings from here.
 */
#include "ui/LocalizationStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "assets/AssetFile.h"
#include "assets/Assets.h"
#include "core/Log.h"

LocalizationStore& LocalizationStore::Instance() {
  static LocalizationStore store;
  return store;
}

LocalizationStore::LocalizationStore() = default;

std::string LocalizationStore::CodeOf(const std::string& language) {
  if (language == "English") return "en";
  if (language == "Chinese") return "zh";
  return {};
}

bool LocalizationStore::SetCurrentLanguage(const std::string& language) {
  if (std::find(languages_.begin(), languages_.end(), language) == languages_.end()) return false;
  // Choosing the current language again succeeds without waking the listeners.
  if (language == current_) return true;
  current_ = language;
  OnLanguageChanged.Raise();
  return true;
}

void LocalizationStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed load is not tried again on every lookup.
  loaded_ = true;
  LoadFolder(Assets::Get().PathOf("strings"));
}

bool LocalizationStore::LoadFolder(const std::string& folder) {
  loaded_ = true;
  bool ok = true;
  for (const std::string& language : languages_) {
    const std::string path = folder + "/" + CodeOf(language) + ".json";
    const std::optional<std::string> text = AssetFile::ReadText(path);
    if (!text) {
      Log::Error("strings: cannot read " + path + "; " + language + " texts show their keys");
      ok = false;
      continue;
    }
    // LoadTable stands first so that an earlier failure cannot short-circuit it and skip this
    // language.
    ok = LoadTable(language, *text, path) && ok;
  }
  return ok;
}

bool LocalizationStore::LoadTable(const std::string& language, const std::string& json,
                                  const std::string& source) {
  loaded_ = true;  // tables given by code replace the ones of the assets folder
  // With exceptions turned off, a syntax error comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("strings: " + source + " is not valid JSON; its texts show their keys");
    return false;
  }
  if (!doc.is_object()) {
    Log::Error("strings: " + source + " must hold one object of key to text");
    return false;
  }
  // New entries merge into the table: equal keys are overwritten, other keys stay, and a value
  // that is not a string is skipped alone.
  auto& table = tables_[language];
  bool ok = true;
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      Log::Error("strings: " + source + ": the value of \"" + key + "\" must be a text");
      ok = false;
      continue;
    }
    table[key] = value.get<std::string>();
  }
  return ok;
}

void LocalizationStore::SetString(const std::string& language, const std::string& key,
                                  std::string text) {
  // Loads first, since a later lazy load could overwrite this string.
  EnsureLoaded();
  tables_[language][key] = std::move(text);
}

bool LocalizationStore::Has(const std::string& key, const std::string& language) {
  EnsureLoaded();
  const auto t = tables_.find(language);
  return t != tables_.end() && t->second.count(key) > 0;
}

std::string LocalizationStore::Get(const std::string& key, const std::string& language) {
  EnsureLoaded();
  for (const std::string& lang : {language, languages_.front()}) {
    const auto t = tables_.find(lang);
    if (t == tables_.end()) continue;
    const auto s = t->second.find(key);
    if (s != t->second.end()) return s->second;
  }
  return key;
}

std::string LocalizationStore::Get(const std::string& key) {
  return Get(key, current_);
}

void LocalizationStore::Reset() {
  // Cleared before the event, so a listener's lookup reads the asset tables afresh.
  tables_.clear();
  loaded_ = false;
  if (current_ != languages_.front()) {
    current_ = languages_.front();
    OnLanguageChanged.Raise();
  }
}

std::string LocalizationStore::Format(const std::string& format,
                                      const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const std::size_t close = format.find('}', i + 1);
      if (close != std::string::npos && close > i + 1) {
        const std::string digits = format.substr(i + 1, close - i - 1);
        // At most three digits keep stoul far from overflow. With two arguments "{1}" is replaced,
        // while "{2}", "{x}" and "{}" are copied through as text.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 4) {
          const std::size_t index = std::stoul(digits);
          if (index < arguments.size()) {
            out += arguments[index];
            // Jumps to the closing brace; the inserted argument itself is not scanned for
            // placeholders.
            i = close;
            continue;
          }
        }
      }
    }
    out += format[i];
  }
  return out;
}
