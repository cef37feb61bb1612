#include "frontend/FrontEndScenes.h"
#include "frontend/MainInterfaceController.h"
#include "platform/PreferencesStore.h"
#include "ui/LocalizationStore.h"

void ApplySavedLanguage() {
  const std::string saved =
      PreferencesStore::Instance().GetString(MainInterfaceController::kLanguageKey, "");
  LocalizationStore& store = LocalizationStore::Instance();
  // An unknown name (an older or edited file) keeps the current language.
  if (!saved.empty()) store.SetCurrentLanguage(saved);
}
