/*
 * Passes every call straight to the shared LocalizationStore, so the component holds no language
 * state and all its instances see the same current language and tables.
 */
#include "ui/Localization.h"

#include "ui/LocalizationStore.h"

const std::vector<std::string>& Localization::KnownLanguages() const {
  return LocalizationStore::Instance().KnownLanguages();
}

const std::string& Localization::CurrentLanguage() const {
  return LocalizationStore::Instance().CurrentLanguage();
}

bool Localization::SetCurrentLanguage(const std::string& language) {
  return LocalizationStore::Instance().SetCurrentLanguage(language);
}

std::string Localization::Get(const std::string& key) const {
  return LocalizationStore::Instance().Get(key);
}
