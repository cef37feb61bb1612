// The preferences file (preferences.json in the data folder): read at start-up; a damaged one is
// set aside and the store starts empty, and it must still take and write settings afterwards.
#include "FuzzSupport.h"
#include "platform/PreferencesStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string path = (fuzz::Scratch() / "preferences.json").string();
  fuzz::WriteFile(path, data, size);
  PreferencesStore store(path);
  (void)store.GetInt("musicVolume", 1);
  (void)store.GetString("language", "English");
  store.SetInt("fuzzed", 1);
  return 0;
}
