// The string tables (assets/strings/*.json) and the rich-text markup their texts may carry: a
// table is read, then every text it holds is laid out as a label would, and the raw input too.
#include "FuzzSupport.h"
#include "ui/LocalizationStore.h"
#include "ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  LocalizationStore& store = LocalizationStore::Instance();
  store.LoadTable("English", std::string(text), "fuzz.json");
  (void)RichText::Parse(text, Color::White(), 36.f);
  (void)RichText::Strip(text);
  (void)LocalizationStore::Format(std::string(text), {"1", "two"});
  store.Reset();
  return 0;
}
