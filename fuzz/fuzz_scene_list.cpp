// The scene list (assets/scenes.json).
#include "FuzzSupport.h"
#include "level/DataError.h"
#include "scenes/SceneListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  // Only a DataError is swallowed, so an exception of another type escapes and ends the run.
  try {
    (void)SceneListFile::Parse(std::string(fuzz::Text(data, size)), "scenes.json");
  } catch (const DataError&) {
  }
  return 0;
}
