// The save files, read from the data folder by the save system: the input is written as the coin
// file (a number) and as the potion file (an array), and both are loaded. A damaged file must be
// a SaveFileError (or no counts), never anything else.
#include "FuzzSupport.h"
#include "level/SaveSystem.h"
#include "platform/DataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  using SaveLoadSystem::SaveSystem;
  static const bool folderSet = [] {
    DataFolder::SetOverride((fuzz::Scratch() / "data").string());
    return true;
  }();
  (void)folderSet;
  fuzz::WriteFile(fuzz::Scratch() / "data" / "CC", data, size);
  fuzz::WriteFile(fuzz::Scratch() / "data" / "TT", data, size);
  SaveSystem::ForgetProblems();
  try {
    (void)SaveSystem::LoadCoin();
  } catch (const SaveFileError&) {
  }
  try {
    (void)SaveSystem::LoadTool();
  } catch (const SaveFileError&) {
  }
  return 0;
}
