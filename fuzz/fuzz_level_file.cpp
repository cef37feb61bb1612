// A level file as the game reads it (assets/levels/*.json).
#include "FuzzSupport.h"
#include "level/DataError.h"
#include "scenes/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  try {
    (void)LevelFile::Parse(std::string(fuzz::Text(data, size)), "fuzz.json");
  } catch (const DataError&) {
    // The one way a level may fail: anything else escaping is a finding.
  }
  return 0;
}
