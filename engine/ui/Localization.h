#pragma once

#include <string>
#include <vector>

#include "core/Component.h"

// The localization component of a scene: the known languages in order and the current one, which
// every localized text label follows. Languages are shared by the whole program
// (LocalizationStore); this component is how scene code reaches them.
class Localization : public Component {
 public:
  [[nodiscard]] const std::vector<std::string>& KnownLanguages() const;
  [[nodiscard]] const std::string& CurrentLanguage() const;
  // False, and nothing changes, for a language that is not known.
  bool SetCurrentLanguage(const std::string& language);
  // The string of a key in the current language.
  [[nodiscard]] std::string Get(const std::string& key) const;
};
